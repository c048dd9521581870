/*
 * Splits the I18N setting at its first comma into an upper-cased language code and a module name.
 */
#include "app/main/UxLanguageChoice.h"

#include <cctype>
#include <string>

namespace {

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char* moduleOf(const std::string& code) {
    if (code == "EN") {
        return "lang_en.dll";
    }
    if (code == "CNS") {
        return "lang_cns.dll";
    }
    return "lang_jp.dll";
}

} // namespace

UxLanguageChoice UxLanguageChoice::parse(const char* setting) {
    const std::string text(setting ? setting : "");
    // Without a comma, npos makes the code the whole text; a null setting ends as an empty code
    // with lang_jp.dll.
    const size_t comma = text.find(',');
    std::string code = trimmed(text.substr(0, comma));
    for (char& c : code) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    std::string module =
        comma == std::string::npos ? std::string() : trimmed(text.substr(comma + 1));
    // Example: " en , " gives code "EN" and, because the module part is blank, lang_en.dll.
    if (module.empty()) {
        module = moduleOf(code);
    }
    return UxLanguageChoice{FCString(code.c_str()), FCString(module.c_str())};
}
