#pragma once

#include "platform/WinTypes.h"

// The process-wide flag word: zero at start, set while start-up reads the
// settings and the command line, read everywhere afterwards.
extern DWORD systemFlags;

class UxSystemFlags {
public:
    static constexpr DWORD editorModeMask = 0x0000000F;
    static constexpr DWORD editorKindMask = 0x000000F0;
    static constexpr DWORD startMaximisedBit = 1u << 8;
    static constexpr DWORD rememberMaximisedBit = 1u << 9;
    static constexpr DWORD quietBit = 1u << 11;
    static constexpr DWORD windowConfigDialogBit = 1u << 12;
    static constexpr DWORD vistaBit = 1u << 13;
    static constexpr DWORD resizableBit = 1u << 15;
    static constexpr DWORD resizeModeMask = 0x000F0000;
    static constexpr DWORD imeModeMask = 0x00300000;
    static constexpr DWORD noAbortCheckBit = 1u << 23;

    // 0 game, 1 position editing, 2 layout editing; any non-zero value is
    // editor mode.
    static int editorMode() { return int(systemFlags & editorModeMask); }
    static bool isEditorMode() { return editorMode() != 0; }
    static int editorKind() { return int((systemFlags & editorKindMask) >> 4); }
    static int resizeMode() { return int((systemFlags & resizeModeMask) >> 16); }
    static int imeMode() { return int((systemFlags & imeModeMask) >> 20); }
    static bool has(DWORD bit) { return (systemFlags & bit) != 0; }

    static void set(DWORD bit, bool on) {
        systemFlags = on ? systemFlags | bit : systemFlags & ~bit;
    }
    // Stores value (cut to the field) in the field of mask.
    static void setField(DWORD mask, int value);
};
