// Painting: invalid regions, WM_PAINT's device contexts and the pixels of
// the top-level frame that every window of a tree paints into.
#include "platform/window/Window.h"

#include "platform/window/DeviceContextRecord.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowInternal.h"

#include <algorithm>
#include <type_traits>

// A brush is only a colour. The system brushes are static; the others come from createSolidBrush.
struct HBRUSH__ {
    COLORREF colour;
};

namespace platform {

namespace {

bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// An empty intersection is returned as the all-zero rectangle, so (0,0)-(10,10) with
// (20,20)-(30,30) gives {}.
RECT intersect(const RECT& a, const RECT& b) {
    RECT out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
    return isEmpty(out) ? RECT{} : out;
}

// Gives the bounding rectangle, not the exact union: (0,0)-(10,10) and (20,20)-(30,30) give
// (0,0)-(30,30). An empty side is ignored.
RECT unite(const RECT& a, const RECT& b) {
    if (isEmpty(a)) {
        return b;
    }
    if (isEmpty(b)) {
        return a;
    }
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

void offset(RECT& rect, int dx, int dy) {
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}

// A device context for the window's visible client area within limit.
HDC makeDC(WindowRecord& record, const RECT& limit) {
    // A window with no top-level frame gets no device context. The origin places client
    // coordinates in the frame, and the clip is in client coordinates.
    WindowRecord* top = topLevelOf(record);
    if (!top || !top->frame) {
        return nullptr;
    }
    HDC dc = new HDC__;
    dc->window = record.handle;
    dc->topLevel = top->handle;
    dc->frame = top->frame;
    dc->origin = frameOrigin(record);
    dc->clip = intersect(visibleClientRect(record), limit);
    return dc;
}

// A COLORREF becomes the frame's 0x00RRGGBB value: RGB(0, 120, 215) gives 0x000078D7.
std::uint32_t pixelOf(COLORREF colour) {
    return (std::uint32_t(GetRValue(colour)) << 16) | (std::uint32_t(GetGValue(colour)) << 8) |
           GetBValue(colour);
}

// Children painted over by their parent paint again on top of it.
void invalidateCoveredChildren(HWND window, const RECT& painted) {
    std::vector<std::pair<HWND, RECT>> covered;
    {
        LockedWindow record(window);
        if (!record) {
            return;
        }
        // Each child rectangle is compared with painted in the same coordinates, and the overlap
        // is moved into the child's client coordinates. A child at (10,20)-(50,60) under painted
        // (0,0)-(30,30) gets (0,0)-(20,10).
        for (HWND child : record->children) {
            WindowRecord* childRecord = WindowRegistry::instance().find(child);
            RECT overlap = intersect(childRecord->rect, painted);
            if (childRecord->visible && !isEmpty(overlap)) {
                offset(overlap, -childRecord->rect.left, -childRecord->rect.top);
                covered.emplace_back(child, overlap);
            }
        }
    }
    // The children are invalidated after the lock is released, because invalidateRect takes the
    // window lock itself.
    for (const auto& [child, area] : covered) {
        invalidateRect(child, &area, false);
    }
}

// The pixels of a 32-bit surface's device context, all of them its clip.
template <class Pixel>
void accessSurface(const SurfaceBits& bits,
                   const std::function<void(const BasicPixelAccess<Pixel>&)>& use) {
    if (bits.bitsPerPixel == 32) {
        // The stride is in bytes, four per pixel. Surfaces of other depths are never handed to
        // use.
        use(BasicPixelAccess<Pixel>{reinterpret_cast<Pixel*>(bits.topRow), bits.stride / 4,
                                    POINT{0, 0}, RECT{0, 0, bits.width, bits.height}});
    }
}

// Runs use with the frame locked, for writing or, with const pixels, for
// reading, clipped to the part of the device context inside the frame.
template <class Pixel>
void accessClipped(HDC dc, const std::function<void(const BasicPixelAccess<Pixel>&)>& use) {
    // A device context on a surface works on the surface's pixels, whatever its clip.
    if (dc && dc->surface) {
        accessSurface(*dc->surface, use);
        return;
    }
    if (!dc || isEmpty(dc->clip)) {
        return;
    }
    auto clipped = [&](Pixel* pixels, int width, int height) {
        // The frame's extent in client coordinates: origin (5,5) in a 100x100 frame gives
        // (-5,-5)-(95,95). Intersecting with it keeps the clip from reaching outside the pixels.
        const RECT frameArea{-dc->origin.x, -dc->origin.y, width - dc->origin.x,
                             height - dc->origin.y};
        const RECT clip = intersect(dc->clip, frameArea);
        if (!isEmpty(clip)) {
            use(BasicPixelAccess<Pixel>{pixels, width, dc->origin, clip});
        }
    };
    if constexpr (std::is_const_v<Pixel>) {
        dc->frame->read(clipped);
    } else {
        dc->frame->access(clipped);
    }
}

// These are indexed directly by sysColorBrush and, one higher, by class backgrounds in
// brushColour. Being static, they are never deleted.
HBRUSH__ systemBrushes[] = {
    {RGB(200, 200, 200)}, {RGB(58, 110, 165)},  {RGB(0, 0, 0)},       {RGB(128, 128, 128)},
    {RGB(240, 240, 240)}, {RGB(255, 255, 255)}, {RGB(100, 100, 100)}, {RGB(0, 0, 0)},
    {RGB(0, 0, 0)},       {RGB(255, 255, 255)}, {RGB(180, 180, 180)}, {RGB(244, 247, 252)},
    {RGB(171, 171, 171)}, {RGB(0, 120, 215)},   {RGB(255, 255, 255)}, {RGB(240, 240, 240)},
};

} // namespace

bool invalidateRect(HWND window, const RECT* rect, bool erase) {
    ThreadId thread = 0;
    {
        LockedWindow record(window);
        if (!record) {
            return false;
        }
        const RECT client{0, 0, record->width(), record->height()};
        // A null rect invalidates the whole client area; otherwise the rect is clipped to it. An
        // area left empty changes nothing and wakes no thread.
        const RECT area = rect ? intersect(*rect, client) : client;
        if (isEmpty(area)) {
            return true;
        }
        // The invalid area grows as one bounding rectangle. An erase request, once made, stays
        // until the window is painted or validated.
        record->invalid = unite(record->invalid, area);
        record->eraseInvalid = record->eraseInvalid || erase;
        thread = record->thread;
    }
    // The owning thread is woken after the lock is released, so it looks for WM_PAINT.
    wakeThread(thread);
    return true;
}

bool validateRect(HWND window, const RECT* rect) {
    LockedWindow record(window);
    if (!record) {
        return false;
    }
    // The invalid region is kept as its bounding rectangle, so only a
    // rectangle that covers it validates it.
    if (!rect || (rect->left <= record->invalid.left && rect->top <= record->invalid.top &&
                  rect->right >= record->invalid.right && rect->bottom >= record->invalid.bottom)) {
        record->invalid = RECT{};
        record->eraseInvalid = false;
    }
    return true;
}

bool getUpdateRect(HWND window, RECT* rect, bool erase) {
    LockedWindow record(window);
    if (!record) {
        return false;
    }
    if (rect) {
        *rect = record->invalid;
    }
    return !isEmpty(record->invalid);
}

bool updateWindow(HWND window) {
    {
        LockedWindow record(window);
        if (!record) {
            return false;
        }
        // Nothing is sent when nothing is invalid or the window is not shown. The lock is released
        // before sending, since beginPaint in the paint handler locks the window again.
        if (isEmpty(record->invalid) || !isShownOnScreen(*record, true)) {
            return true;
        }
    }
    sendMessage(window, WM_PAINT, 0, 0);
    return true;
}

HDC beginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!paint) {
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    bool erase = false;
    {
        LockedWindow record(window);
        if (!record) {
            return nullptr;
        }
        // The invalid area is taken and cleared before painting, so anything invalidated while
        // painting causes another WM_PAINT. The device context is clipped to this area.
        paint->rcPaint = record->invalid;
        erase = record->eraseInvalid;
        record->invalid = RECT{};
        record->eraseInvalid = false;
        paint->hdc = makeDC(*record, paint->rcPaint);
    }
    if (erase && paint->hdc) {
        // fErase is true when the WM_ERASEBKGND handler returns 0, meaning it did not erase.
        paint->fErase =
            sendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    }
    return paint->hdc;
}

bool endPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint || !paint->hdc) {
        return false;
    }
    const HWND topLevel = paint->hdc->topLevel;
    delete paint->hdc;
    // Once the device context is gone, the children under the painted area are invalidated, and
    // then the backend learns that the frame changed.
    invalidateCoveredChildren(window, paint->rcPaint);
    windowBackend().framePainted(topLevel);
    return true;
}

