#include "surface/image/UxImageReader.h"

#include "surface/image/FCSusiePlugIn.h"
#include "surface/image/UxImageFile.h"

#include <memory>
#include <mutex>

namespace {

std::mutex plugInLock;
std::unique_ptr<FCSusiePlugIn> plugIns;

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
    file.loadInto(target, &search);
    return true;
}

// Surfaces load through this reader from the start of the process.
struct Installation {
    UxImageReader reader;
    Installation() { FCSurfaceReader::install(&reader); }
    ~Installation() { FCSurfaceReader::remove(&reader); }
} installation;

} // namespace

bool UxImageReader::read(const char* path, FCVSurface& target, int, int) {
    return readFile(path, target);
}

bool UxImageReader::read(const char* path, FCVSurface24& target, int, int) {
    return readFile(path, target);
}

void UxImageReader::setPlugInFolder(const char* folder) {
    std::lock_guard guard(plugInLock);
    plugIns = std::make_unique<FCSusiePlugIn>(folder);
}
