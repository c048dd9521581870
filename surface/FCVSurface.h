// An off-screen picture of 8 bits per pixel with its own 256-colour table,
// stored bottom-up with rows padded to 4 bytes, optionally carrying an alpha
// plane (another FCVSurface whose bytes are opacity levels 0-16, or bytes
// 0-255 when alpha-flag bit 1 says so).
//
// Pixel operations are members of the source surface and take the target
// first, then the target position, the source position and the size. They
// clip to both surfaces and return whether anything was drawn.
#pragma once

#include "foundation/FCRect.h"
#include "platform/WinTypes.h"
#include "surface/UxDcLock.h"

#include <cstdint>
#include <memory>

class FCDib;
class FCFile;
class FCPathName;
class FCRectSet;
class FCString;
class FCVSurface24;
class UxAxisMap;
class UxLayerSurface;
struct UxBlitArea;

class FCVSurface {
public:
    static constexpr int kHeaderSize = 40 + 256 * 4; // 1064
    static constexpr BYTE kAlphaDisabled = 0x4;      // surface flags
    static constexpr DWORD kAlphaBytes = 0x2;        // alpha flags
    static constexpr int kNoKey = -2;
    static constexpr int kTopLeftKey = -1;

    FCVSurface();
    FCVSurface(int width, int height, int fill = -1);
    FCVSurface(const FCVSurface&) = delete;
    FCVSurface& operator=(const FCVSurface&) = delete;
    virtual ~FCVSurface();

    // Loading: by path (the file's type decides the reader) or from a DIB.
    virtual void load(const FCPathName& path, int mode = 0, int flags = 0);
    virtual void load(const FCString& path, int mode = 0, int flags = 0);
    // A value above 0xFFFF is a path; smaller ones name bitmap resources of
    // a module, which this system does not have: they give the placeholder.
    virtual void load(const char* nameOrId, int mode, HMODULE module, int flags);
    virtual void setFromDib(const FCDib& dib, int mode = 0);
    // Replaces the picture by width x height pixels; fill 0-255 fills it.
    virtual void create(int width, int height, int fill = -1);
    virtual void loadFile(const char* path, int mode = 0, int flags = 0);

    // Draws (sx, sy, sw, sh) of this surface into (dx, dy, dw, dh) of the
    // target. Flag 1: colours; flag 2: the alpha plane as well when it is
    // enabled and holds bytes or flag 0x80 asks for it.
    virtual bool stretchTo24(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx, int sy,
                             int sw, int sh, int flags);
    virtual bool stretchTo(FCVSurface& target, int dx, int dy, int dw, int dh, int sx, int sy,
                           int sw, int sh, int flags);
    // Stretches (x, y, w, h) of the window's client area (nearest neighbour)
    // over the whole of this surface, each colour taking the nearest entry
    // of the colour table. What lies outside the client area reads as black;
    // a size that is not positive grabs nothing.
    virtual void grab(HWND window, int x, int y, int w, int h);
    // Stretches (x, y, w, h) of the source over the whole of this surface.
    virtual void grab(const FCVSurface& source, int x, int y, int w, int h);
    // Drawing into a device context through the applied colour table.
    virtual void draw(HDC dc, const FCRect& area);
    virtual void draw(HDC dc);
    // (sx, sy) and the size w x h of this surface to (dx, dy); a width or
    // height of 0 stands for the surface's.
    virtual void draw(HDC dc, int dx, int dy, int w, int h, int sx, int sy);
    // Nothing when the window does not exist.
    virtual void draw(HWND window);
    virtual void setFromDib8(const FCDib& dib);
    // Repeats this surface over area of the target (all of it when null).
    virtual void tile(FCVSurface& target, const FCRect* area, bool takePalette);

    // Colour table. "Applying" makes the table the one that drawing the
    // surface uses; fadePalette changes only the applied table.
    virtual void copyColors(const RGBQUAD* table, int dst, int src, int count);
    virtual void setColors(const RGBQUAD* table, int start, int count);
    virtual void copyPalette(const FCVSurface& other);
    virtual void setPalette(const FCDib& dib);
    virtual void blendPalette(const RGBQUAD* from, const RGBQUAD* to, int step, int steps);
    virtual void fadePalette(const RGBQUAD* target, int step, int steps, bool apply);

    // The surface record: signature "FCVSurface", the 1064-byte header,
    // the pixels. read() leaves the file and the surface unchanged unless
    // the next record is a readable surface record.
    virtual void write(FCFile& file) const;
    virtual bool read(FCFile& file);
    // A scrambled copy saved as path + ".bmp"; the surface stays as it is.
    virtual void saveScrambledBmp(const char* path, int key) const;
    virtual void saveBmp(const char* path) const;
    // An 8-bit BMP file with the colour table.
    virtual void writeBmp(FCFile& file) const;

    // Onto the pictures of layers and into rectangle sets: the layer code
    // defines these (a layer's pixels are told that they changed).
    // stretchTo or stretchTo24 by the layer picture's kind.
    bool drawTo(UxLayerSurface& layer, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                int sh, int flags);
    void tile(UxLayerSurface& layer, const FCRect* area, bool takePalette);
    // The colour table of an 8-bit layer picture; nothing for others.
    void copyPalette(const UxLayerSurface& layer);
    // Each rectangle of the set to the same place.
    void draw(HDC dc, const FCRectSet& rects);

