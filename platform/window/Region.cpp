/*
 * Implements the rectangle helpers and the region's operations on its list of rectangles. add
 * drops a rectangle already covered by one in the list. Otherwise it merges the rectangle with
 * touching neighbours while each merge wastes at most a quarter of the result, cuts the merged
 * rectangle out of the others so the list stays disjoint, and then lets collapse join the cheapest
 * pairs above CAP. subtract, clip and intersect rebuild the list piece by piece and merge nothing.
 */
#include "platform/window/Region.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

long long area(const RECT& r) {
    // The product is taken in long long, so large rectangles cannot overflow int.
    return isEmptyRect(r) ? 0 : (long long)(r.right - r.left) * (r.bottom - r.top);
}

bool touches(const RECT& a, const RECT& b) {
    // Edges that meet count, because of <=: {0,0,10,10} and {10,0,20,10} touch although they share
    // no pixel.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool overlaps(const RECT& a, const RECT& b) {
    return !isEmptyRect(intersectRects(a, b));
}

bool covers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Pixels that joining a and b into one rectangle adds to the region.
long long joinWaste(const RECT& a, const RECT& b) {
    // The intersection is added back because both areas counted it. For {0,0,10,10} and
    // {10,0,20,10} the waste is 200 - 100 - 100 + 0 = 0. For {0,0,10,10} and {20,20,30,30} it is
    // 900 - 200 = 700.
    return area(uniteRects(a, b)) - area(a) - area(b) + area(intersectRects(a, b));
}

// The parts of r outside cut, appended to out.
void cutOut(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
    const RECT inside = intersectRects(r, cut);
    if (isEmptyRect(inside)) {
        out.push_back(r);
        return;
    }
    // Full-width bands above and below the cut, then the parts left and right of it within its
    // rows; the four pieces never overlap one another.
    const RECT pieces[] = {
        {r.left, r.top, r.right, inside.top},
        {r.left, inside.bottom, r.right, r.bottom},
        {r.left, inside.top, inside.left, inside.bottom},
        {inside.right, inside.top, r.right, inside.bottom},
    };
    for (const RECT& piece : pieces) {
        if (!isEmptyRect(piece)) {
            out.push_back(piece);
        }
    }
}

} // namespace

bool isEmptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT intersectRects(const RECT& a, const RECT& b) {
    const RECT out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
    // Disjoint inputs give an empty RECT{}, so callers test the result with isEmptyRect instead of
    // comparing coordinates.
    return isEmptyRect(out) ? RECT{} : out;
}

RECT uniteRects(const RECT& a, const RECT& b) {
    // An empty side is ignored, so starting from RECT{} does not stretch the union to the origin;
    // bounds relies on this.
    if (isEmptyRect(a)) {
        return b;
    }
    if (isEmptyRect(b)) {
        return a;
    }
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

void Region::add(const RECT& rect) {
    // An empty rectangle, or one inside a single existing rectangle, leaves the region unchanged.
    if (isEmptyRect(rect) ||
        std::any_of(rects_.begin(), rects_.end(), [&](const RECT& r) { return covers(r, rect); })) {
        return;
    }
    RECT joined = rect;
    // Neighbours that fit together with little waste become one rectangle.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            // The join is allowed when the waste is at most a quarter of the union. Adding
            // {0,0,10,10} next to {10,0,20,5} gives a union of area 200 and a waste of 50; 50 * 4
            // <= 200, so they join. After an erase the scan restarts, because the iterator is
            // invalid and the grown rectangle may now fit with others.
            if (touches(*it, joined) &&
                joinWaste(*it, joined) * 4 <= area(uniteRects(*it, joined))) {
                joined = uniteRects(*it, joined);
                rects_.erase(it);
                grew = true;
                break;
            }
        }
    }
    // Cutting the joined rectangle out of the rest before pushing it keeps the list disjoint.
    subtract(joined);
    rects_.push_back(joined);
    collapse();
}

void Region::add(const Region& other) {
    // Each rectangle goes through the single add, so merging and collapsing apply to it too.
    for (const RECT& rect : other.rects_) {
        add(rect);
    }
}

void Region::subtract(const RECT& rect) {
    if (isEmptyRect(rect)) {
        return;
    }
    std::vector<RECT> kept;
    for (const RECT& r : rects_) {
        // Each rectangle can leave up to four pieces, and nothing collapses here, so the list may
        // exceed CAP until the next add.
        cutOut(r, rect, kept);
    }
    rects_.swap(kept);
}

void Region::clip(const RECT& rect) {
    std::vector<RECT> kept;
    for (const RECT& r : rects_) {
        const RECT inside = intersectRects(r, rect);
        if (!isEmptyRect(inside)) {
            kept.push_back(inside);
        }
    }
    rects_.swap(kept);
}

void Region::intersect(const Region& other) {
    std::vector<RECT> kept;
    for (const RECT& r : rects_) {
        // Both lists are disjoint, so the pairwise intersections are disjoint as well; there can
        // be up to one per pair.
        for (const RECT& o : other.rects_) {
            const RECT inside = intersectRects(r, o);
            if (!isEmptyRect(inside)) {
                kept.push_back(inside);
            }
        }
    }
    rects_.swap(kept);
}

void Region::offset(int dx, int dy) {
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

RECT Region::bounds() const {
    RECT out{};
    for (const RECT& r : rects_) {
        // An empty region gives RECT{}, because uniteRects skips empty sides.
        out = uniteRects(out, r);
    }
    return out;
}

void Region::collapse() {
    while (rects_.size() > CAP) {
        std::size_t first = 0;
        std::size_t second = 1;
        long long least = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                // The pair search costs quadratic time per round. The strict < keeps the first
                // pair found among equal wastes.
                if (const long long waste = joinWaste(rects_[i], rects_[j]); waste < least) {
                    least = waste;
                    first = i;
                    second = j;
                }
            }
        }
        RECT joined = uniteRects(rects_[first], rects_[second]);
        // The larger index goes first, so erasing it leaves index first pointing at the same
        // rectangle.
        rects_.erase(rects_.begin() + std::ptrdiff_t(second));
        rects_.erase(rects_.begin() + std::ptrdiff_t(first));
        // Whatever the joined rectangle overlaps joins it too, so the list
        // stays disjoint and shrinks on every round.
        for (bool grew = true; grew;) {
            grew = false;
            for (auto it = rects_.begin(); it != rects_.end(); ++it) {
                if (overlaps(*it, joined)) {
                    joined = uniteRects(*it, joined);
                    rects_.erase(it);
                    grew = true;
                    break;
                }
            }
        }
        rects_.push_back(joined);
    }
}

} // namespace platform
