/*
 * Value type for a two-dimensional extent: both members start at zero, copies are member-wise, and
 * two sizes are equal only when width and height both match.
 */
#pragma once

#include "platform/WinTypes.h"

// A width and a height.
class FCSize {
public:
    FCSize() = default;
    FCSize(LONG w, LONG h) : width(w), height(h) {}
    FCSize(const FCSize& other) = default;
    FCSize& operator=(const FCSize& other) = default;
    virtual ~FCSize() = default;

    bool operator==(const FCSize& other) const {
        return width == other.width && height == other.height;
    }

    LONG width = 0;
    LONG height = 0;
};
