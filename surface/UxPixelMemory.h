// Zeroed pixel memory for surfaces.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <memory>

class UxPixelMemory {
public:
    // bytes zeroed bytes (none for 0); pictures beyond 2 GB or memory that
    // cannot be had throw NotEnoughMemoryException with the place.
    static std::unique_ptr<BYTE[]> allocate(std::size_t bytes, const char* place);
};
