// The 32-bit frame of a top-level window: every window of its tree paints
// into it, clipped to its own rectangle, and the backend presents it. Pixels
// are blue, green, red, unused (the order of a 32-bit DIB), rows top-down.
#pragma once

#include "platform/WinTypes.h"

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

class WindowFrame {
public:
    WindowFrame(int width, int height);

    // Keeps the pixels that stay inside; new ones are black.
    void resize(int width, int height);
    // Runs access with the pixels locked: (pixels, width, height).
    void access(const std::function<void(std::uint32_t*, int, int)>& fn);
    // The same for reading: the frame does not count as changed.
    void read(const std::function<void(const std::uint32_t*, int, int)>& fn);
    FrameImage snapshot();
    // Changes count up on every access; the backend presents when it moved.
    std::uint64_t generation();
    // An inverted rectangle over the pixels (a caret), one per owner; null
    // removes the owner's. Readers (read, snapshot, presenting) see it;
    // access sees the pixels under it, so painting never erases it.
    void setOverlay(std::uint64_t owner, const RECT* rect);

private:
    void invertOverlays();

    std::mutex lock_;
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    std::uint64_t generation_ = 0;
    std::map<std::uint64_t, RECT> overlays_;
};

// The frame of a top-level window (of the window's top-level window); null
// when the window is gone.
std::shared_ptr<WindowFrame> frameOf(HWND window);
// A copy of the pixels of the window's client area as they are on screen.
FrameImage captureWindow(HWND window);

} // namespace platform
