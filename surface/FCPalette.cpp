/*
 * Copies 256 table entries into palette entries in red, green, blue order, with flags set to zero.
 */
#include "surface/FCPalette.h"

FCPalette::FCPalette(const RGBQUAD* table) {
    for (int i = 0; i < 256; ++i) {
        m_entries[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    }
}

FCPalette::~FCPalette() = default;
