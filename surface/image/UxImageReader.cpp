/*
 * Registers one reader object with the surface reader during static initialisation and removes it
 * at exit. Each load reads the whole file, or the rest of an open file, into a UxImageFile and
 * decodes it into the target surface. The plug-in set is shared: it is created lazily and replaced
 * under one mutex, and each load works on its own copy.
 */
#include "surface/image/UxImageReader.h"

#include "foundation/FCFile.h"
#include "platform/files/FileSystemTypes.h"
#include "surface/image/FCSusiePlugIn.h"
#include "surface/image/UxFileBytes.h"
#include "surface/image/UxImageFile.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

std::mutex plugInLock;
std::unique_ptr<FCSusiePlugIn> plugIns;

// Copies the set under the lock, so a concurrent setPlugInFolder cannot change it in the middle of
// a load; the first call creates the default set.
FCSusiePlugIn snapshotPlugIns() {
    std::lock_guard guard(plugInLock);
    if (!plugIns)
        plugIns = std::make_unique<FCSusiePlugIn>();
    return *plugIns;
}

template <class Surface> bool readFile(const char* path, Surface& target) {
    UxImageFile file;
    if (!file.read(path))
        return false;
    FCSusiePlugIn search = snapshotPlugIns();
    // Returns true once the file was read, even when loadInto fell back to a placeholder or the
    // empty-image picture.
    file.loadInto(target, &search);
    return true;
}

// The picture from the file's position to its end; the position stays.
bool readFromPosition(FCFile& file, FCVSurface24& target) {
    // Seeking zero from the current position reports that position, which is restored after the
    // read.
    DWORD position = file.seek(FILE_CURRENT, 0);
    std::vector<BYTE> bytes = UxFileBytes::read(file, -1);
    file.seek(FILE_BEGIN, LONG(position));
    if (bytes.empty())
        return false;
    UxImageFile image;
    image.assign(bytes.data(), bytes.size(), file.name().text());
    FCSusiePlugIn search = snapshotPlugIns();
    image.loadInto(target, &search);
    return true;
}

// Surfaces load through this reader from the start of the process.
struct Installation {
    UxImageReader reader;
    Installation() { FCSurfaceReader::install(&reader); }
    ~Installation() { FCSurfaceReader::remove(&reader); }
} installation;

} // namespace

// Mode and flags are ignored by all three readers.
bool UxImageReader::read(const char* path, FCVSurface& target, int, int) {
    return readFile(path, target);
}

bool UxImageReader::read(const char* path, FCVSurface24& target, int, int) {
    return readFile(path, target);
}

bool UxImageReader::read(FCFile& file, FCVSurface24& target, int, int) {
    return readFromPosition(file, target);
}

void UxImageReader::setPlugInFolder(const char* folder) {
    std::lock_guard guard(plugInLock);
    plugIns = std::make_unique<FCSusiePlugIn>(folder);
}
