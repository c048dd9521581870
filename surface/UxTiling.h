// Where the copies of a tiled picture go: whole tiles from the area's
// top-left corner, then the partial column and row, limited to the tiles
// that reach into the target, so that a huge area costs no more than the
// target holds.
#pragma once

#include "platform/WinTypes.h"

#include <algorithm>
#include <cstdint>

class UxTiling {
public:
    // Calls place(x, y, w, h) for every tile of tileWidth x tileHeight in
    // area that meets a target of targetWidth x targetHeight.
    template <class Place>
    static void each(const RECT& area, int tileWidth, int tileHeight, int targetWidth,
                     int targetHeight, Place place) {
        if (tileWidth <= 0 || tileHeight <= 0) {
            return;
        }
        const std::int64_t right = std::min<std::int64_t>(area.right, targetWidth);
        const std::int64_t bottom = std::min<std::int64_t>(area.bottom, targetHeight);
        for (std::int64_t y = firstTile(area.top, tileHeight); y < bottom; y += tileHeight) {
            for (std::int64_t x = firstTile(area.left, tileWidth); x < right; x += tileWidth) {
                place(int(x), int(y), int(std::min<std::int64_t>(tileWidth, area.right - x)),
                      int(std::min<std::int64_t>(tileHeight, area.bottom - y)));
            }
        }
    }

private:
    // The start of the first tile that is not wholly left of (above) 0.
    static std::int64_t firstTile(std::int64_t start, int size) {
        return start >= 0 ? start : start + (-start - 1) / size * size;
    }
};
