/*
 * Expands the folder placeholders of a user-folder setting and joins the folder with the name of
 * the configuration file for the editor mode.
 */
#include "app/UxUserFolder.h"

#include "foundation/FCPathName.h"
#include "platform/text/CodePage.h"

#include <cstring>

namespace {

constexpr int localData = 28;
constexpr int roamingData = 26;

bool endsInSeparator(const char* text) {
    size_t length = std::strlen(text);
    if (length == 0) {
        return false;
    }
    // charPrev steps back to the start of the last character, so a trailing separator counts only
    // when that character is one byte long.
    const char* last = platform::charPrev(text, text + length);
    return *last == '\\' && last + 1 == text + length;
}

} // namespace

FCString UxUserFolder::expand(const char* folder) {
    FCString text(folder);
    text.rewind();
    text.replace("%LocalData%", FCPathName(localData, true));
    text.rewind();
    text.replace("%AppData%", FCPathName(roamingData, true));
    return text;
}

FCString UxUserFolder::configFile(const char* folder, int editorMode) {
    FCString path(folder);
    if (path.length() > 0 && !endsInSeparator(path)) {
        path.append("\\");
    }
    path.append(editorMode == 1   ? "config.posit.rnf"
                : editorMode == 2 ? "config.layouter.rnf"
                                  : "config.rnf");
    return path;
}
