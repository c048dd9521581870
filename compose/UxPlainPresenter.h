// Presentation mode 0: the window shows the picture one to one.
#pragma once

#include "compose/FCPresenter.h"

class UxPlainPresenter : public FCPresenter {
public:
    unsigned mode() const override { return 0; }
    void paint(HDC dc, const RECT& area, FCVSurface24& picture) override;
};
