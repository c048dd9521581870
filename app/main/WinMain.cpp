/*
 * Hands everything to a temporary UxStartup and returns its exit code.
 */
#include "app/main/WinMain.h"

#include "app/main/UxStartup.h"

int WinMain(HINSTANCE instance, HINSTANCE, char* commandLine, int showCommand) {
    return UxStartup(instance, commandLine, showCommand).run();
}
