// The process-wide language state: the code page of the user-interface
// language, the table that ties a code page to its message catalogue suffix
// and its interface font, and the resource module.
//
// On this system a language module is an optional shared library; its
// dialogs, menus and icons are the executable's own, and its texts come from
// the message catalogue (FCMessageCatalog.h). The resource module is therefore
// the handle of whatever module start-up loaded for the language, or the
// executable itself while none is set.
#pragma once

#include "platform/WinTypes.h"

// One row of the language table.
struct UxLanguage {
    int codePage;
    const char* suffix; // of the message catalogue file
    BYTE charSet;       // of the text-entry control's font
    BYTE pitchAndFamily;
    const char* faceName;
};

// The row of codePage; any code page the table lacks gives the first (932).
const UxLanguage& languageOf(int codePage);
// True when the table has a row for codePage.
bool hasLanguage(int codePage);

// Upper-cases code and sets the current code page: "EN" 1252, "CNS" 936,
// "CNT" 950, anything else (a null code included) 932.
void setLanguage(const char* code);
// The current code page (932 until setLanguage).
int languageCodePage();

// The module that dialogs, icons and menus are loaded from; the executable's
// own handle while none is set. Safe from any thread.
HMODULE resourceModule();
// Start-up sets it once; null returns to the executable.
void setResourceModule(HMODULE module);
