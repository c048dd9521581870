/*
 * Checks the code page layer: the current code page and how 0 and CP_THREAD_ACP resolve to it,
 * lead bytes, and stepping through double-byte and UTF-8 text both ways. It also covers character
 * codes, conversion to and from UTF-8, UTF-16 and wide strings, case mapping and comparison. Most
 * functions take the code page explicitly, so each table runs one function against 932, 936, 950,
 * 1252 or 65001 case by case.
 */
#include "platform/text/CodePage.h"
#include "tests/strings/TestText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace platform;

TEST(CodePage, CurrentCodePageStartsAt932AndFollowsSettings) {
    // 932 is the starting value; CodePageScope sets 936 for the rest of this test.
    EXPECT_EQ(currentCodePage(), 932);
    CodePageScope scope(936);
    EXPECT_EQ(currentCodePage(), 936);
    // 0 and CP_THREAD_ACP both mean the current code page; any other number is returned as given.
    EXPECT_EQ(resolveCodePage(0), 936);
    EXPECT_EQ(resolveCodePage(int(CP_THREAD_ACP)), 936);
    EXPECT_EQ(resolveCodePage(950), 950);
}

TEST(CodePage, LeadBytesFollowEachCodePage) {
    struct Case {
        int codePage;
        unsigned char byte;
        bool lead;
    } cases[] = {
        {932, 0x80, false}, {932, 0x81, true},  {932, 0x9F, true},   {932, 0xA0, false},
        {932, 0xDF, false}, {932, 0xE0, true},  {932, 0xFC, true},   {932, 0xFD, false},
        {936, 0x80, false}, {936, 0x81, true},  {936, 0xFE, true},   {936, 0xFF, false},
        {950, 0xA1, true},  {950, 0x7F, false}, {1252, 0x81, false}, {65001, 0xE3, false},
    };
    // In 932 the lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC, which leaves half-width katakana
    // single. In 936 they run from 0x81 to 0xFE, and 1252 and 65001 report none.
    for (const Case& c : cases) {
        EXPECT_EQ(isLeadByte(c.codePage, c.byte), c.lead) << c.codePage << " " << int(c.byte);
    }
}

TEST(CodePage, SteppingKeepsDoubleByteCharactersWhole) {
    struct Case {
        int codePage;
        const char* text;
        std::vector<int> starts; // offsets of the characters
    } cases[] = {
        {932, "a\x95\x5C\x83\x5C\\", {0, 1, 3, 5}},   // a 表 ソ backslash
        {932, "\x81\x81\x81\x81\x81\x81", {0, 2, 4}}, // ＝＝＝: trails look like leads
        {932,
         "\x83\x41"
         "A\xB1",
         {0, 2, 3}},                                      // ア A half-width ｱ
        {936, "\xD6\xD0\xCE\xC4x\x81\x5C", {0, 2, 4, 5}}, // 中文 x 乗
        {936, "\x81\x81\x81\x81", {0, 2}},
        {950, "\xB3\x5C\xA5\x5C\\", {0, 2, 4}}, // 許功 backslash
        {1252, "caf\xE9", {0, 1, 2, 3}},
        {65001, "a\xE8\xA1\xA8\xF0\x9F\x98\x80z", {0, 1, 4, 8}},
    };
    // Trail bytes such as 0x5C or 0x81 look like backslashes or leads. Stepping back therefore
    // takes the start of the text and has to land on the same offsets as stepping forward.
    for (const Case& c : cases) {
        const char* end = c.text + std::strlen(c.text);
        std::vector<int> forward;
        for (const char* p = c.text; *p; p = charNext(p, c.codePage)) {
            forward.push_back(int(p - c.text));
        }
        EXPECT_EQ(forward, c.starts) << c.codePage;
        std::vector<int> backward;
        for (const char* p = end; p > c.text;) {
            p = charPrev(c.text, p, c.codePage);
            backward.insert(backward.begin(), int(p - c.text));
        }
        EXPECT_EQ(backward, c.starts) << c.codePage;
        // At the terminator charNext stays put, and charPrev at the start returns the start.
        EXPECT_EQ(charNext(end, c.codePage), end);
        EXPECT_EQ(charPrev(c.text, c.text, c.codePage), c.text);
    }
}

TEST(CodePage, LeadByteBeforeTheEndCountsAsOneByte) {
    const char text[] = "a\x95";
    // A lead byte followed by the terminator is stepped over alone, and its code is that single
    // byte.
    EXPECT_EQ(charNext(text + 1, 932), text + 2);
    EXPECT_EQ(charCode(text + 1, 932), 0x95u);
    // A pair's code is the lead then the trail, so 0x95 0x5C gives 0x955C; in 1252 only the first
    // byte counts.
    EXPECT_EQ(charCode("\x95\x5C", 932), 0x955Cu);
    EXPECT_EQ(charCode("\x95\x5C", 1252), 0x95u);
}

