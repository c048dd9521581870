/*
 * Compiles each filter's program on its first request and returns that same program afterwards;
 * at() throws std::out_of_range past the five slots.
 */
#include "platform/display/gl/GlScalePrograms.h"

namespace platform {

const GlScaleProgram& GlScalePrograms::operator[](ScaleFilter filter) {
    auto& program = programs_.at(std::size_t(filter));
    if (!program) {
        program = std::make_unique<GlScaleProgram>(filter, es_);
    }
    return *program;
}

} // namespace platform
