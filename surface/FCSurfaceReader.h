// The hook through which surfaces load image files: readers install
// themselves once, and loadFile asks each in turn (latest first) until one
// has read the file. A file that no reader takes gives the surfaces their
// empty-picture placeholder.
#pragma once

class FCFile;
class FCVSurface;
class FCVSurface24;

class FCSurfaceReader {
public:
    virtual ~FCSurfaceReader();
    // Reads the file at path into the surface; false when the file is not
    // of this reader's kind or cannot be read.
    virtual bool read(const char* path, FCVSurface& target, int mode, int flags) = 0;
    virtual bool read(const char* path, FCVSurface24& target, int mode, int flags) = 0;
    // Reads the picture that starts at the open file's position and leaves
    // the position as it was; this base reads none.
    virtual bool read(FCFile& file, FCVSurface24& target, int mode, int flags);

    // The reader stays installed until it is removed; it must outlive that.
    static void install(FCSurfaceReader* reader);
    static void remove(FCSurfaceReader* reader);
    // Asks the installed readers in turn; false when none read the file.
    static bool readAny(const char* path, FCVSurface& target, int mode, int flags);
    static bool readAny(const char* path, FCVSurface24& target, int mode, int flags);
    static bool readAny(FCFile& file, FCVSurface24& target, int mode, int flags);
};
