// A logical palette of 256 colours made from a colour table, as the screen
// takes it when it shows an 8-bit picture: red, green, blue order.
#pragma once

#include "platform/WinTypes.h"

class FCPalette {
public:
    // From 256 colour-table entries (blue, green, red order).
    explicit FCPalette(const RGBQUAD* table);
    virtual ~FCPalette();

    const PALETTEENTRY& operator[](int index) const { return m_entries[index & 0xFF]; }
    const PALETTEENTRY* entries() const { return m_entries; }

private:
    PALETTEENTRY m_entries[256];
};
