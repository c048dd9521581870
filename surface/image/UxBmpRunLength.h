// The run-length compression of BMP files (BI_RLE8 and BI_RLE4): runs of
// one index (RLE4: two alternating indices), absolute runs, ends of line,
// moves and the end of the picture, rows from the bottom.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <vector>

class UxBmpRunLength {
public:
    // One index per pixel, rows from the bottom; pixels that the data does
    // not reach stay 0. Runs past the end of a row or of the picture are
    // cut there, and data that ends early leaves the rest of the picture
    // as it is.
    static std::vector<BYTE> decode(const BYTE* data, std::size_t size, int width, int height,
                                    int bits);
};
