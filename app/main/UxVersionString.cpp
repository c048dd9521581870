#include "app/main/UxVersionString.h"

#include <cstdio>
#include <cstdlib>
#include <string>

FCString UxVersionString::make(const char* version) {
    std::string parts[3];
    const std::string text(version ? version : "");
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t dot = i < 2 ? text.find('.', from) : std::string::npos;
        parts[i] = text.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        if (dot == std::string::npos) {
            break;
        }
        from = dot + 1;
    }
    char minor[16];
    std::snprintf(minor, sizeof minor, "%02d", std::atoi(parts[1].c_str()));
    FCString result("ver.");
    result.append(parts[0].c_str());
    result.append(".");
    result.append(minor);
    result.append(" rev.");
    result.append(parts[2].c_str());
    return result;
}
