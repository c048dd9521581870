// An image plug-in for the tests: it reads files that begin with "XIMG" as a
// 2x1 picture of blue and red. Built as an import filter ("00IN"), as an
// archive plug-in ("00AM", which must never be asked for a picture) and as
// a liar whose header claims far more pixels than it returns.
#include "platform/WinTypes.h"

#include <cstdlib>
#include <cstring>

#ifndef PLUGIN_KIND
#define PLUGIN_KIND "00IN"
#endif

extern "C" {

int GetPluginInfo(int index, char* buffer, int size) {
    if (index != 0 || size < 1)
        return 0;
    std::strncpy(buffer, PLUGIN_KIND, size);
    return int(std::strlen(buffer));
}

int IsSupported(const char*, const void* head) {
    return std::memcmp(head, "XIMG", 4) == 0;
}

int GetPicture(const char*, long, unsigned, void** info, void** bits, int (*)(int, int, long),
               long) {
    auto* header = static_cast<BITMAPINFOHEADER*>(std::calloc(1, sizeof(BITMAPINFOHEADER)));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = 2;
    header->biHeight = 1;
    header->biPlanes = 1;
    header->biBitCount = 24;
#ifdef PLUGIN_LIAR
    header->biWidth = 5000;
    header->biHeight = 5000;
#endif
    auto* pixels = static_cast<BYTE*>(std::calloc(1, 8));
    pixels[0] = 255; // blue
    pixels[5] = 255; // red
    *info = header;
    *bits = pixels;
    return 0;
}
}
