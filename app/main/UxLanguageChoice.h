#pragma once

#include "foundation/FCString.h"

// The user-interface language of [setting] I18N: "code[,module]", blanks and
// tabs around the parts removed. The code is upper-cased; without a module
// the code's own is taken ("JP" lang_jp.dll, "EN" lang_en.dll, "CNS"
// lang_cns.dll, any other lang_jp.dll).
struct UxLanguageChoice {
    FCString code;
    FCString module;

    static UxLanguageChoice parse(const char* setting);
};
