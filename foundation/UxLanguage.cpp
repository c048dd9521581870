/*
 * Keeps the language table, the current code page held by the platform layer, and the resource
 * module. The resource module is a handle guarded by one lock that falls back to the executable's
 * own handle. languageOf scans the table, and setLanguage maps a code to a code page.
 */
#include "foundation/UxLanguage.h"

#include "foundation/FCCriticalSection.h"
#include "platform/text/CodePage.h"

#include <cctype>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

const UxLanguage languages[] = {
    {932, "JP", 128, 1, "MS Gothic"},
    {1252, "EN", 0, 1, "Segoe UI"},
    {936, "CNS", 134, 1, "Microsoft YaHei"},
    {950, "CNT", 136, 1, "Microsoft JhengHei"},
};

// Its count of threads inside or waiting is the count of the module's users.
FCCriticalSection& moduleLock() {
    static FCCriticalSection lock;
    return lock;
}

HMODULE languageModule = nullptr;

HMODULE executableModule() {
    // dlopen with a null name gives the handle of the main program; the static opens it once, on
    // first use.
    static HMODULE self = static_cast<HMODULE>(dlopen(nullptr, RTLD_LAZY));
    return self;
}

} // namespace

const UxLanguage& languageOf(int codePage) {
    for (const UxLanguage& language : languages) {
        if (language.codePage == codePage) {
            return language;
        }
    }
    // Unknown code pages fall back to the first row, so hasLanguage compares the code page of the
    // returned row.
    return languages[0];
}

bool hasLanguage(int codePage) {
    return languageOf(codePage).codePage == codePage;
}

void setLanguage(const char* code) {
    std::string upper = code ? code : "";
    for (char& c : upper) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    int codePage = upper == "EN" ? 1252 : upper == "CNS" ? 936 : upper == "CNT" ? 950 : 932;
    platform::setCurrentCodePage(codePage);
}

int languageCodePage() {
    return platform::currentCodePage();
}

HMODULE resourceModule() {
    FCAutoLock guard(moduleLock());
    return languageModule ? languageModule : executableModule();
}

void setResourceModule(HMODULE module) {
    FCAutoLock guard(moduleLock());
    languageModule = module;
}