    // Geometry and memory.
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }
    BYTE* bits() { return bits_.get(); }
    const BYTE* bits() const { return bits_.get(); }
    // Row y counted from the top.
    BYTE* row(int y) { return bits_.get() + std::ptrdiff_t(stride_) * (height_ - 1 - y); }
    const BYTE* row(int y) const {
        return bits_.get() + std::ptrdiff_t(stride_) * (height_ - 1 - y);
    }
    const BITMAPINFO* header() const { return reinterpret_cast<const BITMAPINFO*>(&header_); }
    RGBQUAD* colors() { return header_.colors; }
    const RGBQUAD* colors() const { return header_.colors; }
    // The table in use for drawing (differs from colors() while faded).
    const RGBQUAD* appliedColors() const { return applied_; }

    // The device-context lock of GDI code: nests across threads.
    void acquireDC();
    void releaseDC();
    int dcLockCount() const { return dcLock_.count(); }
    // The device context on the pixels while acquireDC is held (the text
    // printed into the surface selects its font and colours there).
    HDC dc() const { return dcLock_.dc(); }

    // Alpha plane.
    // A plane of levels filled with fill; with a key (-1: the top-left index)
    // opaque pixels get levels from their transparent neighbours.
    void createAlpha(int key, bool useAlways, int fill);
    void releaseAlpha();
    FCVSurface* alpha() { return alpha_.get(); }
    const FCVSurface* alpha() const { return alpha_.get(); }
    // The alpha plane when it exists and is not disabled.
    const FCVSurface* enabledAlpha() const {
        return (surfaceFlags_ & kAlphaDisabled) ? nullptr : alpha_.get();
    }
    FCVSurface* enabledAlpha() { return (surfaceFlags_ & kAlphaDisabled) ? nullptr : alpha_.get(); }
    void enableAlpha(bool enable);
    DWORD alphaFlags() const { return alphaFlags_; }
    void setAlphaFlags(DWORD flags) { alphaFlags_ = flags; }
    // The area changed since it was last cleared; the layer code keeps it.
    const FCRect& dirtyRect() const { return dirtyRect_; }
    void setDirtyRect(const FCRect& area) { dirtyRect_ = area; }
    void clearDirtyRect() { dirtyRect_.setEmpty(); }

    // Plain copies within 8-bit surfaces leave the target's alpha plane
    // alone while this is set (the layer code draws alpha itself).
    void setKeepAlpha(bool keep) { keepAlpha_ = keep; }

    // Drawing.
    void fill(int index, const FCRect* area = nullptr);
    void fill(int index, int x, int y, int w, int h);
    void greyPalette(bool staticColours);
    void setColor(int index, int red, int green, int blue);
    // The index of the pixel (0 outside the surface).
    int pixel(int x, int y) const;
    // The colour key argument resolved: -1 becomes the top-left index.
    int resolveKey(int key) const;

    // Pixel operations.
    bool copyTo(FCVSurface& target, int dx, int dy, int sx, int sy, int w, int h,
                int key = kNoKey) const;
    bool copyTo24(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h,
                  int key = kNoKey);
    bool blendTo24(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h, int level);
    bool blendTo24(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h, int level,
                   int key);
    // The keyed level blend through masks of bytes (either may be null): mask
    // lies over this surface and limits each pixel's level d to
    // (d * (m + 1)) >> 8; screenMask lies over the target and blends the
    // result with the target as an alpha of bytes.
    bool blendTo24(FCVSurface24& target, const FCVSurface* mask, const FCVSurface* screenMask,
                   int dx, int dy, int sx, int sy, int w, int h, int level, int key);
    // This surface's alpha plane into the target's (levels become bytes
    // unless the plane holds bytes already).
    void copyAlphaTo(FCVSurface24& target);
    void levelsToBytes();
    void bytesToLevels();
    bool copyMirrored(int flags, FCVSurface& target, int dx, int dy, int sx, int sy, int w, int h);
    bool copyScaled(FCVSurface& target, int dx, int dy, int sx, int sy, int w, int h, int fx,
                    int fy);

private:
    void releaseImage();
    void allocate(int width, int height);
    // Pixels and colours, without the alpha plane.
    std::unique_ptr<FCVSurface> clone() const;
    void applyColors();
    void colourWords(std::uint32_t* words) const;
    void copyGreyFrom(const FCDib& dib);
    void drawDibRows(const FCDib& dib);
    void traceEdges(int key);
    void convertArea(int x, int y, int w, int h, BYTE (*convert)(BYTE));
    bool expandTo24(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h);
    bool stretchColorsTo24(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx, int sy,
                           int sw, int sh) const;
    bool stretchIndices(FCVSurface& target, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                        int sh) const;
    bool mapIndices(FCVSurface& target, const UxAxisMap& rows, const UxAxisMap& columns) const;
    bool blendLevels(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h, int level,
                     int key, const FCVSurface* plane, const FCVSurface* mask);
    void copyAlphaRows(FCVSurface& target, const UxBlitArea& area, int key) const;

    struct Header {
        BITMAPINFOHEADER info;
        RGBQUAD colors[256];
    } header_ = {};
    std::unique_ptr<BYTE[]> bits_;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    RGBQUAD applied_[256] = {};
    UxDcLock dcLock_;
    BYTE surfaceFlags_ = 0;
    std::unique_ptr<FCVSurface> alpha_;
    DWORD alphaFlags_ = 0;
    FCRect dirtyRect_;
    bool keepAlpha_ = false;
};
