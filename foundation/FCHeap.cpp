/*
 * Wraps std::malloc, realloc and free and puts a hidden size header in front of each buffer. The
 * header lets size report the requested length and lets mrealloc zero just the added bytes;
 * failures throw or return null as the flags say.
 */
#include "foundation/FCHeap.h"

#include "foundation/Diagnostic.h"

#include <cstdlib>
#include <cstring>

namespace {

// Each buffer is preceded by a header holding its size, so that growing a
// buffer with HEAP_ZERO_MEMORY clears exactly the bytes added.
struct alignas(16) Header {
    // alignas(16) pads the header to 16 bytes, so header + 1 keeps any alignment up to 16 that
    // malloc gave the block.
    size_t size;
};

Header* headerOf(const void* pointer) {
    return static_cast<Header*>(const_cast<void*>(pointer)) - 1;
}

void* failed(DWORD flags, const char* place) {
    if (flags & HEAP_GENERATE_EXCEPTIONS) {
        throw NotEnoughMemoryException(place);
    }
    return nullptr;
}

bool tooLarge(size_t size) {
    // Bounds size so that adding the header cannot wrap around.
    return size > size_t(-1) / 2 - sizeof(Header);
}

} // namespace

void* FCHeap::malloc(size_t size, DWORD flags) {
    Header* header =
        tooLarge(size) ? nullptr : static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header) {
        return failed(flags, "FCHeap - malloc");
    }
    header->size = size;
    if (flags & HEAP_ZERO_MEMORY) {
        std::memset(header + 1, 0, size);
    }
    return header + 1;
}

void* FCHeap::mrealloc(void* pointer, size_t size, DWORD flags) {
    if (!pointer) {
        return malloc(size, flags);
    }
    // The old size is read before realloc, because realloc may move or free the old block.
    size_t oldSize = headerOf(pointer)->size;
    Header* header =
        tooLarge(size)
            ? nullptr
            : static_cast<Header*>(std::realloc(headerOf(pointer), sizeof(Header) + size));
    if (!header) {
        return failed(flags, "FCHeap - mrealloc");
    }
    header->size = size;
    if ((flags & HEAP_ZERO_MEMORY) && size > oldSize) {
        std::memset(reinterpret_cast<char*>(header + 1) + oldSize, 0, size - oldSize);
    }
    return header + 1;
}

bool FCHeap::free(void* pointer, DWORD) {
    if (!pointer) {
        return false;
    }
    std::free(headerOf(pointer));
    return true;
}

size_t FCHeap::size(const void* pointer) {
    return pointer ? headerOf(pointer)->size : 0;
}
