/*
 * Reads and writes surface records through FCFile, and frames BMP files. read() checks the stored
 * header before sizing anything, then reads the header and pixels as one block from the header's
 * start and hands it to FCDib::setPacked. Any failure seeks back to where the record began.
 */
#include "surface/UxSurfaceRecord.h"

#include "foundation/FCFile.h"
#include "foundation/FCSignature.h"
#include "surface/FCDib.h"

#include <cstdlib>
#include <vector>

namespace {
// Pictures beyond this many pixel bytes are not records that we wrote.
constexpr std::size_t kLargestPixels = 0x40000000;
} // namespace

void UxSurfaceRecord::write(FCFile& file, const char* signature, const void* header,
                            DWORD headerSize, const void* pixels, DWORD pixelSize) {
    if (!file.isOpen()) {
        return;
    }
    FCSignature(signature).write(file);
    file.write(header, headerSize);
    file.write(pixels, pixelSize);
}

bool UxSurfaceRecord::read(FCFile& file, const char* signature, DWORD headerSize, int bitCount,
                           FCDib& dib) {
    if (!file.isOpen()) {
        return false;
    }
    // The position is noted so that every failure below can return the file to it.
    DWORD start = file.seek(1, 0);
    if (!FCSignature(signature).check(file)) {
        return false;
    }
    DWORD headerStart = file.seek(1, 0);
    BITMAPINFOHEADER header;
    // Width and height are bounded by 0x7FFF before rowsSizeOf uses them. The pixel size is then
    // capped by kLargestPixels before it sizes the block.
    bool valid = file.read(&header, sizeof header) == sizeof header &&
                 header.biBitCount == bitCount && header.biWidth > 0 && header.biHeight != 0 &&
                 std::abs(header.biHeight) <= 0x7FFF && header.biWidth <= 0x7FFF;
    std::size_t pixels = valid ? FCDib::rowsSizeOf(header) : 0;
    std::vector<BYTE> block;
    if (valid && pixels <= kLargestPixels) {
        block.resize(headerSize + pixels);
        // The block begins again at the header, so the header just read is read once more as its
        // first bytes.
        file.seek(0, LONG(headerStart));
        valid = file.read(block.data(), DWORD(block.size())) == block.size();
        // The layout is fixed by the record, whatever its header states.
        auto* stored = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
        stored->biSizeImage = 0;
        stored->biClrUsed = 0;
        stored->biCompression = BI_RGB;
    }
    if (!valid || block.empty() || !dib.setPacked(block.data(), block.size())) {
        file.seek(0, LONG(start));
        return false;
    }
    return true;
}

void UxSurfaceRecord::writeFileHeader(FCFile& file, DWORD fileSize, DWORD pixelOffset) {
    // 0x4D42 is the BMP type field, B then M in little-endian order. Both reserved words are 0.
    BITMAPFILEHEADER header = {0x4D42, fileSize, 0, 0, pixelOffset};
    file.write(&header, sizeof header);
}

void UxSurfaceRecord::saveBmp(const char* path, const std::function<void(FCFile&)>& writeBmp) {
    FCString name(path);
    name.append(".bmp");
    FCFile file;
    // CREATE_ALWAYS replaces any existing file of that name.
    file.open(name, CREATE_ALWAYS, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL, false);
    writeBmp(file);
    file.close();
}
