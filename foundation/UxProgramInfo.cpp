/*
 * Answers --help and --version only when one of them is the first argument; later arguments are
 * not checked, and without arguments nothing is answered.
 */
#include "foundation/UxProgramInfo.h"

#include <cstdio>
#include <cstring>

const char* UxProgramInfo::version() {
    return LUMIVEX_VERSION;
}

bool UxProgramInfo::answered(int argc, char** argv, const char* program, const char* usage) {
    if (argc < 2) {
        return false;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::puts(usage);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s\n", program, version());
        return true;
    }
    return false;
}
