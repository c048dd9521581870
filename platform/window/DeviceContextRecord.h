// The record behind a device context: a window's (its top-level frame, its
// origin in it and its clip) or a surface's, and the selected state.
#pragma once

#include "platform/window/DeviceContext.h"
#include "platform/window/WindowFrame.h"

#include <memory>
#include <optional>

struct HDC__ {
    HWND window = nullptr;
    HWND topLevel = nullptr;
    std::shared_ptr<platform::WindowFrame> frame;
    POINT origin{};
    RECT clip{};
    // Set for a surface's context.
    std::optional<platform::SurfaceBits> surface;

    HFONT font = platform::stockFont();
    LOGFONTA fontDescription = [] {
        LOGFONTA description{};
        platform::fontDescription(platform::stockFont(), &description);
        return description;
    }();
    COLORREF textColour = 0x000000;
    COLORREF backColour = 0xFFFFFF;
    int backMode = OPAQUE;
};
