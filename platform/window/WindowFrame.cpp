/*
 * Keeps a top-level window's pixels behind a recursive lock, together with a damage region and a
 * set of inverted overlay rectangles. Drawing goes through write, which takes the overlays off for
 * the outermost call, puts them back after, and records the given areas as damage. read and
 * snapshot see the pixels with the overlays on. stage hands the damaged pixels to a StagedFrame
 * and clears the damage, so each change is staged once. resize and setOverlay also take the
 * overlays off and put them back around their change, and they add damage. FrameImage writes a
 * copy as a 32-bit BMP or an RGB PNG.
 */
#include "platform/window/WindowFrame.h"

#include "platform/files/AtomicFile.h"
#include "platform/system/LockCheck.h"

#include <png.h>

#include <algorithm>

namespace platform {

// Negative sizes become 0, so the pixel count never wraps. The whole frame starts damaged, so the
// first stage copies every pixel.
WindowFrame::WindowFrame(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * height_) {
    damage_.add(RECT{0, 0, width_, height_});
}

void WindowFrame::resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::lock_guard guard(lock_);
    CountedLock counted;
    if (width == width_ && height == height_) {
        return;
    }
    // The overlays come off at the old size and go back at the new one. The kept pixels are
    // therefore the real ones under the overlays, and an overlay past the new edge is clipped.
    invertOverlays();
    // New pixels are value-initialised to 0, which is black. Rows are copied up to the smaller
    // width and height: going from 100x50 to 80x60 copies 50 rows of 80 pixels each.
    std::vector<std::uint32_t> resized(std::size_t(width) * height);
    const int keptWidth = std::min(width, width_);
    for (int y = 0; y < std::min(height, height_); ++y) {
        std::copy_n(&pixels_[std::size_t(y) * width_], keptWidth, &resized[std::size_t(y) * width]);
    }
    pixels_.swap(resized);
    width_ = width;
    height_ = height;
    invertOverlays();
    damage_ = Region(RECT{0, 0, width_, height_});
}

void WindowFrame::write(const std::vector<RECT>& areas,
                        const std::function<void(std::uint32_t*, int, int)>& fn) {
    std::lock_guard guard(lock_);
    CountedLock counted;
    // A nested write (drawing code that draws again) already has the
    // overlays off; only the outermost takes them off and puts them back.
    const bool outermost = writeDepth_++ == 0;
    if (outermost) {
        invertOverlays();
    }
    // Puts the overlays back and lowers the depth when fn returns or throws. An exception
    // therefore leaves neither the overlays off nor the depth raised.
    struct DepthGuard {
        WindowFrame& frame;
        bool outermost;
        ~DepthGuard() {
            if (outermost) {
                frame.invertOverlays();
            }
            --frame.writeDepth_;
        }
    } depthGuard{*this, outermost};
    fn(pixels_.data(), width_, height_);
    const RECT whole{0, 0, width_, height_};
    // Damage is clipped to the frame, so stage never copies outside the pixels. An area of
    // (-10,0)-(20,5) in a 100x100 frame adds (0,0)-(20,5).
    for (const RECT& area : areas) {
        damage_.add(intersectRects(area, whole));
    }
}

void WindowFrame::read(const std::function<void(const std::uint32_t*, int, int)>& fn) {
    std::lock_guard guard(lock_);
    CountedLock counted;
    fn(pixels_.data(), width_, height_);
}

FrameImage WindowFrame::snapshot() {
    std::lock_guard guard(lock_);
    // Copies the pixels as readers see them, with the overlays included.
    return FrameImage{width_, height_, pixels_};
}

bool WindowFrame::stage(StagedFrame& staged) {
    std::lock_guard guard(lock_);
    CountedLock counted;
    // A staged copy of another size is rebuilt from zeros and the whole frame is marked damaged,
    // so every pixel of it is refilled below.
    if (staged.width != width_ || staged.height != height_) {
        staged.width = width_;
        staged.height = height_;
        staged.pixels.assign(pixels_.size(), 0);
        damage_ = Region(RECT{0, 0, width_, height_});
    }
    staged.damage = damage_.rects();
    // The damage is taken, not shared: a later write adds to an empty region, and the next stage
    // copies only that.
    damage_.clear();
    for (const RECT& r : staged.damage) {
        for (int y = r.top; y < r.bottom; ++y) {
            const std::size_t row = std::size_t(y) * width_;
            // Each damaged row is copied at the same offset, since the staged copy and the frame
            // have the same size here.
            std::copy(&pixels_[row + r.left], &pixels_[row + r.right],
                      &staged.pixels[row + r.left]);
        }
    }
    return !staged.damage.empty();
}

