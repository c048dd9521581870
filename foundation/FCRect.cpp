/*
 * Converts rectangles to and from text and file records and combines them; the text form uses
 * width and height, while the file form and the fields use exclusive right and bottom.
 */
#include "foundation/FCRect.h"

#include "foundation/FCFile.h"
#include "foundation/FCString.h"

#include <algorithm>
#include <utility>

FCRect::~FCRect() = default;

void FCRect::toText(FCString& out, const char* separator) const {
    out.clear();
    out.appendInt(left);
    out.append(separator);
    out.appendInt(top);
    out.append(separator);
    // For (10, 20, 30, 50) the text is "10,20,20,30".
    out.appendInt(width());
    out.append(separator);
    out.appendInt(height());
}

void FCRect::write(FCFile& file) const {
    if (file.isOpen()) {
        const LONG fields[4] = {left, top, right, bottom};
        file.write(fields, sizeof fields);
    }
}

void FCRect::fromText(FCString& in, const char* delimiters) {
    LONG fields[4] = {0, 0, 0, 0};
    FCString token(32);
    // The third and fourth tokens are width and height, added back to left and top: "5,5,10" gives
    // (5, 5, 15, 5), an empty rectangle.
    for (LONG& field : fields) {
        if (in.getToken(token, delimiters)) {
            field = token.toInt();
        }
    }
    set(fields[0], fields[1], fields[0] + fields[2], fields[1] + fields[3]);
}

void FCRect::read(FCFile& file) {
    LONG fields[4];
    if (file.isOpen() && file.read(fields, sizeof fields) == sizeof fields) {
        set(fields[0], fields[1], fields[2], fields[3]);
    }
}

void FCRect::set(LONG l, LONG t, LONG r, LONG b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
}

void FCRect::normalize() {
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
}

void FCRect::inflate(LONG dl, LONG dt, LONG dr, LONG db) {
    set(left + dl, top + dt, right + dr, bottom + db);
    // Normalizing keeps edges that crossed, say left 10 and right 4, as left 4 and right 10.
    normalize();
}

void FCRect::offset(LONG dx, LONG dy) {
    set(left + dx, top + dy, right + dx, bottom + dy);
}

bool FCRect::contains(const FCRect& other) const {
    return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
}

bool FCRect::intersect(const FCRect& other) {
    const FCRect common(std::max(left, other.left), std::max(top, other.top),
                        std::min(right, other.right), std::min(bottom, other.bottom));
    // Disjoint rectangles give a common part with right ≤ left or bottom ≤ top, which is then
    // zeroed.
    if (common.isEmpty()) {
        setEmpty();
        return false;
    }
    *this = common;
    return true;
}

bool FCRect::intersect(LONG x, LONG y, LONG w, LONG h) {
    return intersect(FCRect(x, y, x + w, y + h));
}

bool FCRect::unite(const FCRect& other) {
    // When both are empty the result is zeroed and false; an empty other leaves this one
    // unchanged; an empty this one is replaced by other.
    if (other.isEmpty()) {
        if (isEmpty()) {
            setEmpty();
            return false;
        }
        return true;
    }
    if (isEmpty()) {
        *this = other;
        return true;
    }
    set(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
        std::max(bottom, other.bottom));
    return true;
}

bool FCRect::unite(LONG x, LONG y, LONG w, LONG h) {
    return unite(FCRect(x, y, x + w, y + h));
}

bool FCRect::operator==(const FCRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}