HDC getDC(HWND window) {
    LockedWindow record(window);
    if (!record) {
        return nullptr;
    }
    // getDC's clip is the whole client area, not only the invalid part.
    return makeDC(*record, RECT{0, 0, record->width(), record->height()});
}

void releaseDC(HWND window, HDC dc) {
    if (!dc) {
        return;
    }
    const HWND topLevel = dc->topLevel;
    delete dc;
    windowBackend().framePainted(topLevel);
}

void drawPixels(HDC dc, const std::function<void(const PixelAccess&)>& draw) {
    accessClipped(dc, draw);
}

void readPixels(HDC dc, const std::function<void(const PixelReadAccess&)>& read) {
    accessClipped(dc, read);
}

void fillRect(HDC dc, const RECT* rect, COLORREF colour) {
    const std::uint32_t value = pixelOf(colour);
    drawPixels(dc, [&](const PixelAccess& pixels) {
        // rect is in client coordinates and is clipped to the drawable area; a null rect fills all
        // of it.
        const RECT area = rect ? intersect(*rect, pixels.clip) : pixels.clip;
        for (int y = area.top; y < area.bottom; ++y) {
            std::fill_n(pixels.at(area.left, y), area.right - area.left, value);
        }
    });
}

HBRUSH createSolidBrush(COLORREF colour) {
    return new HBRUSH__{colour};
}

