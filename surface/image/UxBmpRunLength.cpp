/*
 * Expands BMP RLE4 or RLE8 data into one index per pixel on a Canvas, a cursor over a zeroed
 * width-by-height buffer. decode reads two-byte codes and moves the cursor. It stops at the end of
 * the picture, at the end of the data, or once the cursor passes the last row.
 */
#include "surface/image/UxBmpRunLength.h"

#include <algorithm>

namespace {

enum Escape : BYTE { endOfLine = 0, endOfPicture = 1, move = 2 };

class Canvas {
public:
    Canvas(int width, int height)
        : width(width), height(height), pixels(std::size_t(width) * height, 0) {}

    // Pixels beyond the row's end are dropped.
    void put(BYTE index) {
        if (x < width) {
            pixels[std::size_t(y) * width + x] = index;
            ++x;
        }
    }
    void nextLine() {
        x = 0;
        ++y;
    }
    void moveBy(int dx, int dy) {
        // Moves are clamped, so a move past the top marks the picture done.
        x = std::min(x + dx, width);
        y = std::min(y + dy, height);
    }
    bool done() const { return y >= height; }
    std::vector<BYTE> take() { return std::move(pixels); }

private:
    int width;
    int height;
    int x = 0;
    int y = 0;
    std::vector<BYTE> pixels;
};

// Index i of a run: RLE8 repeats the byte, RLE4 alternates its two nibbles.
BYTE runIndex(BYTE value, int i, int bits) {
    if (bits == 8)
        return value;
    // The high nibble comes first: 0x3A gives 3, 10, 3, 10 and so on.
    return i % 2 == 0 ? BYTE(value >> 4) : BYTE(value & 0x0F);
}

// The bytes of an absolute run of count pixels, padded to a whole word.
std::size_t absoluteBytes(int count, int bits) {
    std::size_t bytes = bits == 8 ? std::size_t(count) : (std::size_t(count) + 1) / 2;
    // Rounded up to an even count: five 4-bit pixels take 3 bytes, which are read as 4.
    return (bytes + 1) & ~std::size_t(1);
}

} // namespace

std::vector<BYTE> UxBmpRunLength::decode(const BYTE* data, std::size_t size, int width, int height,
                                         int bits) {
    Canvas canvas(width, height);
    std::size_t pos = 0;
    while (pos + 2 <= size && !canvas.done()) {
        BYTE count = data[pos];
        BYTE value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                canvas.put(runIndex(value, i, bits));
        } else if (value == endOfLine) {
            canvas.nextLine();
        } else if (value == endOfPicture) {
            break;
        } else if (value == move) {
            // A move needs two more bytes, its dx and dy; without them, decoding ends.
            if (pos + 2 > size)
                break;
            canvas.moveBy(data[pos], data[pos + 1]);
            pos += 2;
        } else {
            std::size_t bytes = absoluteBytes(value, bits);
            // An absolute run that does not fit in the data ends decoding without drawing any of
            // it.
            if (bytes > size - pos)
                break;
            for (int i = 0; i < value; ++i) {
                BYTE packed = data[pos + (bits == 8 ? i : i / 2)];
                canvas.put(bits == 8 ? packed : runIndex(packed, i, bits));
            }
            pos += bytes;
        }
    }
    return canvas.take();
}
