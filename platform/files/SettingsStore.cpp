/*
 * Keeps registry-style string values in one private-profile file: a root and key path become the
 * section "HKEY_...\path" and each value name a key. Values are written quoted and come back with
 * the quotes stripped, so their blanks survive. getString tells a missing value from an empty one
 * by a default no stored value can equal; setString creates the file's folders before writing.
 */
#include "platform/files/SettingsStore.h"

#include "platform/files/PrivateProfile.h"
#include "platform/files/SpecialFolder.h"
#include "platform/system/SystemError.h"

#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace platform {
namespace {

// Any other root gives nullptr, which sectionOf turns into an empty section that both accessors
// refuse.
const char* rootName(HKEY root) {
    if (root == HKEY_CURRENT_USER) {
        return "HKEY_CURRENT_USER";
    }
    if (root == HKEY_LOCAL_MACHINE) {
        return "HKEY_LOCAL_MACHINE";
    }
    if (root == HKEY_CLASSES_ROOT) {
        return "HKEY_CLASSES_ROOT";
    }
    return root == HKEY_USERS ? "HKEY_USERS" : nullptr;
}

std::string sectionOf(HKEY root, const std::string& keyPath) {
    const char* name = rootName(root);
    return name ? std::string(name) + "\\" + keyPath : std::string();
}

// Every missing folder of the path up to its last separator.
bool createFoldersOf(const std::string& path) {
    // Starting at 1 skips the leading '/'; the file's own name is never created. Example:
    // "/h/a/registry.ini" creates "/h" and "/h/a", accepting existing ones.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) {
            setLastErrorFromErrno(errno, path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

SettingsStore::SettingsStore(std::string posixPath) : m_path(std::move(posixPath)) {}

SettingsStore SettingsStore::forUser() {
    constexpr int roamingData = 26; // the configuration home
    return SettingsStore(shellFolder(roamingData).value_or(".") + "/lumivex/registry.ini");
}

bool SettingsStore::getString(HKEY root, const std::string& keyPath, const std::string& name,
                              std::string& value) const {
    std::string section = sectionOf(root, keyPath);
    if (section.empty()) {
        setLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // A marker that no stored value can equal: stored values are quoted.
    static const char missing[] = "\n";
    // Longer values come back cut to 32767 bytes.
    std::vector<char> buffer(32768);
    getPrivateProfileString(section.c_str(), name.c_str(), missing, buffer.data(),
                            DWORD(buffer.size()), m_path.c_str());
    if (std::string(buffer.data()) == missing) {
        setLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    value = buffer.data();
    return true;
}

bool SettingsStore::setString(HKEY root, const std::string& keyPath, const std::string& name,
                              const std::string& value) {
    std::string section = sectionOf(root, keyPath);
    if (section.empty()) {
        setLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Reads strip one pair of quotes, so a value " a " comes back with both spaces.
    std::string quoted = "\"" + value + "\"";
    return createFoldersOf(m_path) &&
           writePrivateProfileString(section.c_str(), name.c_str(), quoted.c_str(), m_path.c_str());
}

} // namespace platform
