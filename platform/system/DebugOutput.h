// The debugger output: lines for the developer, not the player. Nobody
// reads them unless asked: with LUMIVEX_DEBUG_OUTPUT=1 they go to standard
// error in UTF-8, otherwise they are dropped.
#pragma once

namespace platform {

bool debugOutputEnabled();
// text in the current code page, usually ending with a line feed.
void debugOutput(const char* text);

} // namespace platform