void WindowFrame::setOverlay(std::uint64_t owner, const RECT* rect) {
    std::lock_guard guard(lock_);
    CountedLock counted;
    const RECT whole{0, 0, width_, height_};
    // With the overlays off, both the old and the new rectangle are damaged, because the pixels
    // there change when the overlay moves or goes.
    invertOverlays();
    if (const auto old = overlays_.find(owner); old != overlays_.end()) {
        damage_.add(intersectRects(old->second, whole));
    }
    if (rect) {
        overlays_[owner] = *rect;
        damage_.add(intersectRects(*rect, whole));
    } else {
        overlays_.erase(owner);
    }
    invertOverlays();
}

// Inverting twice gives the pixels back, so overlays are taken off and put
// on again by the same call, in any order.
void WindowFrame::invertOverlays() {
    for (const auto& [owner, rect] : overlays_) {
        const int right = std::min<int>(rect.right, width_);
        const int bottom = std::min<int>(rect.bottom, height_);
        for (int y = std::max<int>(rect.top, 0); y < bottom; ++y) {
            for (int x = std::max<int>(rect.left, 0); x < right; ++x) {
                // XOR with 0x00FFFFFF inverts the three colour bytes and keeps the unused top
                // byte: 0x00102030 becomes 0x00EFDFCF.
                pixels_[std::size_t(y) * width_ + x] ^= 0x00FFFFFF;
            }
        }
    }
}

namespace {

// Appends the low bytes of value, lowest first: 0x1234 with 2 gives 0x34, then 0x12.
void putLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

} // namespace

bool FrameImage::saveBmp(const std::string& path) const {
    // Each pixel takes four bytes in the frame's blue, green, red, unused order, so pixel values
    // are written unchanged.
    const std::uint32_t imageSize = std::uint32_t(width) * height * 4;
    std::vector<unsigned char> file;
    file.push_back('B');
    file.push_back('M');
    // The 14-byte file header and the 40-byte info header come before the pixels, so the pixel
    // data starts at offset 54.
    putLittleEndian(file, 14 + 40 + imageSize, 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, 14 + 40, 4);
    putLittleEndian(file, 40, 4);
    putLittleEndian(file, std::uint32_t(width), 4);
    putLittleEndian(file, std::uint32_t(height), 4);
    putLittleEndian(file, 1, 2);
    putLittleEndian(file, 32, 2);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, imageSize, 4);
    putLittleEndian(file, 2835, 4);
    putLittleEndian(file, 2835, 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, 0, 4);
    // A positive height makes the rows bottom-up, so the last frame row is written first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            putLittleEndian(file, pixel(x, y), 4);
        }
    }
    return replaceWholeFile(
        path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

bool FrameImage::savePng(const std::string& path) const {
    std::string encoded;
    // Encodes into memory first, so the file is replaced only when the whole image has been
    // encoded.
    const bool written = [&] {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        if (!info) {
            png_destroy_write_struct(&png, nullptr);
            return false;
        }
        std::vector<png_byte> row(std::size_t(width) * 3);
        // libpng jumps back here on an error; the write is then given up and its structures freed.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_set_write_fn(
            png, &encoded,
            [](png_structp png, png_bytep data, png_size_t size) {
                static_cast<std::string*>(png_get_io_ptr(png))
                    ->append(reinterpret_cast<const char*>(data), size);
            },
            nullptr);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t value = pixel(x, y);
                // The frame value holds red, green and blue in bits 16-23, 8-15 and 0-7. Each row
                // is turned into the three bytes per pixel of an RGB PNG row.
                row[std::size_t(x) * 3] = png_byte(value >> 16);
                row[std::size_t(x) * 3 + 1] = png_byte(value >> 8);
                row[std::size_t(x) * 3 + 2] = png_byte(value);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return true;
    }();
    return written && replaceWholeFile(path, encoded);
}

} // namespace platform
