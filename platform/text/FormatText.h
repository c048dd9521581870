// Text formatting with the conventions of Windows' wvsprintfA: conversions
// %c %s %d %i %u %o %x %X %p %n %%, the flags "-", "+", blank, "#" and "0", a
// width and a precision (digits or "*"), and the size prefixes h, l and ll;
// no floating point (a floating conversion consumes its argument and shows the
// conversion letter). The result is cut at formatLimit bytes, never inside a
// double-byte character of the current code page.
#pragma once

#include <cstdarg>

namespace platform {

constexpr int formatLimit = 1024;

// buffer holds at least formatLimit + 1 bytes; returns the length written.
int formatText(char* buffer, const char* format, va_list args);

} // namespace platform
