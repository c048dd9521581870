/*
 * add clips a rectangle to the limit and folds into it each held rectangle it overlaps, so the
 * held rectangles never share a pixel. box() remembers everything added since the last clear,
 * while boundingBox() unions only what is held now. Each public method takes the set's lock; merge
 * calls add while holding it, so the same thread takes it again.
 */
#include "compose/FCRectSet.h"

namespace {

// Whether the two share at least one pixel (touching edges do not).
bool overlaps(const FCRect& a, const FCRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

FCRectSet::~FCRectSet() = default;

void FCRectSet::setLimit(const FCRect& limit) {
    FCAutoLock guard(m_lock);
    m_limit = limit;
    m_full = 0;
}

void FCRectSet::add(int x, int y, int w, int h) {
    FCRect rect(x, y, x + w, y + h);
    rect.normalize();
    add(rect);
}

void FCRectSet::add(const FCRect& rect) {
    FCAutoLock guard(m_lock);
    if (m_full) {
        return;
    }
    FCRect grown = rect;
    if (!m_limit.isEmpty() && !grown.intersect(m_limit)) {
        return;
    }
    if (grown.isEmpty()) {
        return;
    }
    m_box.unite(grown);
    // Each round absorbs one overlapped rectangle, and the grown one may now meet rectangles it
    // missed before, so the search restarts. For example, with (0,0,10,10) and (20,0,30,10) held,
    // adding (5,0,25,10) first gives (0,0,25,10), then (0,0,30,10).
    for (;;) {
        FCRect* met = nullptr;
        for (FCRect* held : m_rects) {
            if (overlaps(*held, grown)) {
                met = held;
                break;
            }
        }
        if (!met) {
            m_rects.append(new FCRect(grown), true);
            return;
        }
        grown.unite(*met);
        m_rects.remove(met, true);
        // This is checked only when a limit is set. Once the set collapses, add returns at once
        // until clear or setLimit resets m_full.
        if (!m_limit.isEmpty() && grown.contains(m_limit)) {
            collapse();
            return;
        }
    }
}

void FCRectSet::collapse() {
    m_rects.clear();
    m_rects.append(new FCRect(m_limit), true);
    m_box = m_limit;
    m_full = 1;
}

void FCRectSet::merge(FCRectSet& other) {
    if (&other == this) {
        return;
    }
    FCAutoLock mine(m_lock);
    FCAutoLock theirs(other.m_lock);
    for (const FCRect* rect : other.m_rects) {
        add(*rect);
    }
}

void FCRectSet::clear() {
    FCAutoLock guard(m_lock);
    m_rects.clear();
    m_box.setEmpty();
    m_full = 0;
}

const FCRect& FCRectSet::boundingBox() {
    FCAutoLock guard(m_lock);
    // The union is built in a member and returned by reference, so the caller's value changes on
    // the next call.
    m_scratch.setEmpty();
    for (const FCRect* rect : m_rects) {
        m_scratch.unite(*rect);
    }
    return m_scratch;
}

int FCRectSet::count() {
    FCAutoLock guard(m_lock);
    return m_rects.count();
}

bool FCRectSet::isFull() {
    FCAutoLock guard(m_lock);
    return m_full != 0;
}

FCRect FCRectSet::box() {
    FCAutoLock guard(m_lock);
    return m_box;
}
