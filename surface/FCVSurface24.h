// An off-screen picture of 32 bits per pixel (blue, green, red, and a fourth
// byte written as 0), stored bottom-up, optionally carrying an alpha plane:
// an 8-bit FCVSurface of the same size whose bytes are opacities 0-255.
//
// Pixel operations are members of the source surface and take the target
// first, then the target position, the source position and the size. They
// clip to both surfaces and return whether anything was drawn. Opacity
// arguments are levels 0-16 (16 opaque), clamped.
#pragma once

#include "platform/WinTypes.h"
#include "surface/UxDcLock.h"

#include <cstdint>
#include <memory>
#include <vector>

class FCDib;
class FCFile;
class FCRect;
class FCRectSet;
class FCVSurface;
class UxLayerSurface;
struct UxBlitArea;

class FCVSurface24 {
public:
    static constexpr DWORD kAlphaInvalid = 0x2; // alpha flags

    // With create, a 16 x 16 picture.
    explicit FCVSurface24(bool create = true);
    FCVSurface24(int width, int height);
    FCVSurface24(const FCVSurface24&) = delete;
    FCVSurface24& operator=(const FCVSurface24&) = delete;
    virtual ~FCVSurface24();

    virtual void setFromDib(const FCDib& dib, int mode = 0);
    virtual void load(const char* path, int mode = 0, int flags = 0);
    virtual void create(int width, int height);
    // Loads the picture that starts at the open file's position (an image
    // inside a larger data file); the position stays where it was.
    virtual void load(FCFile& file, int mode = 0, int flags = 0);
    virtual void loadFile(const char* path, int mode = 0, int flags = 0);
    // Draws (sx, sy, sw, sh) into (dx, dy, dw, dh) of the target: flag 1 the
    // colours (nearest neighbour when the sizes differ), flag 2 the alpha
    // plane.
    virtual bool stretchTo24(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx, int sy,
                             int sw, int sh, int flags);
    // Onto an 8-bit target, each colour mapped to the nearest entry of the
    // target's table; flag 2 also copies the alpha plane (as bytes).
    virtual bool stretchTo(FCVSurface& target, int dx, int dy, int dw, int dh, int sx, int sy,
                           int sw, int sh, int flags);
    virtual bool stretchTo24(FCVSurface24& target, int dx, int dy, int w, int h);
    // Colours only; negative sizes stand for the whole surface.
    virtual bool reduceTo(FCVSurface& target, int dx, int dy, int dw, int dh, int sx, int sy,
                          int sw, int sh);
    virtual bool reduceTo(FCVSurface& target, int dx, int dy, int w, int h);
    // Drawing into a device context.
    virtual void draw(HDC dc, const FCRect& area);
    virtual void draw(HDC dc);
    // (sx, sy) and the size w x h of this surface to (dx, dy).
    virtual void draw(HDC dc, int dx, int dy, int w, int h, int sx, int sy);
    // Nothing when the window does not exist.
    virtual void draw(HWND window);
    // The whole surface from (0, 0) of a device context, or of the client
    // area of a window when fromWindow is set; what lies outside reads as
    // black.
    virtual void grab(HANDLE dcOrWindow, bool fromWindow);
    virtual void setFromDib24(const FCDib& dib);
    // Repeats this surface over area of the target (all of it when null).
    virtual void tile(FCVSurface24& target, const FCRect* area);
    // The surface record: signature "FCVSurface24", the 40-byte header, the
    // pixels. read() leaves the file and the surface unchanged unless the
    // next record is a readable surface record.
    virtual void write(FCFile& file) const;
    virtual bool read(FCFile& file);
    // A scrambled copy saved as path + ".bmp"; the surface stays as it is.
    virtual void saveScrambledBmp(const char* path, int key) const;
    virtual void saveBmp(const char* path) const;
    // A 24-bit BMP file.
    virtual void writeBmp(FCFile& file) const;

