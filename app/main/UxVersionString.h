#pragma once

#include "foundation/FCString.h"

// The version shown in the about box, from [copyright] VERSION "a.b.c":
// "ver." a "." b (two digits at least) " rev." c; "1.2.345" gives
// "ver.1.02 rev.345".
class UxVersionString {
public:
    static FCString make(const char* version);
};
