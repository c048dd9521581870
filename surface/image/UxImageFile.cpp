/*
 * Holds one image file's bytes, path and detected type, and loads it into an 8-bit or a 32-bit
 * surface. read or assign comes first and fills the bytes and the type. load then chooses by type.
 * DLT animations are drawn through UxDeltaDecoder up to their first key image. Other types decode
 * into the colour and alpha dibs through the matching reader, or through the plug-ins for unknown
 * types. The surface then takes the colour dib and, when present, the alpha dib, and a CG file
 * without pixels gets a striped placeholder.
 */
#include "surface/image/UxImageFile.h"

#include "platform/files/File.h"
#include "platform/files/FileSystemTypes.h"
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/image/FCMcg.h"
#include "surface/image/FCSusiePlugIn.h"
#include "surface/image/UxBmpReader.h"
#include "surface/image/UxCgReader.h"
#include "surface/image/UxDeltaDecoder.h"
#include "surface/image/UxDibBuilder.h"
#include "surface/image/UxJpegReader.h"
#include "surface/image/UxPngReader.h"

#include <cstring>
#include <type_traits>

namespace {

void copyPlane(const FCDib& alpha, FCVSurface& plane) {
    // Only the overlap is copied, row by row at one byte per pixel.
    int width = std::min(alpha.width(), plane.width());
    int height = std::min(alpha.height(), plane.height());
    for (int y = 0; y < height; ++y)
        std::memcpy(plane.row(y), alpha.row(y), width);
}

void takeAlpha(FCVSurface& surface, const FCDib& alpha, bool bytes) {
    surface.createAlpha(FCVSurface::kNoKey, bytes, 0);
    copyPlane(alpha, *surface.alpha());
}

void takeAlpha(FCVSurface24& surface, const FCDib& alpha, bool) {
    surface.createAlpha(0);
    copyPlane(alpha, *surface.alpha());
}

void createSurface(FCVSurface& surface, int width, int height) {
    surface.create(width, height);
}
void createSurface(FCVSurface24& surface, int width, int height) {
    surface.create(width, height);
}

} // namespace

bool UxImageFile::read(const char* path) {
    // Cleared and marked unreadable first, so a failed open leaves that state behind.
    bytes_.clear();
    path_ = path;
    info_ = UxImageInfo();
    info_.type = UxImageInfo::unreadable;
    // Windows-style names of the game's data and plain POSIX names alike.
    platform::File file;
    if (!file.open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING))
        return false;
    BYTE buffer[65536];
    DWORD count = 0;
    bool ok;
    // Reads 64 KB chunks until a read yields no bytes. A failing read discards everything read so
    // far.
    while ((ok = file.read(buffer, sizeof buffer, count)) && count > 0)
        bytes_.insert(bytes_.end(), buffer, buffer + count);
    if (!ok) {
        bytes_.clear();
        return false;
    }
    info_ = UxImageInfo::detect(bytes_.data(), bytes_.size());
    // True once the bytes are read, even when their type is unknown.
    return true;
}

void UxImageFile::assign(const void* data, std::size_t size, const char* path) {
    const auto* p = static_cast<const BYTE*>(data);
    bytes_.assign(p, p + size);
    path_ = path ? path : "";
    info_ = UxImageInfo::detect(bytes_.data(), bytes_.size());
}

bool UxImageFile::decodeDib(const FCSusiePlugIn* plugIns, int key, bool greyTarget) {
    bool decoded = decodeByType(plugIns, key, greyTarget);
    // PNG alpha is always byte-wise; other types take the kind from the detected info.
    alphaKind_ = alpha_.isEmpty()                 ? UxImageInfo::noAlpha
                 : info_.type == UxImageInfo::png ? int(UxImageInfo::alphaBytes)
                                                  : info_.alpha();
    return decoded;
}

bool UxImageFile::decodeByType(const FCSusiePlugIn* plugIns, int key, bool greyTarget) {
    colour_.release();
    alpha_.release();
    const BYTE* data = bytes_.data();
    std::size_t size = bytes_.size();
    switch (info_.type) {
    case UxImageInfo::unknown:
        // An unknown type is decoded only when plug-ins are given.
        return plugIns && plugIns->load(path_, data, size, colour_);
    case UxImageInfo::mcg:
        return FCMcg().decode(data, size, colour_);
    case UxImageInfo::cg: {
        UxCgReader reader;
        return reader.parse(data, size) && reader.decode(colour_, &alpha_, key);
    }
    case UxImageInfo::png:
        return UxPngReader::decode(data, size, colour_, &alpha_, greyTarget);
    case UxImageInfo::jpeg:
        return UxJpegReader::decode(data, size, colour_);
    case UxImageInfo::bmp:
        return UxBmpReader::decode(data, size, colour_);
    default:
        return false;
    }
}

bool UxImageFile::isCgWithoutPixels() const {
    UxCgReader reader;
    return info_.type == UxImageInfo::cg && reader.parse(bytes_.data(), bytes_.size()) &&
           !reader.hasPixels();
}

// Black with every third row from the top white, at the size the file states.
void UxImageFile::makePlaceholder(FCDib& dib) const {
    int width = info_.width;
    int height = info_.height;
    // An invalid stated size falls back to the placeholder's own size.
    if (!UxDibBuilder::validSize(width, height, 8)) {
        width = placeholderWidth;
        height = placeholderHeight;
    }
    UxDibBuilder::create(dib, width, height, 8, BI_RGB, nullptr, 0);
    // A grey ramp, so index 255 is white and 0 is black.
    for (int i = 0; i < 256; ++i)
        dib.colors()[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    for (int y = 0; y < height; y += 3)
        std::memset(dib.row(y), 255, width);
}

template <class Surface> bool UxImageFile::load(Surface& surface, const FCSusiePlugIn* plugIns) {
    if (info_.type == UxImageInfo::delta)
        return loadDelta(surface);
    // Greyscale output is requested only for 8-bit surfaces.
    bool decoded = decodeDib(plugIns, 0, std::is_same_v<Surface, FCVSurface>);
    if (!decoded && isCgWithoutPixels())
        makePlaceholder(colour_);
    // The surface takes the colour dib even after a failed decode.
    surface.setFromDib(colour_);
    if (alphaKind_ != UxImageInfo::noAlpha)
        takeAlpha(surface, alpha_, alphaKind_ == UxImageInfo::alphaBytes);
    return decoded;
}

// The animation's size, drawn up to its first key image.
template <class Surface> bool UxImageFile::loadDelta(Surface& surface) {
    UxDeltaDecoder decoder;
    // The result is ignored: a newer version still draws, and input that is not DLT leaves width
    // 0, which the size check rejects.
    decoder.read(bytes_.data(), bytes_.size(), 0, 0, path_);
    alphaKind_ = info_.alpha();
    if (!UxDibBuilder::validSize(decoder.width(), decoder.height(), 32)) {
        // An invalid size leaves the surface set from an empty dib.
        surface.setFromDib(FCDib());
        return false;
    }
    createSurface(surface, decoder.width(), decoder.height());
    decoder.drawUntilKey(surface);
    return true;
}

bool UxImageFile::loadInto(FCVSurface& surface, const FCSusiePlugIn* plugIns) {
    return load(surface, plugIns);
}

bool UxImageFile::loadInto(FCVSurface24& surface, const FCSusiePlugIn* plugIns) {
    return load(surface, plugIns);
}
