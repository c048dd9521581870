#pragma once

#include "foundation/FCString.h"
#include "platform/WinTypes.h"

// One key of the registry, which on this system is the per-user settings
// store (platform/SettingsStore.h). Opening creates nothing on the disk; the
// key comes into being with its first value.
class FCRegistry {
public:
    FCRegistry();
    virtual ~FCRegistry();

    // RegCreateKeyExA with KEY_ALL_ACCESS: a missing key is as good as an
    // empty one. False for a root that is not a predefined key.
    bool open(HKEY root, const char* path, DWORD options = REG_OPTION_NON_VOLATILE,
              const char* className = nullptr);
    // The value, or the empty text when it is missing or the key is closed.
    const FCString& getString(const char* name);
    // A REG_SZ value; false when closed or not written.
    bool setString(const char* name, const char* value);
    void close();

private:
    HKEY m_root = nullptr;
    FCString m_path;
    DWORD m_options = 0;
    FCString m_className;
    bool m_open = false;
    FCString m_value;
};
