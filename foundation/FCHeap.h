#pragma once

#include "platform/WinTypes.h"

#include <cstddef>

// Raw buffers from the process heap. Flags are the HEAP_* flags: with
// HEAP_GENERATE_EXCEPTIONS a failure throws NotEnoughMemoryException instead of
// returning null; HEAP_ZERO_MEMORY clears new bytes. Buffers from FCHeap must
// be given back to FCHeap::free.
class FCHeap {
public:
    static void* malloc(size_t size, DWORD flags = 0);
    // A null pointer allocates; zeroing covers only the bytes added.
    static void* mrealloc(void* pointer, size_t size, DWORD flags = 0);
    // False for a null pointer.
    static bool free(void* pointer, DWORD flags = 0);
    // The size asked for when the buffer was allocated.
    static size_t size(const void* pointer);
};
