/*
 * Tests how a command line is split into tokens and how the switch reader uses those tokens.
 * tokensOf parses a line and writes each token as a string, so a whole case compares as one
 * vector.
 */
#include "app/FCCmdParam.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Tokens as "/switch" or "argument".
std::vector<std::string> tokensOf(const char* line, bool lower = false) {
    FCCmdParam params;
    params.parse(line, lower);
    std::vector<std::string> out;
    for (const FCIdString& token : params.tokens()) {
        // A slash is put back only on tokens whose id marks them as switches, so a switch and a
        // bare argument with the same text compare differently.
        out.push_back((token.id() == FCCmdParam::switchToken ? "/" : "") + std::string(token));
    }
    return out;
}

TEST(CommandLineTest, SplitsArgumentsQuotesAndSwitches) {
    using Tokens = std::vector<std::string>;
    struct Case {
        const char* line;
        Tokens expected;
    } cases[] = {
        {"", {}},
        {nullptr, {}},
        {"  \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"/E 2 /p 1", {"/E", "2", "/p", "1"}},
        {"\"C:\\my games\\表\\\" x", {"C:\\my games\\表\\", "x"}},
        {"\"\" after", {"", "after"}},
        {"a\"b c", {"a\"b", "c"}},
        {"ok \"never closed", {"ok"}},
        {"/ /E2", {"/", "/E2"}},
    };
    // Empty and null lines give no tokens. A backslash before a closing quote stays literal, so
    // the path keeps its trailing backslash. A quote inside a word does not start quoting. An
    // unclosed quote drops everything from it on.
    for (const Case& c : cases) {
        EXPECT_EQ(tokensOf(c.line), c.expected) << (c.line ? c.line : "(null)");
    }
    // The lower-case flag applies to switches only; the argument "X" keeps its case.
    EXPECT_EQ(tokensOf("/Edit X", true), (Tokens{"/edit", "X"}));
}

TEST(CommandLineTest, SwitchesTakeTheTokenAfterThem) {
    FCCmdParam params("/U \"C:\\my games\\save\\\" /E 2");
    UxCommandSwitches s = params.switches();
    EXPECT_STREQ(s.userFolder, "C:\\my games\\save\\");
    EXPECT_EQ(s.editorMode, 2);
    EXPECT_EQ(s.editorKind, 0);
    EXPECT_STREQ(s.editorTarget, "");

    // "/x" is not one of the checked switches, yet it still takes "skipped", so the quoted text
    // becomes the target. The hex 0x13 is accepted for /P and gives kind 3.
    s = FCCmdParam("/e 18 /P 0x13 /x skipped \"Editor Window\"").switches();
    EXPECT_EQ(s.editorMode, 2); // the low 4 bits
    EXPECT_EQ(s.editorKind, 3);
    EXPECT_STREQ(s.editorTarget, "Editor Window");

    s = FCCmdParam("bare /C target /E").switches();
    EXPECT_STREQ(s.editorTarget, "target");
    EXPECT_EQ(s.editorMode, 0); // a switch without its argument

    // The editor target: the first bare argument, unless /C names one.
    EXPECT_STREQ(FCCmdParam("first \"second one\" third").switches().editorTarget, "first");
    EXPECT_STREQ(FCCmdParam("/C named bare").switches().editorTarget, "named");
}

} // namespace
