#pragma once

#include "app/UxRnf.h"

#include <memory>

// The window configuration's reader and writer of the configuration file: the
// pairs of an .rnf file (UxRnf.h) by key, one value each. It shares UxRnf's
// reader, writer and merging save, so that it keeps the blocks that other
// writers put into the same file. It saves only when asked.
class FCKeyFile {
public:
    FCKeyFile();
    virtual ~FCKeyFile();

    // Binds to path and reads it if it exists; returns whether it exists.
    bool open(const char* path);
    int getInt(const char* key, int defaultValue);
    // A non-zero number is true.
    bool getBool(const char* key, bool defaultValue);
    // The value, or the default, in the object's spare text.
    const FCString& getString(const char* key, const char* defaultValue);
    // Both do nothing while no file is bound.
    void setString(const char* key, const char* value);
    void setInt(const char* key, int value);
    // Writes the changed keys into the bound file; true when written.
    bool save();
    void close();

private:
    std::unique_ptr<UxRnf> m_file;
    FCString m_spare;
};
