#pragma once

#include "foundation/FCString.h"

// The per-user data folder (USER_FOLDER or the /U argument) and the
// configuration file in it.
class UxUserFolder {
public:
    // Every "%LocalData%" replaced by the local and every "%AppData%" by the
    // roaming application-data folder, each with a trailing separator.
    static FCString expand(const char* folder);
    // "config.rnf" in the folder; "config.posit.rnf" in editor mode 1 and
    // "config.layouter.rnf" in editor mode 2. A separator is put between
    // folder and name when the folder does not end in one (a trail byte 0x5C
    // of a double-byte character is no separator).
    static FCString configFile(const char* folder, int editorMode);
};
