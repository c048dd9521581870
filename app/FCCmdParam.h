#pragma once

#include "foundation/FCIdString.h"

#include <vector>

// What the system takes from its command line (switches with their argument
// as the next token: /E 2, not /E2).
struct UxCommandSwitches {
    int editorMode = 0;    // /E n: the low 4 bits of n
    int editorKind = 0;    // /P n: the low 4 bits of n
    FCString editorTarget; // /C text, or else the first bare argument
    FCString userFolder;   // /U folder; empty when not given
};

// The command line split into tokens: arguments (id 1), plain or in double
// quotes (which may hold blanks), and switches (id 0), words that began with
// "/", kept without it.
class FCCmdParam {
public:
    static constexpr int switchToken = 0;
    static constexpr int argumentToken = 1;

    FCCmdParam();
    explicit FCCmdParam(const char* commandLine);
    virtual ~FCCmdParam();

    // Replaces the tokens by those of commandLine; lowerCaseSwitches
    // lower-cases every switch word.
    void parse(const char* commandLine, bool lowerCaseSwitches = false);
    const std::vector<FCIdString>& tokens() const { return m_tokens; }

    // Every switch takes the token after it as its argument and is known by
    // its first letter (either case); other switches are passed over with
    // their argument, and a later value replaces an earlier one. The editor
    // target is the /C argument, or else the first bare argument.
    UxCommandSwitches switches() const;

private:
    std::vector<FCIdString> m_tokens;
};
