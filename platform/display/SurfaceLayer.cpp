/*
 * Keeps a registry from child windows to their layers by weak pointer and holds each layer's
 * staging copy and changed rectangle under the layer's lock. Producers call upload, which copies
 * clipped rows and widens the changed rectangle, then call show. show either asks the backend to
 * repaint the top-level window, when a GPU presenter draws the layer, or draws it in software.
 * Drawers call takeChanges, which hands over the picture and changed rectangle and then clears the
 * rectangle.
 */
#include "platform/display/SurfaceLayer.h"

#include "platform/display/headless/SoftwareLayerDrawer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace platform {

namespace {

std::mutex registryLock;
// Weak pointers leave a layer's lifetime to its holders; expired entries are pruned in layersIn.
std::map<HWND, std::weak_ptr<SurfaceLayer>> registry;

RECT unite(const RECT& a, const RECT& b) {
    // An empty accumulated rectangle is replaced by b, not merged with its zero corner.
    if (a.left >= a.right || a.top >= a.bottom) {
        return b;
    }
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace

std::shared_ptr<SurfaceLayer> SurfaceLayer::bind(HWND child, int width, int height,
                                                 ScaleFilter filter) {
    auto layer = std::make_shared<SurfaceLayer>(child, width, height, filter);
    std::lock_guard guard(registryLock);
    registry[child] = layer;
    return layer;
}

std::vector<std::shared_ptr<SurfaceLayer>> SurfaceLayer::layersIn(HWND topLevel) {
    std::vector<std::shared_ptr<SurfaceLayer>> found;
    std::lock_guard guard(registryLock);
    for (auto entry = registry.begin(); entry != registry.end();) {
        auto layer = entry->second.lock();
        // Entries whose layer expired or whose window is gone are erased while scanning.
        if (!layer || !isWindow(entry->first)) {
            entry = registry.erase(entry);
            continue;
        }
        if (getAncestor(entry->first, GA_ROOT) == topLevel) {
            found.push_back(std::move(layer));
        }
        ++entry;
    }
    return found;
}

void SurfaceLayer::unbind() {
    std::lock_guard guard(registryLock);
    auto found = registry.find(window_);
    // Only erases when the entry is still this layer, so a replaced layer cannot unbind its
    // successor.
    if (found != registry.end() && found->second.lock().get() == this) {
        registry.erase(found);
    }
}

SurfaceLayer::SurfaceLayer(HWND child, int width, int height, ScaleFilter filter)
    : window_(child), width_(std::max(1, width)), height_(std::max(1, height)),
      staging_(std::size_t(width_) * height_, 0), changed_{0, 0, width_, height_}, filter_(filter) {
}

ScaleFilter SurfaceLayer::filter() const {
    std::lock_guard guard(lock_);
    return filter_;
}

void SurfaceLayer::setFilter(ScaleFilter filter) {
    std::lock_guard guard(lock_);
    filter_ = filter;
    changed_ = RECT{0, 0, width_, height_};
}

void SurfaceLayer::invalidate() {
    std::lock_guard guard(lock_);
    changed_ = RECT{0, 0, width_, height_};
}

void SurfaceLayer::upload(const RECT& rect, const std::uint32_t* pixels, std::ptrdiff_t pitch) {
    const RECT inside{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                      std::min<LONG>(rect.right, width_), std::min<LONG>(rect.bottom, height_)};
    if (inside.left >= inside.right || inside.top >= inside.bottom) {
        return;
    }
    const std::size_t rowBytes = std::size_t(inside.right - inside.left) * 4;
    std::lock_guard guard(lock_);
    for (LONG y = inside.top; y < inside.bottom; ++y) {
        // Source offsets count from rect's own corner: with rect.left at -5, the copy starts 5
        // pixels into each source row.
        const std::uint32_t* from = pixels + (y - rect.top) * pitch + (inside.left - rect.left);
        std::memcpy(&staging_[std::size_t(y) * width_ + inside.left], from, rowBytes);
    }
    changed_ = unite(changed_, inside);
}

void SurfaceLayer::show() {
    if (drawnByGpu_) {
        // The top-level window's presenter draws this layer when it repaints.
        windowBackend().framePainted(getAncestor(window_, GA_ROOT));
    } else {
        SoftwareLayerDrawer::draw(*this);
    }
}

void SurfaceLayer::takeChanges(SIZE drawnSize, const ChangeReader& fn) {
    std::lock_guard guard(lock_);
    // A new drawn size invalidates every scaled pixel, so the whole picture counts as changed.
    if (drawnSize.cx != drawnSize_.cx || drawnSize.cy != drawnSize_.cy) {
        changed_ = RECT{0, 0, width_, height_};
        drawnSize_ = drawnSize;
    }
    fn(ConstPixelSpan{staging_.data(), width_, width_, height_}, changed_, filter_);
    // An all-zero rectangle is empty, meaning no change until the next upload.
    changed_ = RECT{};
}

} // namespace platform
