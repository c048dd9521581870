// An image file read into memory and decoded by the type its first bytes
// name: the engine's MCG and CG formats, BMP, PNG, JPEG, delta animations,
// and, for anything else, the image plug-ins. Surfaces load their files
// through it.
#pragma once

#include "surface/FCDib.h"
#include "surface/image/UxImageInfo.h"

#include <cstddef>
#include <vector>

class FCSusiePlugIn;
class FCVSurface;
class FCVSurface24;

class UxImageFile {
public:
    // Placeholder of a CG file without pixel data whose size is not usable.
    static constexpr int placeholderWidth = 320;
    static constexpr int placeholderHeight = 240;

    // Reads the whole file; false (type unreadable) when it cannot be read.
    bool read(const char* path);
    // Takes a copy of bytes that were read elsewhere; path names them for
    // messages and plug-ins.
    void assign(const void* data, std::size_t size, const char* path = nullptr);

    // The packed bitmap by type (MCG, CG colour and alpha, PNG, JPEG, BMP,
    // plug-ins); false and empty bitmaps when the file yields no image.
    // key: the caller's CG key (0 for the file's). greyTarget: the bitmap
    // is for an 8-bit surface (colour PNG pictures are made grey).
    bool decodeDib(const FCSusiePlugIn* plugIns = nullptr, int key = 0, bool greyTarget = false);
    // The loading of a surface from the file: the bitmap and its alpha
    // plane, the first frame of a delta animation, the placeholder of a CG
    // file without pixels, or the surface's empty-image picture. True when
    // the file gave a picture of its own.
    bool loadInto(FCVSurface& surface, const FCSusiePlugIn* plugIns = nullptr);
    bool loadInto(FCVSurface24& surface, const FCSusiePlugIn* plugIns = nullptr);

    const UxImageInfo& info() const { return info_; }
    const std::vector<BYTE>& bytes() const { return bytes_; }
    const FCDib& colour() const { return colour_; }
    const FCDib& alpha() const { return alpha_; }
    // What the alpha plane of the last picture holds: UxImageInfo::noAlpha,
    // alphaLevels or alphaBytes.
    int alphaKind() const { return alphaKind_; }

private:
    bool isCgWithoutPixels() const;
    void makePlaceholder(FCDib& dib) const;
    bool decodeByType(const FCSusiePlugIn* plugIns, int key, bool greyTarget);
    template <class Surface> bool load(Surface& surface, const FCSusiePlugIn* plugIns);
    template <class Surface> bool loadDelta(Surface& surface);

    std::vector<BYTE> bytes_;
    FCString path_;
    UxImageInfo info_;
    FCDib colour_;
    FCDib alpha_;
    int alphaKind_ = UxImageInfo::noAlpha;
};
