// A set of pixels kept as a list of disjoint rectangles: invalid regions,
// the damage of a frame and the visible part of a device context. add may
// grow the region a little: rectangles that touch or overlap become one when
// that adds few pixels, and past the cap the pair that wastes least joins,
// so the list stays short while two far corners stay two small rectangles.
// subtract, clip and intersect are exact.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <vector>

namespace platform {

bool isEmptyRect(const RECT& rect);
RECT intersectRects(const RECT& a, const RECT& b);
RECT uniteRects(const RECT& a, const RECT& b);

class Region {
public:
    static constexpr std::size_t CAP = 16;

    Region() = default;
    explicit Region(const RECT& rect) { add(rect); }

    void add(const RECT& rect);
    void add(const Region& other);
    // Takes rect out; the rest stays exact.
    void subtract(const RECT& rect);
    // Keeps only what lies inside rect, or inside other.
    void clip(const RECT& rect);
    void intersect(const Region& other);
    void offset(int dx, int dy);
    void clear() { rects_.clear(); }

    bool empty() const { return rects_.empty(); }
    RECT bounds() const;
    // Disjoint rectangles covering the region.
    const std::vector<RECT>& rects() const { return rects_; }

private:
    // Joins the cheapest pairs until the list is within the cap.
    void collapse();

    std::vector<RECT> rects_;
};

} // namespace platform
