#pragma once

#include "foundation/FCString.h"

// A full path in the current code page with "\" as the separator; a path
// that ends in "\" names a folder. Full paths of this system begin with the
// drive that stands for the root of the one file tree ("C:\home\me\game\");
// "%:" at the start stands for the first CD drive, which is the folder named
// by LUMIVEX_CD_FOLDER. Without one the name keeps its "%:" and every file
// call on it fails as a drive that is not ready, never reaching the root. A
// name that begins with "/" is a POSIX path and, like a name with a drive or
// a network name, is kept as given.
class FCPathName {
public:
    // Codes of setSpecial beyond the shell's folder numbers.
    static constexpr int executableFile = 0x7777;
    static constexpr int executableFolder = 0x7778;
    static constexpr int windowsFolder = 0x777A;
    static constexpr int systemFolder = 0x777B;
    static constexpr int temporaryFolder = 0x777C;

    FCPathName();
    FCPathName(const char* name);
    FCPathName(int code, bool withSeparator);
    virtual ~FCPathName();

    // The current directory with its separator followed by name, unchecked.
    virtual void setRelative(const FCString& name);
    virtual void set(const FCString& name);
    virtual void set(const char* name);
    // A special folder (see platform/SpecialFolder.h for the shell numbers);
    // the Windows and system folders have no counterpart and, like every
    // unknown code, give the empty text.
    virtual void setSpecial(int code, bool withSeparator);
    virtual void setSpecial(int code);
    virtual void setCurrentDirectory();

    const FCString& text() const { return m_text; }
    operator const char*() const { return m_text.text(); }

    bool isFile() const;
    void addSeparator();
    // ext includes its dot.
    void setExtension(const char* ext);
    // ext without its dot; letter case does not matter.
    bool hasExtension(const char* ext) const;
    void getDirectory(FCString& out, bool withSeparator) const;
    const char* fileName() const;

private:
    void setShellFolder(int code, bool withSeparator);
    void setExecutableFolder(bool withSeparator);
    // The dot that begins the extension of the last name, or null.
    const char* extensionDot() const;

    FCString m_text;
};