    // Onto the pictures of layers and into rectangle sets: the layer code
    // defines these (a layer's pixels are told that they changed).
    void tile(UxLayerSurface& layer, const FCRect* area);
    // Each rectangle of the set to the same place.
    void draw(HDC dc, const FCRectSet& rects);

    // Geometry and memory.
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }
    BYTE* bits() { return bits_.get(); }
    const BYTE* bits() const { return bits_.get(); }
    BYTE* row(int y) { return bits_.get() + std::ptrdiff_t(stride()) * (height_ - 1 - y); }
    const BYTE* row(int y) const {
        return bits_.get() + std::ptrdiff_t(stride()) * (height_ - 1 - y);
    }
    const BITMAPINFOHEADER& header() const { return header_; }

    void acquireDC();
    void releaseDC();
    int dcLockCount() const { return dcLock_.count(); }
    // The device context on the pixels while acquireDC is held (the text
    // printed into the surface selects its font and colours there).
    HDC dc() const { return dcLock_.dc(); }

    // Alpha plane.
    void createAlpha(int fill = 255);
    void releaseAlpha();
    FCVSurface* alpha() { return alpha_.get(); }
    const FCVSurface* alpha() const { return alpha_.get(); }
    // The alpha plane when it exists and is marked valid.
    const FCVSurface* validAlpha() const {
        return (alphaFlags_ & kAlphaInvalid) ? nullptr : alpha_.get();
    }
    FCVSurface* validAlpha() { return (alphaFlags_ & kAlphaInvalid) ? nullptr : alpha_.get(); }
    DWORD alphaFlags() const { return alphaFlags_; }
    void setAlphaFlags(DWORD flags) { alphaFlags_ = flags; }

    // Drawing; colours are COLORREF values (red in the low byte).
    void fill(COLORREF colour, const FCRect* area = nullptr);
    void fill(COLORREF colour, int x, int y, int w, int h);
    COLORREF pixel(int x, int y) const;
    void setPixel(int x, int y, COLORREF colour);

    // Pixel operations.
    bool copyTo(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h,
                bool withAlpha = false);
    bool blendTo(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h, int level);
    bool blendTo(FCVSurface24& target, const FCVSurface* mask, int dx, int dy, int sx, int sy,
                 int w, int h, int level);
    // As above, and then through a mask of bytes over the target (a group's
    // mask): the result is blended with the target with it as the alpha.
    bool blendTo(FCVSurface24& target, const FCVSurface* mask, const FCVSurface* screenMask, int dx,
                 int dy, int sx, int sy, int w, int h, int level);
    // As blendTo, leaving the target where the source has the colour key.
    bool blendKeyedTo(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h, int level,
                      COLORREF key);
    void flip(int flags, int x = 0, int y = 0, int w = 0, int h = 0);
    void tint(int red, int green, int blue);
    void threshold(int flag, COLORREF colourIfZero, COLORREF colourIfNotZero);
    void effect(int type, int a, int b, int c, int d, int e);
    // Smooth scalers of the presentation: bilinear (24.8 fixed point) and
    // Lanczos-3 (falls back to bilinear when a size exceeds 8100).
    bool scaleBilinear(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                       int sh);
    bool scaleLanczos(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                      int sh);

private:
    void releaseImage();
    bool stretchPixels(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                       int sh) const;
    template <class Step>
    bool eachRow(FCVSurface24& target, UxBlitArea area, int sourceWidth, int sourceHeight,
                 Step step);
    bool blendAlphaRows(FCVSurface24& target, const UxBlitArea& area, int opacity,
                        const FCVSurface* mask);
    bool scaleWith(FCVSurface24& target, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                   int sh, bool lanczos);

    BITMAPINFOHEADER header_ = {};
    std::unique_ptr<BYTE[]> bits_;
    int width_ = 0;
    int height_ = 0;
    UxDcLock dcLock_;
    std::vector<BYTE> scratch_;
    std::unique_ptr<FCVSurface> alpha_;
    DWORD alphaFlags_ = 0;
};
