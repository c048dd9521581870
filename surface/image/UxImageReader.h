// Installs the image formats of this folder as the surfaces' file reader,
// once for the process, before any surface loads a file.
#pragma once

#include "surface/FCSurfaceReader.h"

class UxImageReader : public FCSurfaceReader {
public:
    bool read(const char* path, FCVSurface& target, int mode, int flags) override;
    bool read(const char* path, FCVSurface24& target, int mode, int flags) override;
    bool read(FCFile& file, FCVSurface24& target, int mode, int flags) override;

    // The plug-in folder named in the settings (searched after the
    // executable's folder); empty for none.
    static void setPlugInFolder(const char* folder);
};
