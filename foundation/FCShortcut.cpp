/*
 * Loads the target of a link path through platform::linkTarget, keeping an empty text when there
 * is none, and hands that target out with optional find data.
 */
#include "foundation/FCShortcut.h"

#include "foundation/FCPathName.h"
#include "platform/files/FileSearch.h"
#include "platform/files/FileSystem.h"

FCShortcut::FCShortcut() = default;

FCShortcut::~FCShortcut() = default;

bool FCShortcut::load(const char* path) {
    const auto target = platform::linkTarget(FCPathName(path));
    m_target.create(256, target ? target->c_str() : "");
    return target.has_value();
}

bool FCShortcut::getPath(FCString& out, WIN32_FIND_DATAA* data, DWORD flags) {
    if (m_target.length() == 0) {
        return false;
    }
    if (data) {
        platform::FileSearch search;
        // Find data is zeroed when no file matches the target.
        if (!search.first(m_target, *data)) {
            *data = WIN32_FIND_DATAA{};
        }
    }
    out = m_target;
    return true;
}
