/*
 * Writes debug lines to standard error in UTF-8, only when the environment setting is exactly "1".
 */
#include "platform/system/DebugOutput.h"

#include "platform/text/CodePage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

bool debugOutputEnabled() {
    // The environment is read once, at the first call; later changes to it are not seen.
    static const bool enabled = [] {
        const char* setting = std::getenv("LUMIVEX_DEBUG_OUTPUT");
        return setting && std::strcmp(setting, "1") == 0;
    }();
    return enabled;
}

void debugOutput(const char* text) {
    if (!debugOutputEnabled() || !text)
        return;
    const std::string line = toUtf8(text);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace platform
