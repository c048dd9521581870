/*
 * Gives the 32-bit layer picture a deep copy, resized to the other's size with colours and alpha
 * plane stretched one to one and its alpha flags and owner taken over, and forwards change notices
 * to the owner when there is one.
 */
#include "compose/UxLayerVSurface24.h"

#include "compose/FCLayerSurface.h"

UxLayerVSurface24::UxLayerVSurface24(int width, int height) : FCVSurface24(width, height) {}

UxLayerVSurface24& UxLayerVSurface24::operator=(const UxLayerVSurface24& other) {
    if (this != &other) {
        create(other.width(), other.height());
        // Flags 3: the colours and, when there is one, the alpha plane.
        const_cast<UxLayerVSurface24&>(other).stretchTo24(*this, 0, 0, width(), height());
        setAlphaFlags(other.alphaFlags());
        owner = other.owner;
    }
    return *this;
}

void UxLayerVSurface24::changed(const FCRect* rect) {
    if (owner) {
        owner->surfaceChanged(rect);
    }
}
