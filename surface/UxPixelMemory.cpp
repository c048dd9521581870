/*
 * Zero-filled pixel buffers. Sizes beyond 0x7FFFFFFF bytes and failed allocations throw with the
 * caller's place, and a size of 0 yields null.
 */
#include "surface/UxPixelMemory.h"

#include "foundation/Diagnostic.h"

#include <new>

std::unique_ptr<BYTE[]> UxPixelMemory::allocate(std::size_t bytes, const char* place) {
    if (bytes > 0x7FFFFFFF) {
        throw NotEnoughMemoryException(place);
    }
    if (bytes == 0) {
        return nullptr;
    }
    std::unique_ptr<BYTE[]> memory(new (std::nothrow) BYTE[bytes]());
    if (!memory) {
        throw NotEnoughMemoryException(place);
    }
    return memory;
}
