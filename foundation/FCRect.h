#pragma once

#include "platform/WinTypes.h"

class FCFile;
class FCString;

// A rectangle; right and bottom are exclusive. Writes itself into files
// (16 bytes: left, top, right, bottom) and into settings texts (left, top,
// width, height).
class FCRect : public RECT {
public:
    FCRect() : RECT{0, 0, 0, 0} {}
    FCRect(LONG left, LONG top, LONG right, LONG bottom) : RECT{left, top, right, bottom} {}
    FCRect(const RECT& other) : RECT(other) {}
    FCRect(const FCRect& other) = default;
    FCRect& operator=(const FCRect& other) = default;
    virtual ~FCRect();

    // out becomes left, top, width and height in decimal, separated.
    virtual void toText(FCString& out, const char* separator = ",") const;
    // Nothing when the file is not open.
    virtual void write(FCFile& file) const;
    // Four tokens from the cursor of in: left, top, width, height (missing
    // ones count as 0).
    virtual void fromText(FCString& in, const char* delimiters = ",");
    // Nothing when the file is not open or holds fewer than 16 bytes more.
    virtual void read(FCFile& file);

    LONG width() const { return right - left; }
    LONG height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    void set(LONG l, LONG t, LONG r, LONG b);
    void setEmpty() { set(0, 0, 0, 0); }

    // Swaps left and right, top and bottom when they are reversed.
    void normalize();
    // Adds to each edge, then normalizes.
    void inflate(LONG dl, LONG dt, LONG dr, LONG db);
    void offset(LONG dx, LONG dy);
    // Whether other lies entirely inside, edges included.
    bool contains(const FCRect& other) const;
    // Becomes the intersection (empty: all zero); whether it is not empty.
    bool intersect(const FCRect& other);
    bool intersect(LONG x, LONG y, LONG w, LONG h);
    // Becomes the union (an empty rectangle adds nothing); whether it is not
    // empty.
    bool unite(const FCRect& other);
    bool unite(LONG x, LONG y, LONG w, LONG h);

    bool operator==(const FCRect& other) const;
};
