/*
 * Decodes PNGs from memory with libpng and writes RGBA pictures to disk. Reads go through a
 * bounds-checked callback, and errors go through a longjmp back to decode or writeRgba. After the
 * header, decode picks one of three paths. Palette or grey pictures without transparency are read
 * as 8-bit indices straight into the bitmap. Colour pictures bound for an 8-bit surface are turned
 * grey. All others are expanded to four bytes a pixel. The last two paths read into a staging
 * buffer and split its final byte off into an alpha bitmap.
 */
#include "surface/image/UxPngReader.h"

#include "surface/FCDib.h"
#include "surface/image/UxDibBuilder.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct MemorySource {
    const BYTE* data;
    std::size_t size;
    std::size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    // Asking for more than remains takes libpng's error path back to decode; pos never passes
    // size, so the subtraction cannot wrap.
    if (length > source->size - source->pos)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->pos, length);
    source->pos += length;
}

// libpng's own handlers print to standard error; failures come back as a
// longjmp to the reader, which gives no image.
void failQuietly(png_structp png, png_const_charp) {
    // Must not return to libpng, so it jumps to the setjmp in decode or writeRgba.
    png_longjmp(png, 1);
}
void warnQuietly(png_structp, png_const_charp) {}

// The buffers the helpers fill live in decode's frame, so they are still freed normally when a
// longjmp abandons the helpers.
struct Decoding {
    std::vector<BYTE> rgba;
    std::vector<png_bytep> rows;
};

// Index i maps to grey level i; bitmaps of grey levels or alpha bytes use this as their colour
// table.
void greyRamp(RGBQUAD table[256]) {
    for (int i = 0; i < 256; ++i)
        table[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
}

// Reads the picture into 8-bit indices (palette or grey) in the bitmap.
void readIndexed(png_structp png, png_infop info, int colourType, FCDib& colour, Decoding& work,
                 int width, int height) {
    RGBQUAD table[256];
    greyRamp(table);
    // Grey pictures keep all 256 ramp entries; a palette replaces the first count entries and
    // leaves the ramp in the rest.
    int count = 256;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        png_get_PLTE(png, info, &palette, &count);
        for (int i = 0; i < count; ++i)
            table[i] = {palette[i].blue, palette[i].green, palette[i].red, 0};
        // Palette pictures of 1, 2 or 4 bits are unpacked to one index a byte; grey ones are
        // scaled up to 8-bit levels.
        png_set_packing(png);
    } else {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    png_read_update_info(png, info);
    // After the transforms a row must take exactly one byte a pixel; any other layout ends in the
    // error path.
    if (png_get_rowbytes(png, info) != png_size_t(width) ||
        !UxDibBuilder::create(colour, width, height, 8, BI_RGB, table, count))
        png_error(png, "layout");
    work.rows.resize(height);
    for (int y = 0; y < height; ++y)
        work.rows[y] = colour.row(y);
    // Reads the image straight into the bitmap's rows.
    png_read_image(png, work.rows.data());
}

// Reads the transformed rows, `channels` bytes a pixel, into a colour
// bitmap of the other bytes and, when the picture has alpha, an alpha
// bitmap of the last one.
void readSplittingAlpha(png_structp png, png_infop info, int channels, bool hasAlpha, FCDib& colour,
                        FCDib* alpha, Decoding& work, int width, int height) {
    // With 4 channels there are three colour bytes and an alpha byte; with 2, one grey byte and an
    // alpha byte.
    const int colourBytes = channels - 1;
    png_read_update_info(png, info);
    // The row-size check guards the copy loop below, which assumes channels bytes a pixel.
    if (png_get_rowbytes(png, info) != png_size_t(width) * channels ||
        !UxDibBuilder::create(colour, width, height, colourBytes * 8, BI_RGB, nullptr, 0))
        png_error(png, "layout");
    // A 100 by 50 picture with 4 channels needs 20,000 bytes here.
    work.rgba.resize(std::size_t(width) * channels * height);
    work.rows.resize(height);
    for (int y = 0; y < height; ++y)
        work.rows[y] = work.rgba.data() + std::size_t(width) * channels * y;
    png_read_image(png, work.rows.data());
    // When the picture has no alpha, or the caller passed no alpha bitmap, the trailing byte is
    // the filler and is dropped.
    bool withAlpha =
        alpha && hasAlpha && UxDibBuilder::create(*alpha, width, height, 8, BI_RGB, nullptr, 0);
    if (withAlpha)
        greyRamp(alpha->colors());
    for (int y = 0; y < height; ++y) {
        const BYTE* source = work.rows[y];
        BYTE* target = colour.row(y);
        BYTE* opacity = withAlpha ? alpha->row(y) : nullptr;
        for (int x = 0; x < width; ++x, source += channels, target += colourBytes) {
            std::memcpy(target, source, colourBytes);
            if (opacity)
                opacity[x] = source[colourBytes];
        }
    }
}

// Reads the picture as blue, green, red, alpha and splits off the alpha.
void readTrueColour(png_structp png, png_infop info, bool hasAlpha, FCDib& colour, FCDib* alpha,
                    Decoding& work, int width, int height) {
    // Palette and transparency entries become colour and alpha, grey becomes colour, and the
    // channel order becomes blue, green, red.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // An opaque 0xFF byte is added after pictures without alpha, so every pixel takes four bytes.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    readSplittingAlpha(png, info, 4, hasAlpha, colour, alpha, work, width, height);
}

// Reads a colour picture for an 8-bit target: libpng makes it grey with
// the weights 0.21268 red, 0.71510 green (and the rest blue) into a bitmap
// of grey levels, and splits off the alpha.
void readGrey(png_structp png, png_infop info, bool hasAlpha, FCDib& colour, FCDib* alpha,
              Decoding& work, int width, int height) {
    png_set_expand(png);
    // Weights are in hundred-thousandths, so blue gets the remaining 7,222; error action 1
    // converts colour pixels without reporting them.
    png_set_rgb_to_gray_fixed(png, 1, 21268, 71510);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    readSplittingAlpha(png, info, 2, hasAlpha, colour, alpha, work, width, height);
    // The grey bitmap was created without a colour table, so the ramp is set after the read.
    greyRamp(colour.colors());
}

} // namespace

