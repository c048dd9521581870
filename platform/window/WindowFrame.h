// The 32-bit frame of a top-level window: every window of its tree paints
// into it, clipped to its own rectangle, and the backend presents it. Pixels
// are blue, green, red, unused (the order of a 32-bit DIB), rows top-down.
#pragma once

#include "platform/WinTypes.h"
#include "platform/window/Presenter.h"
#include "platform/window/Region.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// A copy of a frame, for tests, screenshots and presenting.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t pixel(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    // Both write the file under a temporary name and rename it.
    bool savePng(const std::string& path) const;
    bool saveBmp(const std::string& path) const;
};

// The frame's lock is recursive: a drawing callback that draws or reads
// again on its own thread goes on. It counts as a held lock for the lock
// check, so a send to another thread from inside a callback is reported. It
// covers the callbacks and the copy of the damage into staging, never a call
// into the desktop.
class WindowFrame {
public:
    WindowFrame(int width, int height);

    // Keeps the pixels that stay inside; new ones are black. All of the
    // frame counts as damaged.
    void resize(int width, int height);
    // Runs fn with the pixels locked: (pixels, width, height). The areas
    // (frame coordinates) count as damaged.
    void write(const std::vector<RECT>& areas,
               const std::function<void(std::uint32_t*, int, int)>& fn);
    // The same for reading: nothing counts as damaged.
    void read(const std::function<void(const std::uint32_t*, int, int)>& fn);
    FrameImage snapshot();
    // Copies the pixels damaged since the last staging into staged (all of
    // them when its size differs) and lists them; false when nothing changed.
    bool stage(StagedFrame& staged);
    // An inverted rectangle over the pixels (a caret), one per owner; null
    // removes the owner's. Readers (read, snapshot, presenting) see it;
    // write sees the pixels under it, so painting never erases it.
    void setOverlay(std::uint64_t owner, const RECT* rect);

private:
    void invertOverlays();

    std::recursive_mutex lock_;
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    Region damage_;
    std::map<std::uint64_t, RECT> overlays_;
    int writeDepth_ = 0;
};

// The frame of a top-level window (of the window's top-level window); null
// when the window is gone.
std::shared_ptr<WindowFrame> frameOf(HWND window);
// A copy of the pixels of the window's client area as they are on screen.
FrameImage captureWindow(HWND window);

} // namespace platform
