// What reaches the screen of one top-level window. The backend copies what
// changed in the window's frame into a staged frame (the only work done
// under the frame's lock) and hands it to the window's presenter on the
// thread that presents (the main thread on the desktop), at most once per
// display refresh. A presenter uploads only the damaged rectangles.
//
// Implementations: the SDL renderer (sdl/SdlRendererPresenter), and any
// other kind the desktop backend is given (SdlWindowBackend::addPresenterKind),
// such as one that draws through an OpenGL context of its own.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

namespace platform {

// A copy of a frame kept by the presenting side: pixels as in the frame
// (blue, green, red, unused; rows top-down, width pixels apart), up to date
// inside the damaged rectangles of the latest staging.
struct StagedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // Disjoint rectangles in frame coordinates; the whole frame after the
    // frame's size changed or on the first staging.
    std::vector<RECT> damage;

    const std::uint32_t* at(int x, int y) const { return &pixels[std::size_t(y) * width + x]; }
};

class Presenter {
public:
    virtual ~Presenter() = default;

    // Uploads staged.damage and shows the frame; the size may have changed
    // since the last call (then the damage is the whole frame).
    virtual void present(const StagedFrame& staged) = 0;
    // Shows the last presented frame again (the desktop lost its pixels).
    virtual void refresh() = 0;
};

} // namespace platform
