#pragma once

#include "foundation/FCString.h"
#include "platform/WinTypes.h"

// One loaded module: a shared object of the game folder. A module name of
// the settings ("resident.dll", "hoge") names the file with the platform's
// suffix instead of ".dll" ("resident.so", "hoge.so") relative to the
// current directory; a name with a folder is taken from that folder.
class FCDll {
public:
    FCDll() = default;
    FCDll(const FCDll&) = delete;
    FCDll& operator=(const FCDll&) = delete;
    // Takes the other's module; the other is left empty.
    FCDll(FCDll&& other) noexcept;
    virtual ~FCDll();

    // Frees any loaded module, then loads fileName; on success the name is
    // kept as given. Failure leaves the object empty and throws nothing.
    // flags: LoadLibraryExA's, of which none has a meaning here.
    bool load(const char* fileName, DWORD flags = 0);
    // The entry name exported by this module itself: a symbol that another
    // library supplies counts as missing. Null when no module is loaded.
    void* procAddress(const char* name) const;
    void free();

    // Whether address lies in code or data of this module.
    bool contains(const void* address) const;
    HMODULE handle() const { return m_handle; }
    const FCString& fileName() const { return m_fileName; }
    // Why the last load failed (the loader's text), empty after a success.
    const FCString& loadError() const { return m_loadError; }

    // The file that a module name stands for, in POSIX form.
    static FCString modulePath(const char* fileName);

private:
    HMODULE m_handle = nullptr;
    FCString m_fileName;
    FCString m_loadError;
};
