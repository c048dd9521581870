// Helpers shared by the string tests: UTF-8 literals as std::string and a
// scope that switches the current code page.
#pragma once

#include "platform/text/CodePage.h"

#include <string>

inline std::string utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

class CodePageScope {
public:
    explicit CodePageScope(int codePage) : m_saved(platform::currentCodePage()) {
        platform::setCurrentCodePage(codePage);
    }
    ~CodePageScope() { platform::setCurrentCodePage(m_saved); }
    CodePageScope(const CodePageScope&) = delete;
    CodePageScope& operator=(const CodePageScope&) = delete;

private:
    int m_saved;
};