TEST(CodePage, ConvertsWithTheWindowsTables) {
    struct Case {
        int codePage;
        const char* bytes;
        std::string text;
    } cases[] = {
        {932, "\x95\x5C\x8E\xA6", utf8(u8"表示")},
        {932, "\x81\x60\x81\x7C", utf8(u8"\uFF5E\uFF0D")}, // CP932, not JIS X 0208 mapping
        {932, "\xB1", utf8(u8"ｱ")},
        {936, "\xD6\xD0\xCE\xC4", utf8(u8"中文")},
        {950, "\xB3\x5C\xA5\x5C", utf8(u8"許功")},
        {1252, "caf\xE9 \x80", utf8(u8"café €")},
        {65001, "\xE8\xA1\xA8", utf8(u8"表")},
    };
    // Each case round-trips through UTF-8, UTF-16 and wide strings back to the same bytes.
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf8(c.bytes, c.codePage), c.text) << c.codePage;
        EXPECT_EQ(fromUtf8(c.text, c.codePage), c.bytes) << c.codePage;
        std::u16string utf16 = toUtf16(c.bytes, c.codePage);
        EXPECT_EQ(fromUtf16(utf16, c.codePage), c.bytes) << c.codePage;
        EXPECT_EQ(fromWide(toWide(c.bytes, c.codePage), c.codePage), c.bytes) << c.codePage;
    }
}

TEST(CodePage, BadInputIsReplacedNotDropped) {
    // A lead byte with no trail and an invalid UTF-8 byte each become U+FFFD rather than
    // vanishing.
    EXPECT_EQ(toUtf8("a\x81", 932), utf8(u8"a\uFFFD"));
    EXPECT_EQ(toUtf8("\xFF"
                     "b",
                     65001),
              utf8(u8"\uFFFDb"));
    const std::string smiley = "\xF0\x9F\x98\x80"; // U+1F600, beyond every code page
    // A character that 932 cannot hold becomes one question mark.
    EXPECT_EQ(fromUtf8("a" + smiley + "b", 932), "a?b");
    EXPECT_EQ(toUtf16(smiley, 65001), (std::u16string{0xD83D, 0xDE00}));
    // UTF-16 needs a surrogate pair for U+1F600, while the wide string holds it in a single
    // wchar_t.
    EXPECT_EQ(toWide(smiley, 65001), std::wstring(1, wchar_t(0x1F600)));
}

TEST(CodePage, AsciiCaseChangeNeverTouchesTrailBytes) {
    char text[] = "\x83\x41"
                  "Ab\x83\x61";
    // The trails 0x41 and 0x61 are ASCII letters, yet case changes in either direction leave them
    // as they are.
    toLowerAscii(text, 932);
    EXPECT_STREQ(text, "\x83\x41"
                       "ab\x83\x61");
    toUpperAscii(text, 932);
    EXPECT_STREQ(text, "\x83\x41"
                       "AB\x83\x61");
}

TEST(CodePage, MapCaseCoversOtherScripts) {
    // Full-width Latin, Greek and Cyrillic change case, while katakana and kanji do not.
    EXPECT_EQ(toUtf8(mapCase(fromUtf8(utf8(u8"ＡＢア表Zz"), 932), LCMAP_LOWERCASE, 932), 932),
              utf8(u8"ａｂア表zz"));
    EXPECT_EQ(toUtf8(mapCase(fromUtf8(utf8(u8"αβγджabc"), 932), LCMAP_UPPERCASE, 932), 932),
              utf8(u8"ΑΒΓДЖABC"));
    EXPECT_EQ(mapCase("\xC0\xC9 \xFF", LCMAP_LOWERCASE, 1252), "\xE0\xE9 \xFF");
    // In 1252, 0xFF uppercases to 0x9F.
    EXPECT_EQ(mapCase("\xE0\xE9 \xFF", LCMAP_UPPERCASE, 1252), "\xC0\xC9 \x9F");
    // Flags of 0 return the text unchanged.
    EXPECT_EQ(mapCase("\x83\x41"
                      "A",
                      0, 932),
              "\x83\x41"
              "A");
}

TEST(CodePage, ComparisonSortsLikeWordSortAndEqualsOnlyIdenticalBytes) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"abc", "abc", 0}, {"a", "B", -1},
        {"B", "a", 1},     {"a", "A", -1},
        {"abC", "abc", 1}, {"ab", "abc", -1},
        {"", "a", -1},     {"\x95\x5C", "z", 1},
        {"Ab", "aC", -1},  {"\x83\x41", "\x83\x61", -1},
    };
    // Letters compare first without case, so a < B and Ab < aC; only at equal letters does
    // lowercase sort before uppercase. A shorter prefix comes first, and the only zero here is for
    // identical bytes.
    for (const Case& c : cases) {
        int order = compare(c.a, c.b, 932);
        EXPECT_EQ(order < 0 ? -1 : order > 0 ? 1 : 0, c.order) << c.a << " " << c.b;
    }
    // When case is ignored, ABC and abc compare equal.
    EXPECT_EQ(compareIgnoreCase("ABC", "abc", 932), 0);
    EXPECT_LT(compareIgnoreCase("abc", "ABD", 932), 0);
}
