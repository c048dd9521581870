/*
 * Draws the asked area of the picture unscaled onto the device context.
 */
#include "compose/UxPlainPresenter.h"

#include "foundation/FCRect.h"
#include "surface/FCVSurface24.h"

void UxPlainPresenter::paint(HDC dc, const RECT& area, FCVSurface24& picture) {
    picture.draw(dc, FCRect(area));
}
