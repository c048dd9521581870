#pragma once

#include "platform/WinTypes.h"

class FCFile;

// A point; writes itself into files as 8 bytes (x, y).
class FCPoint : public POINT {
public:
    FCPoint() : POINT{0, 0} {}
    FCPoint(LONG px, LONG py) : POINT{px, py} {}
    FCPoint(const POINT& other) : POINT(other) {}
    FCPoint(const FCPoint& other) = default;
    FCPoint& operator=(const FCPoint& other) = default;
    virtual ~FCPoint();

    // Nothing when the file is not open.
    virtual void write(FCFile& file) const;
    // Nothing when the file is not open or holds fewer than 8 bytes more.
    virtual void read(FCFile& file);

    bool operator==(const FCPoint& other) const { return x == other.x && y == other.y; }
};
