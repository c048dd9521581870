/*
 * Tests FCString's cursor operations in a double-byte code page. Characters such as 表 (0x955C) and
 * ソ (0x835C) have a second byte equal to the backslash, so every step, search and split must move
 * by whole characters and never treat such a trail byte as '\\'. The helpers tokens and words
 * drain a string by calling getToken or getWord until it returns zero, and they collect each
 * piece.
 */
#include "foundation/FCString.h"
#include "platform/dialogs/headless/HeadlessDialogs.h"
#include "tests/strings/TestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> tokens(const char* text, const char* delims, bool keepEmpty,
                                std::vector<int>* results = nullptr) {
    FCString s(text);
    FCString token;
    std::vector<std::string> out;
    // getToken returns zero once the text is used up. Its nonzero result is kept for tests that
    // check how each token ended.
    while (int result = s.getToken(token, delims, keepEmpty)) {
        out.push_back(token.text());
        if (results) {
            results->push_back(result);
        }
    }
    return out;
}

std::vector<std::string> words(const char* text, const char* delims, bool takeDelim) {
    FCString s(text);
    FCString word;
    std::vector<std::string> out;
    while (s.getWord(word, delims, takeDelim)) {
        out.push_back(word.text());
        // Each returned word is expected to have the unit 32, whatever unit the source string has.
        EXPECT_EQ(word.unit(), 32);
    }
    return out;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(FCStringCursor, StepsOverDoubleByteCharacters) {
    // Byte layout: a at 0, 表 at 1-2, ソ at 3-4, and the backslash at 5, so the character starts are
    // 0, 1, 3 and 5, and the length is 6.
    FCString s("a表ソ\\");
    std::vector<int> forward;
    do {
        forward.push_back(int(s.cursor() - s.text()));
    } while (s.next());
    EXPECT_EQ(forward, (std::vector<int>{0, 1, 3, 5}));
    // next returns false when it lands on the terminator (offset 6) and again when it is already
    // there.
    EXPECT_FALSE(s.next());
    EXPECT_EQ(s.cursor(), s.text() + 6);
    EXPECT_TRUE(s.prev());
    EXPECT_EQ(s.cursor(), s.text() + 5);
    EXPECT_TRUE(s.prev());
    EXPECT_EQ(s.cursor(), s.text() + 3);
    EXPECT_TRUE(s.prev());
    // prev moves from 1 to 0 but returns false on reaching the start, and it stays false after
    // that.
    EXPECT_FALSE(s.prev());
    EXPECT_EQ(s.cursor(), s.text());
    EXPECT_FALSE(s.prev());
}

TEST(FCStringCursor, SeeksByCharacters) {
    FCString s("a表ソb");
    // The second argument picks the origin (0 = start, 1 = cursor, 2 = end), and the call returns
    // the character code at the new cursor. seek(1,0) lands on 表 at offset 1, and seek(1,1) moves
    // on to ソ at 3.
    EXPECT_EQ(s.seek(1, 0), 0x955C);
    EXPECT_EQ(s.seek(1, 1), 0x835C);
    EXPECT_EQ(s.seek(-1, 2), 'b');
    // From b at 5, three characters back pass 3 and 1 and reach a at 0.
    EXPECT_EQ(s.seek(-3, 1), 'a');
    EXPECT_EQ(s.seek(0, 2), 0);
    EXPECT_EQ(s.cursor(), s.text() + s.length());
    // Positions before the start or past the end give 0.
    EXPECT_EQ(s.seek(-1, 0), 0);
    EXPECT_EQ(s.seek(1, 2), 0);
    EXPECT_EQ(s.seek(9, 0), 0);
    EXPECT_EQ(s.seek(-9, 2), 0);
    // Offset 2 is 表's second byte, yet charAt still reads 表.
    s.setCursor(s.text() + 2);
    EXPECT_EQ(s.charAt(), 0x955C);
}

TEST(FCStringCursor, FindsCharactersButNotTrailBytes) {
    FCString s("表ソ\\x");
    // The 0x5C trail bytes at offsets 1 and 3 are passed over, so the real backslash at offset 4
    // is found.
    EXPECT_EQ(s.findChar('\\'), s.text() + 4);
    s.rewind();
    EXPECT_EQ(s.findChar(0x835C), s.text() + 2);
    // A failed search leaves the cursor on the terminator.
    EXPECT_EQ(s.findChar('z'), nullptr);
    EXPECT_EQ(s.cursor(), s.text() + s.length());
    s.rewind();
    EXPECT_EQ(s.findAny("x\\"), s.text() + 4);
    s.rewind();
    // The set is read as characters, so ソ matches at offset 2 as a whole.
    EXPECT_EQ(s.findAny("ソ"), s.text() + 2);
    FCString blanks("  \t表 ");
    EXPECT_EQ(blanks.skip(" \t"), blanks.text() + 3);
    blanks.seek(-1, 2);
    // The cursor starts on the final blank at offset 5 and moves back over blanks to 表 at 3.
    EXPECT_EQ(blanks.skipBack(" "), blanks.text() + 3);
    FCString allBlank("   ");
    allBlank.seek(-1, 2);
    // When only blanks remain, both skip directions return null, and skipBack leaves the cursor at
    // the start.
    EXPECT_EQ(allBlank.skipBack(" "), nullptr);
    EXPECT_EQ(allBlank.cursor(), allBlank.text());
    EXPECT_EQ(allBlank.skip(" "), nullptr);
}

TEST(FCStringCursor, FindsTextAndWords) {
    FCString s("ソ\\ab\\abc");
    // The backslash at offset 2 is the first real one, and ソ's trail byte at 1 does not start a
    // match.
    EXPECT_EQ(s.find("\\ab"), s.text() + 2);
    s.rewind();
    EXPECT_EQ(s.find("abc", "\\"), s.text() + 6);
    s.rewind();
    EXPECT_EQ(s.find("\\"), s.text() + 2);
    s.rewind();
    EXPECT_EQ(s.find("zz"), nullptr);
    EXPECT_EQ(s.cursor(), s.text() + s.length());
    FCString t("表x");
    // The only 0x5C byte is 表's trail byte, so there is no match.
    EXPECT_EQ(t.find("\\"), nullptr);
}

TEST(FCStringCursor, TakesTokens) {
    std::vector<int> results;
    // Without keepEmpty, empty pieces are dropped, and the trailing comma yields no final empty
    // token.
    EXPECT_EQ(tokens(",a,,b,", ",", false), (Texts{"a", "b"}));
    EXPECT_EQ(tokens(",a,,b,", ",", true, &results), (Texts{"", "a", "", "b"}));
    // The first three tokens report 1 and the last reports 2.
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(tokens("表\\ソ\\\\a", "\\", false), (Texts{"表", "ソ", "a"}));
    EXPECT_EQ(tokens("", ",", true), Texts{});
    std::string big = std::string(3000, 'x') + ",y";
    // A 3000-byte token must grow past the default unit without losing bytes.
    EXPECT_EQ(tokens(big.c_str(), ",", false), (Texts{std::string(3000, 'x'), "y"}));
    FCString s("k=v");
    FCString token;
    int delim = -1;
    s.getToken(token, "=", false, &delim);
    EXPECT_EQ(delim, '=');
    s.getToken(token, "=", false, &delim);
    // The second token ends at the end of text, so the delimiter reported is 0.
    EXPECT_EQ(delim, 0);
}

TEST(FCStringCursor, TakesWords) {
    EXPECT_EQ(words("C:\\dir\\file", "\\", true), (Texts{"C:\\", "dir\\", "file"}));
    // With takeDelim, each word keeps its trailing backslash, and 表示 is not cut at 表's trail byte.
    EXPECT_EQ(words("C:\\表示\\ソフト", "\\", true), (Texts{"C:\\", "表示\\", "ソフト"}));
    // Without takeDelim, runs of delimiters at either end yield no empty words.
    EXPECT_EQ(words("  one two ", " ", false), (Texts{"one", "two"}));
}

TEST(FCStringCursor, Splits) {
    FCString s(" a, b,c,d");
    FCString out[3];
    int last = 0;
    // With these arguments the three slots fill as a, b and the rest c,d, with the leading blanks
    // removed, and last reports 1.
    EXPECT_EQ(s.split(out, 3, ",", 2, " ", &last), 3);
    EXPECT_STREQ(out[0].text(), "a");
    EXPECT_STREQ(out[1].text(), "b");
    EXPECT_STREQ(out[2].text(), "c,d");
    EXPECT_EQ(last, 1);

    FCString empty("a,");
    EXPECT_EQ(empty.split(out, 3, ",", 1 | 4), 2);
    EXPECT_STREQ(out[1].text(), "");
    // Splitting leaves the cursor at the start of the text.
    EXPECT_EQ(empty.cursor(), empty.text());

    FCString kept("x,y,z");
    kept.seek(2, 0);
    // Splitting begins at the cursor (offset 2), so only y and z are counted, and the cursor stays
    // where it was.
    EXPECT_EQ(kept.split(out, 3, ",", 8, nullptr, &last), 2);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(kept.cursor(), kept.text() + 2);
}

TEST(FCStringCursor, ReadsLines) {
    FCString text("one\r\n  two\n\n \t\r\n\x81\x40 three\r\n");
    FCString line;
    Texts lines;
    // With both flags set, the expected lines show that blank lines are dropped and leading blanks
    // are removed.
    while (text.readLine(line, true, true)) {
        lines.push_back(line.text());
    }
    EXPECT_EQ(lines, (Texts{"one", "two", "three"}));
    FCString raw("a\n  b");
    raw.readLine(line);
    raw.readLine(line);
    // The default call keeps the leading blanks.
    EXPECT_STREQ(line.text(), "  b");
}

TEST(FCStringCursor, TakesSubstringsAndReportsBadPositions) {
    FCString s("abcdef");
    FCString out("unchanged");
    // Both ends are inclusive: offsets 1..3 give bcd, reversed ends are swapped, a null start
    // means the beginning, and a null end means the end.
    s.substring(out, s.text() + 1, s.text() + 3);
    EXPECT_STREQ(out.text(), "bcd");
    s.substring(out, s.text() + 4, s.text() + 2);
    EXPECT_STREQ(out.text(), "cde");
    s.substring(out, nullptr, nullptr);
    EXPECT_STREQ(out.text(), "abcdef");
    s.substring(out, s.text() + 4, nullptr);
    EXPECT_STREQ(out.text(), "ef");

    auto& dialogs = platform::HeadlessDialogs::instance();
    dialogs.clearTranscript();
    out = "unchanged";
    // An end beyond the text leaves out unchanged and shows one box listing the pointers in
    // decimal plus the length.
    s.substring(out, s.text() + 2, s.text() + 40);
    EXPECT_STREQ(out.text(), "unchanged");
    auto transcript = dialogs.transcript();
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_EQ(transcript[0].caption, "FCString class");
    EXPECT_EQ(transcript[0].flags, MB_TASKMODAL | MB_SETFOREGROUND);
    auto address = [](const char* p) { return std::to_string(reinterpret_cast<uintptr_t>(p)); };
    EXPECT_EQ(transcript[0].text, "  start:" + address(s.text() + 2) +
                                      "\n    end:" + address(s.text() + 40) +
                                      "\nstrings:" + address(s.text()) + "\n length:6");
}

TEST(FCStringCursor, StepsInOtherCodePages) {
    const char* gbk = "\xD6\xD0\x81\x5C\\";
    // In code page 936, steps from offsets 0 and 2 move two bytes each, so the 0x5C at offset 3
    // stays inside a character.
    EXPECT_EQ(nextChar(gbk, 936), gbk + 2);
    EXPECT_EQ(nextChar(gbk + 2, 936), gbk + 4);
    EXPECT_EQ(prevChar(gbk + 4, gbk, 936), gbk + 2);
    EXPECT_EQ(prevChar(gbk + 2, gbk, 936), gbk);
    EXPECT_EQ(prevChar(gbk, gbk, 936), gbk);
    // At the terminator (offset 5), nextChar does not move.
    EXPECT_EQ(nextChar(gbk + 5, 936), gbk + 5);

    // From here on, FCString calls use code page 950. findChar passes over the trail byte at 1,
    // and toLower leaves every byte as it was.
    CodePageScope scope(950);
    FCString big5("\xB3\x5C\\\xA5\x5C");
    EXPECT_EQ(big5.findChar('\\'), big5.text() + 2);
    FCString token;
    big5.rewind();
    big5.getToken(token, "\\");
    EXPECT_STREQ(token.text(), "\xB3\x5C");
    big5.toLower();
    EXPECT_STREQ(big5.text(), "\xB3\x5C\\\xA5\x5C");
}
