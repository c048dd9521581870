/*
 * Decodes a JPEG held in memory into a 24-bit bitmap with libjpeg. Its fatal-error exit is
 * replaced by a longjmp back to decode, so bad data ends in false and an empty bitmap. Pictures of
 * invalid size, and pictures in CMYK or YCCK, are refused through the same path.
 */
#include "surface/image/UxJpegReader.h"

#include "surface/FCDib.h"
#include "surface/image/UxDibBuilder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// The standard manager comes first so that libjpeg's err pointer can be cast back to the whole
// struct.
struct ErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf back;
};

// The standard manager's error_exit ends the process; this one returns to
// the reader, which then gives no image.
void returnToReader(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->back, 1);
}

void stayQuiet(j_common_ptr, int) {}

} // namespace

bool UxJpegReader::decode(const void* data, std::size_t size, FCDib& dib) {
    dib.release();
    if (!data || size < 4)
        return false;
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = returnToReader;
    errors.standard.emit_message = stayQuiet;
    // Reached a second time through longjmp: the decompressor is destroyed and any partly filled
    // bitmap is dropped.
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        dib.release();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!UxDibBuilder::validSize(int(info.image_width), int(info.image_height), 24) ||
        info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        returnToReader(reinterpret_cast<j_common_ptr>(&info));
    // Asks for blue, green, red order, the byte order of the bitmap's 24-bit rows.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 ||
        !UxDibBuilder::create(dib, int(info.output_width), int(info.output_height), 24, BI_RGB,
                              nullptr, 0))
        returnToReader(reinterpret_cast<j_common_ptr>(&info));
    // Reads one scanline at a time straight into the bitmap row of the same index, with no staging
    // buffer.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = dib.row(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
