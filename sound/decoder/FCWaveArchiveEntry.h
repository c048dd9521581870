// Where a sound lies inside a container file: the container's path and the
// region of its bytes. How the caller found the region is its own business.
#pragma once

#include <cstdint>
#include <string>

struct FCWaveArchiveEntry {
    std::string container;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::int32_t extra1 = 0;
    std::int32_t extra2 = 0;
};
