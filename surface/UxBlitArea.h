// The rectangle of a copy between two surfaces: the target position, the
// source position and the size, clipped to both surfaces before any pixel
// is touched.
#pragma once

struct UxBlitArea {
    int dx, dy, sx, sy, w, h;

    // Clips to a target of targetWidth x targetHeight and a source of
    // sourceWidth x sourceHeight; false when nothing is left to draw.
    bool clip(int targetWidth, int targetHeight, int sourceWidth, int sourceHeight);
};
