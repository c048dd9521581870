// Random pictures and pixel lists for the surface tests.
#pragma once

#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"

#include <random>
#include <vector>

inline void randomise(FCVSurface24& surface, unsigned seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            surface.setPixel(x, y, random() & 0xFFFFFF);
        }
    }
}

// Indices below values.
inline void randomise(FCVSurface& surface, unsigned seed, int values = 256) {
    std::mt19937 random(seed);
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            surface.row(y)[x] = BYTE(random() % values);
        }
    }
}

// Every pixel, row by row from the top.
template <class Surface> auto pixelsOf(const Surface& surface) {
    std::vector<decltype(surface.pixel(0, 0))> all;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            all.push_back(surface.pixel(x, y));
        }
    }
    return all;
}
