#pragma once

#include "foundation/FCString.h"
#include "platform/files/FileSystemTypes.h"

// A shortcut to another file. Shell link files have no meaning here; their
// counterpart is the symbolic link, so a shortcut loads when its path is a
// symbolic link whose target exists, and its path is that target. Any other
// file (a Windows link file among them) does not load, and FCFile then opens
// it under its own name.
class FCShortcut {
public:
    FCShortcut();
    virtual ~FCShortcut();

    bool load(const char* path);
    // The target; data, when given, receives its find data. flags has no
    // effect.
    bool getPath(FCString& out, WIN32_FIND_DATAA* data, DWORD flags);

private:
    FCString m_target;
};
