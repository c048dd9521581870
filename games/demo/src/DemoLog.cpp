/*
 * Formats one progress line and prints it after "demo: ", flushing at once; it then appends the
 * line without the prefix to the LUMIVEX_DEMO_LOG file, opening that file anew on each call.
 */
#include "DemoLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void demoLog(const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts longer text to 511 characters.
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    std::printf("demo: %s\n", line);
    std::fflush(stdout);
    if (const char* path = std::getenv("LUMIVEX_DEMO_LOG")) {
        if (std::FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s\n", line);
            std::fclose(file);
        }
    }
}
