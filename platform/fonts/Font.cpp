/*
 * Keeps logical fonts as heap records that hold a copy of their description. A set of live handles
 * under a lock makes deletion and lookup refuse handles never made or already deleted. One static
 * stock font sits outside the set.
 */
#include "platform/fonts/Font.h"

#include <cstring>
#include <mutex>
#include <set>

struct HFONT__ {
    LOGFONTA description;
};

namespace platform {

namespace {

std::mutex fontsLock;
std::set<HFONT> liveFonts; // guarded by fontsLock

HFONT__ systemFont = [] {
    HFONT__ font{};
    font.description.lfHeight = 16;
    font.description.lfWeight = 700;
    font.description.lfCharSet = 128;
    std::strcpy(font.description.lfFaceName, "System");
    return font;
}();

} // namespace

HFONT createFontIndirect(const LOGFONTA& description) {
    HFONT font = new HFONT__{description};
    // Forces a terminator even when the caller filled all LF_FACESIZE bytes.
    font->description.lfFaceName[LF_FACESIZE - 1] = '\0';
    std::lock_guard guard(fontsLock);
    liveFonts.insert(font);
    return font;
}

bool deleteFont(HFONT font) {
    {
        std::lock_guard guard(fontsLock);
        if (liveFonts.erase(font) == 0) {
            return false;
        }
    }
    delete font;
    return true;
}

bool fontDescription(HFONT font, LOGFONTA* description) {
    // The stock font is matched before locking because it is never in the set.
    if (font == &systemFont) {
        *description = systemFont.description;
        return true;
    }
    std::lock_guard guard(fontsLock);
    if (liveFonts.count(font) == 0) {
        return false;
    }
    *description = font->description;
    return true;
}

HFONT stockFont() {
    return &systemFont;
}

} // namespace platform
