// The set of screen rectangles waiting to be composed again. Rectangles
// that share a pixel merge into their bounding rectangle, so no pixel is
// composed twice in a pass; once the merged area covers the whole limit the
// set collapses into that one rectangle and ignores further additions until
// it is cleared.
#pragma once

#include "foundation/FCCriticalSection.h"
#include "foundation/FCRect.h"
#include "foundation/FCXList.h"

class FCRectSet {
public:
    FCRectSet() = default;
    FCRectSet(const FCRectSet&) = delete;
    FCRectSet& operator=(const FCRectSet&) = delete;
    virtual ~FCRectSet();

    // Rectangles are clipped to limit; an empty limit clips nothing.
    void setLimit(const FCRect& limit);
    void add(const FCRect& rect);
    // Normalised first, so a negative size counts from the far edge.
    void add(int x, int y, int w, int h);
    // Adds every rectangle of other, holding both locks.
    void merge(FCRectSet& other);
    void clear();
    // The union of the rectangles held now.
    const FCRect& boundingBox();
    int count();
    bool isEmpty() { return count() == 0; }
    bool isFull();
    // Everything added since the last clear.
    FCRect box();
    const FCRect& limit() const { return m_limit; }

    // The rectangles; hold lock() while reading them.
    const FCXList<FCRect>& rects() const { return m_rects; }
    FCCriticalSection& lock() const { return m_lock; }

private:
    void collapse();

    FCXList<FCRect> m_rects;
    unsigned m_full = 0;
    mutable FCCriticalSection m_lock;
    FCRect m_scratch;
    FCRect m_limit;
    FCRect m_box;
};
