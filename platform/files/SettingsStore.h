// The stand-in for the registry: string values under a predefined root, a key
// path ("EUDC\932") and a value name, kept per user in a private-profile file
// (one section per key, such as "[HKEY_CURRENT_USER\EUDC\932]"). Names match
// without regard to case, as in the registry. Values are stored in quotes, so
// that blanks around them survive; a value holding a line break is refused.
// Writes replace the file atomically and are serialised.
#pragma once

#include "platform/WinTypes.h"

#include <string>

namespace platform {

class SettingsStore {
public:
    explicit SettingsStore(std::string posixPath);

    // The store of the user who runs the process: lumivex/registry.ini in the
    // configuration home ($XDG_CONFIG_HOME, or ~/.config).
    static SettingsStore forUser();

    const std::string& path() const { return m_path; }

    // False when the root is not a predefined key or the value is missing.
    bool getString(HKEY root, const std::string& keyPath, const std::string& name,
                   std::string& value) const;
    // Creates the file and its folders as needed; false when it cannot be written.
    bool setString(HKEY root, const std::string& keyPath, const std::string& name,
                   const std::string& value);

private:
    std::string m_path;
};

} // namespace platform