bool UxPngReader::decode(const void* data, std::size_t size, FCDib& colour, FCDib* alpha,
                         bool greyTarget) {
    colour.release();
    if (alpha)
        alpha->release();
    // Rejected before any libpng struct exists, so nothing needs freeing.
    if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return false;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, warnQuietly);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemorySource source{static_cast<const BYTE*>(data), size, 0};
    Decoding work;
    // Every png_error after this point lands here, which releases both structs and any partly made
    // bitmaps.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        colour.release();
        if (alpha)
            alpha->release();
        return false;
    }
    png_set_read_fn(png, &source, readFromMemory);
    // libpng itself refuses pictures wider or taller than the bitmap builder allows.
    png_set_user_limits(png, UxDibBuilder::maxSide, UxDibBuilder::maxSide);
    png_read_info(png, info);
    int width = int(png_get_image_width(png, info));
    int height = int(png_get_image_height(png, info));
    int colourType = png_get_color_type(png, info);
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS);
    // Checked at 32 bits a pixel, the widest layout the staging buffer uses.
    if (!UxDibBuilder::validSize(width, height, 32))
        png_error(png, "size");
    // 16-bit samples are cut to 8 and interlaced passes are merged, so every path sees 8-bit
    // samples in final row order.
    png_set_strip_16(png);
    png_set_interlace_handling(png);
    // A transparency chunk sends palette and grey pictures to the full-colour path, where it
    // becomes an alpha plane.
    bool indexed = (colourType == PNG_COLOR_TYPE_PALETTE || colourType == PNG_COLOR_TYPE_GRAY) &&
                   !transparency;
    bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) || transparency;
    bool colourPixels = colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGB_ALPHA;
    // Grey with alpha (colour type 4) is not colour, so even for a grey target it takes the
    // full-colour path.
    if (indexed)
        readIndexed(png, info, colourType, colour, work, width, height);
    else if (greyTarget && colourPixels)
        readGrey(png, info, hasAlpha, colour, alpha, work, width, height);
    else
        readTrueColour(png, info, hasAlpha, colour, alpha, work, width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool UxPngReader::writeRgba(const char* path, int width, int height, const unsigned char* rgba) {
    // Writes to a sibling .tmp file and renames it over path only after a successful close, so
    // path never holds a partial picture; any failure removes the temporary file.
    std::string temporary = std::string(path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, warnQuietly);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Created before setjmp, so this frame owns its storage when an error jumps back.
    std::vector<png_const_bytep> rows(height);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::remove(temporary.c_str());
        return false;
    }
    png_init_io(png, file);
    // Eight bits a channel, RGBA, not interlaced, matching the input's 4 bytes a pixel.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        rows[y] = rgba + std::size_t(width) * 4 * y;
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    bool written = std::fclose(file) == 0;
    if (!written || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
