/*
 * Fills and searches 256-entry RGBQUAD palettes: a grey ramp, a static table laid over that ramp,
 * a blend of two palettes, a grey index for a colour and a nearest-colour search.
 */
#include "surface/UxPalette.h"

void UxPalette::greyRamp(RGBQUAD* table) {
    for (int i = 0; i < 256; ++i) {
        table[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    }
}

void UxPalette::staticColours(RGBQUAD* table) {
    struct Entry {
        int index;
        BYTE red, green, blue;
    };
    static constexpr Entry kStatic[20] = {
        {0, 0, 0, 0},         {1, 128, 0, 0},     {2, 0, 128, 0},       {3, 128, 128, 0},
        {4, 0, 0, 128},       {5, 128, 0, 128},   {6, 0, 128, 128},     {7, 192, 192, 192},
        {8, 192, 220, 192},   {9, 166, 202, 240}, {246, 255, 251, 240}, {247, 160, 160, 164},
        {248, 128, 128, 128}, {249, 255, 0, 0},   {250, 0, 255, 0},     {251, 255, 255, 0},
        {252, 0, 0, 255},     {253, 255, 0, 255}, {254, 0, 255, 255},   {255, 255, 255, 255}};
    // The ramp fills every entry first; the 20 listed entries then overwrite their own indices.
    greyRamp(table);
    for (const Entry& e : kStatic) {
        table[e.index] = {e.blue, e.green, e.red, 0};
    }
}

void UxPalette::blend(RGBQUAD* table, const RGBQUAD* from, const RGBQUAD* to, int step, int steps) {
    // Integer steps truncate toward zero: a = 0, b = 200, step 1 of 4 gives 50; step equal to
    // steps gives b.
    auto mix = [&](BYTE a, BYTE b) { return BYTE(a + (b - a) * step / steps); };
    for (int i = 0; i < 256; ++i) {
        table[i] = {mix(from[i].rgbBlue, to[i].rgbBlue), mix(from[i].rgbGreen, to[i].rgbGreen),
                    mix(from[i].rgbRed, to[i].rgbRed), from[i].rgbReserved};
    }
}

BYTE UxPalette::greyIndex(RGBQUAD colour) {
    // The weights sum to 256, so white gives 255 and black 0.
    int g = (151 * colour.rgbGreen + 77 * colour.rgbRed + 28 * colour.rgbBlue) / 256;
    // Values up to 15 snap to 0 and values above 236 to 255.
    return g <= 15 ? 0 : g > 236 ? 255 : BYTE(g);
}

BYTE UxPalette::nearest(const RGBQUAD* table, BYTE red, BYTE green, BYTE blue) {
    int best = 0, bestDistance = 1 << 30;
    // Squared distance; an exact match ends the search early, and ties keep the lowest index.
    for (int i = 0; i < 256 && bestDistance > 0; ++i) {
        int r = table[i].rgbRed - red, g = table[i].rgbGreen - green, b = table[i].rgbBlue - blue;
        int distance = r * r + g * g + b * b;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return BYTE(best);
}
