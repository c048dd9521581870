// The scale programs of one context, compiled when first used.
#pragma once

#include "platform/display/gl/GlScaleProgram.h"

#include <array>
#include <memory>

namespace platform {

class GlScalePrograms {
public:
    explicit GlScalePrograms(bool es) : es_(es) {}
    const GlScaleProgram& operator[](ScaleFilter filter);

private:
    bool es_;
    std::array<std::unique_ptr<GlScaleProgram>, 5> programs_;
};

} // namespace platform
