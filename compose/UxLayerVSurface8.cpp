/*
 * Gives the 8-bit layer picture a deep copy of size, colour table, pixels and alpha plane, and
 * forwards change notices to the owning layer when there is one.
 */
#include "compose/UxLayerVSurface8.h"

#include "compose/FCLayerSurface.h"

UxLayerVSurface8::UxLayerVSurface8(int width, int height) : FCVSurface(width, height) {}

UxLayerVSurface8& UxLayerVSurface8::operator=(const UxLayerVSurface8& other) {
    if (this != &other) {
        create(other.width(), other.height());
        copyPalette(other);
        other.copyTo(*this, 0, 0, 0, 0, other.width(), other.height());
        if (other.alpha()) {
            // The alpha plane is rebuilt only when other has one, with its byte flag, then filled
            // and enabled as in other.
            createAlpha(kNoKey, other.alphaFlags() & kAlphaBytes, 0);
            other.alpha()->copyTo(*alpha(), 0, 0, 0, 0, other.width(), other.height());
            enableAlpha(other.enabledAlpha() != nullptr);
        }
        owner = other.owner;
    }
    return *this;
}

void UxLayerVSurface8::changed(const FCRect* rect) {
    if (owner) {
        owner->surfaceChanged(rect);
    }
}
