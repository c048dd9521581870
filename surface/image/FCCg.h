// A window onto an open file that holds one image: the file, the offset of
// the image in it and the offset of its end. Readers of the engine's image
// formats derive from it; every operation returns the file to the image's
// start afterwards.
#pragma once

#include "platform/WinTypes.h"

#include <vector>

class FCFile;

class FCCg {
public:
    virtual ~FCCg() = default;
    // The image starts at the file's position and takes size bytes (to the
    // end of the file when size is negative or reaches beyond it).
    virtual void open(FCFile& file, int size = -1);

protected:
    bool isOpen() const { return file != nullptr; }
    // count bytes from offset within the image; fewer at its end.
    std::vector<BYTE> readBytes(DWORD offset, DWORD count) const;
    std::vector<BYTE> readAll() const { return readBytes(0, end - start); }
    bool writeBytes(DWORD offset, const void* data, DWORD count) const;

private:
    FCFile* file = nullptr;
    DWORD start = 0;
    DWORD end = 0;
};
