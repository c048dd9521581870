#pragma once

#include "platform/WinTypes.h"

// The process's entry: the command line as one text (switches and
// arguments as Windows gives them) and the show command. Returns the exit
// code (see UxStartup::run).
int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);
