/*
 * Holds the installed readers in one process-wide list behind a mutex, and each read tries them
 * starting from the most recently installed.
 */
#include "surface/FCSurfaceReader.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Function-local statics are built on first use, so readers may install themselves during the
// static initialisation of other files.
std::mutex& registryLock() {
    static std::mutex lock;
    return lock;
}

std::vector<FCSurfaceReader*>& registry() {
    static std::vector<FCSurfaceReader*> readers;
    return readers;
}

template <class Source, class Surface>
bool readWithAny(Source& source, Surface& target, int mode, int flags) {
    // The list is copied under the lock and walked unlocked, so a reader can install or remove
    // readers while it is reading without deadlocking on the mutex or disturbing the walk.
    std::vector<FCSurfaceReader*> readers;
    {
        std::lock_guard guard(registryLock());
        readers = registry();
    }
    for (auto it = readers.rbegin(); it != readers.rend(); ++it) {
        if ((*it)->read(source, target, mode, flags)) {
            return true;
        }
    }
    return false;
}

} // namespace

FCSurfaceReader::~FCSurfaceReader() = default;

bool FCSurfaceReader::read(FCFile&, FCVSurface24&, int, int) {
    return false;
}

void FCSurfaceReader::install(FCSurfaceReader* reader) {
    std::lock_guard guard(registryLock());
    registry().push_back(reader);
}

void FCSurfaceReader::remove(FCSurfaceReader* reader) {
    std::lock_guard guard(registryLock());
    auto& readers = registry();
    // Removes every entry of that pointer, since install accepts duplicates.
    readers.erase(std::remove(readers.begin(), readers.end(), reader), readers.end());
}

bool FCSurfaceReader::readAny(const char* path, FCVSurface& target, int mode, int flags) {
    return path && readWithAny(path, target, mode, flags);
}

bool FCSurfaceReader::readAny(const char* path, FCVSurface24& target, int mode, int flags) {
    return path && readWithAny(path, target, mode, flags);
}

bool FCSurfaceReader::readAny(FCFile& file, FCVSurface24& target, int mode, int flags) {
    return readWithAny(file, target, mode, flags);
}
