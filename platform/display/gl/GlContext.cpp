/*
 * Reads GL_RENDERER, giving an empty string when GL returns null.
 */
#include "platform/display/gl/GlContext.h"

#include <epoxy/gl.h>

namespace platform {

std::string GlContext::renderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

} // namespace platform
