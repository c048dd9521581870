/*
 * Reads from the file's current position into a vector, sized by what remains before the end and
 * trimmed to the count read returns.
 */
#include "surface/image/UxFileBytes.h"

#include "foundation/FCFile.h"
#include "platform/files/FileSystemTypes.h"

#include <algorithm>

std::vector<BYTE> UxFileBytes::read(FCFile& file, int size) {
    DWORD position = file.seek(FILE_CURRENT, 0);
    DWORD end = file.size(nullptr);
    DWORD remaining = end > position ? end - position : 0;
    std::vector<BYTE> bytes(size < 0 ? remaining : std::min(remaining, DWORD(size)));
    bytes.resize(file.read(bytes.data(), DWORD(bytes.size())));
    return bytes;
}