HBRUSH sysColorBrush(int index) {
    if (index < 0 || index >= int(std::size(systemBrushes))) {
        return nullptr;
    }
    return &systemBrushes[index];
}

bool brushColour(HBRUSH brush, COLORREF* colour) {
    // Class backgrounds may name a system colour as its index + 1.
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Values from 1 up to the number of system brushes are read as index + 1, so 6 gives
    // systemBrushes[5].
    if (value > 0 && value <= std::size(systemBrushes)) {
        brush = &systemBrushes[value - 1];
    }
    if (!brush) {
        return false;
    }
    *colour = brush->colour;
    return true;
}

void deleteBrush(HBRUSH brush) {
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Null, index + 1 values and the static brushes are not deleted; only brushes made by
    // createSolidBrush are.
    const bool system = value <= std::size(systemBrushes) ||
                        (brush >= std::begin(systemBrushes) && brush < std::end(systemBrushes));
    if (!system) {
        delete brush;
    }
}

std::shared_ptr<WindowFrame> frameOf(HWND window) {
    LockedWindow record(window);
    WindowRecord* top = record ? topLevelOf(*record) : nullptr;
    return top ? top->frame : nullptr;
}

FrameImage captureWindow(HWND window) {
    std::shared_ptr<WindowFrame> frame;
    POINT origin{};
    RECT visible{};
    {
        LockedWindow record(window);
        WindowRecord* top = record ? topLevelOf(*record) : nullptr;
        if (!top) {
            return FrameImage{};
        }
        frame = top->frame;
        origin = frameOrigin(*record);
        visible = visibleClientRect(*record);
    }
    const FrameImage whole = frame->snapshot();
    // The visible client area is cut to the frame and then copied row by row. An area outside the
    // frame gives a 0x0 image.
    visible = intersect(
        visible, RECT{-origin.x, -origin.y, whole.width - origin.x, whole.height - origin.y});
    FrameImage image{visible.right - visible.left, visible.bottom - visible.top, {}};
    for (int y = visible.top; y < visible.bottom; ++y) {
        for (int x = visible.left; x < visible.right; ++x) {
            image.pixels.push_back(whole.pixel(origin.x + x, origin.y + y));
        }
    }
    return image;
}

// Invalidates the window with erase, then each descendant, depth first.
void invalidateTree(HWND window) {
    invalidateRect(window, nullptr, true);
    for (HWND child : childWindows(window)) {
        invalidateTree(child);
    }
}

void exposeArea(HWND window, const RECT& rect) {
    const HWND parent = getAncestor(window, GA_PARENT);
    // A window with no parent exposes nothing.
    if (parent) {
        invalidateRect(parent, &rect, true);
    }
}

HWND windowToPaint(ThreadId thread, HWND filter) {
    WindowRegistry& registry = WindowRegistry::instance();
    // The registry lock is held for the whole scan. The first window in registry order that
    // belongs to the thread, is invalid, is shown and passes the filter is the one painted.
    std::lock_guard guard(registry.mutex());
    for (HWND window : registry.allWindows()) {
        WindowRecord* record = registry.find(window);
        if (record->thread == thread && !isEmpty(record->invalid) &&
            isShownOnScreen(*record, true) && passesWindowFilter(filter, window)) {
            return window;
        }
    }
    return nullptr;
}

} // namespace platform
