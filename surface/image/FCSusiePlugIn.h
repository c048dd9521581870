// Image import plug-ins: shared objects named "*.spi" that export, as C
// functions,
//   int GetPluginInfo(int index, char* buffer, int size);
//   int IsSupported(const char* path, const void* head);   // head: 2048 bytes
//   int GetPicture(const char* path, long offset, unsigned flags, void** info,
//                  void** bits, int (*progress)(int, int, long), long data);
// GetPicture returns 0 on success with a BITMAPINFO and the pixel bits in
// blocks from malloc, which the caller frees. Only import filters (an
// information string with "IN" as its third and fourth characters) are asked.
//
// Plug-ins are loaded from the executable's folder and from one folder named
// in the settings, never from a place another program could choose.
#pragma once

#include "foundation/FCString.h"

#include <cstddef>

class FCDib;

class FCSusiePlugIn {
public:
    static constexpr std::size_t headSize = 2048;

    // settingsFolder: the plug-in folder of the settings, or null/empty for none.
    explicit FCSusiePlugIn(const char* settingsFolder = nullptr);
    // The folders are searched in order; the settings folder only when it
    // differs from the executable's.
    FCSusiePlugIn(const char* firstFolder, const char* secondFolder);

    // The first picture any plug-in makes of the file; false when none can.
    bool load(const char* path, const void* head, std::size_t headLength, FCDib& dib) const;
    // The same with one plug-in module.
    static bool loadWith(const char* module, const char* path, const BYTE* head, FCDib& dib);

    const FCString& firstFolder() const { return first; }
    const FCString& secondFolder() const { return second; }

private:
    bool loadFromFolder(const FCString& folder, const char* path, const BYTE* head,
                        FCDib& dib) const;

    FCString first;
    FCString second;
};
