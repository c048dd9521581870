#pragma once

// What every program of the system answers before it does anything else:
// "--help" prints its usage and "--version" its name and the system's
// version, both on standard output.
class UxProgramInfo {
public:
    // The system's version, "major.minor.patch".
    static const char* version();
    // True, after the answer, when the first argument is "--help" or
    // "--version"; the program then ends with status 0.
    static bool answered(int argc, char** argv, const char* program, const char* usage);
};
