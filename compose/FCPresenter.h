// How a layer viewport's composed picture reaches its window: one
// implementation per presentation mode (0 copies one to one; the scaling
// modes come with their own presenters). It runs in the paint handler on
// the window's thread and reads only the composition surface.
#pragma once

#include "platform/WinTypes.h"

class FCVSurface24;

class FCPresenter {
public:
    virtual ~FCPresenter() = default;
    // The presentation mode it implements.
    virtual unsigned mode() const = 0;
    // Shows area (window client coordinates) of the picture in dc.
    virtual void paint(HDC dc, const RECT& area, FCVSurface24& picture) = 0;
};
