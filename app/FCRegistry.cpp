/*
 * Keeps the root and path of one settings-store key and reads or writes its string values through
 * the per-user SettingsStore. open only records the key, so nothing is touched until a value is
 * read or written.
 */
#include "app/FCRegistry.h"

#include "platform/files/SettingsStore.h"

#include <string>

namespace {

bool isPredefined(HKEY root) {
    return root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE || root == HKEY_CLASSES_ROOT ||
           root == HKEY_USERS;
}

} // namespace

FCRegistry::FCRegistry() = default;

FCRegistry::~FCRegistry() {
    close();
}

bool FCRegistry::open(HKEY root, const char* path, DWORD options, const char* className) {
    // Closing first means that a rejected open leaves the object closed.
    close();
    // Only the four predefined roots are accepted, and a null path is refused.
    if (!isPredefined(root) || !path) {
        return false;
    }
    m_root = root;
    m_path = path;
    m_options = options;
    m_className = className;
    m_open = true;
    return true;
}

const FCString& FCRegistry::getString(const char* name) {
    std::string value;
    if (m_open && platform::SettingsStore::forUser().getString(m_root, m_path.text(),
                                                               name ? name : "", value)) {
        m_value = value.c_str();
    } else {
        // m_value is shared, so the returned reference changes with the next read.
        m_value.clear();
    }
    return m_value;
}

bool FCRegistry::setString(const char* name, const char* value) {
    return m_open && platform::SettingsStore::forUser().setString(
                         m_root, m_path.text(), name ? name : "", value ? value : "");
}

void FCRegistry::close() {
    m_open = false;
}
