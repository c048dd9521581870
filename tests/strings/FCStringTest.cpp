/*
 * Tests FCString's shared representation. Copies hold one rep with a reference count until a
 * change gives the changer its own rep. The other tests cover capacity growth in units, text
 * building, reading and writing numbers, case mapping and XML escaping through map, replace,
 * equality, and conversion from wide or UTF-8 text in a chosen code page. The last test checks
 * that FCIdString carries its id through copies.
 */
#include "foundation/FCString.h"
#include "foundation/Diagnostic.h"
#include "foundation/FCIdString.h"
#include "tests/strings/TestText.h"

#include <gtest/gtest.h>

TEST(FCString, CapacityIsTheSmallestMultipleOfTheUnitAboveLengthPlusOne) {
    struct Case {
        int unit;
        int length;
        int capacity;
    } cases[] = {{256, 0, 256}, {256, 254, 256}, {256, 255, 512}, {10, 15, 32}, {32, 31, 64}};
    for (const Case& c : cases) {
        FCString s;
        s.create(c.unit, std::string(c.length, 'x').c_str());
        // Capacity is the smallest multiple of max(unit,16) strictly above length+1. With length
        // 255, 256 bytes are needed, which is not above 256, so the result is 512. Unit 10 becomes
        // 16, and 15 needs 16, which gives 32.
        EXPECT_EQ(s.rep()->capacity(), c.capacity) << c.unit << " " << c.length;
        EXPECT_EQ(s.unit(), std::max(c.unit, 16));
    }
}

TEST(FCString, CopiesShareUntilOneChanges) {
    FCString a("shared text");
    a.seek(3, 0);
    FCString b(a);
    EXPECT_EQ(a.rep(), b.rep());
    EXPECT_EQ(b.cursor(), a.cursor());
    // A copy shares both the rep and the cursor, so the count is 2.
    EXPECT_EQ(a.rep()->count(), 2);

    // Appending gives b its own rep and resets its cursor. a's count drops back to 1.
    b.append("!");
    EXPECT_STREQ(a.text(), "shared text");
    EXPECT_STREQ(b.text(), "shared text!");
    EXPECT_EQ(b.cursor(), b.text());
    EXPECT_EQ(a.rep()->count(), 1);

    FCString c(a);
    // toUpper and clear must also detach before they change anything.
    c.toUpper();
    EXPECT_STREQ(a.text(), "shared text");
    EXPECT_STREQ(c.text(), "SHARED TEXT");
    FCString d(a);
    d.clear();
    EXPECT_STREQ(a.text(), "shared text");
    EXPECT_EQ(d.length(), 0);
}

TEST(FCString, AppendInPlaceKeepsTheCursorAndGrowingMovesIt) {
    FCString s(16);
    s.append("abcd");
    s.seek(2, 0);
    // The append fits in the 16-byte unit, so the cursor stays at offset 2.
    s.append("efgh");
    EXPECT_STREQ(s.cursor(), "cdefgh");
    // Growing past the capacity moves the cursor back to the start.
    s.append("0123456789");
    EXPECT_EQ(s.cursor(), s.text());
    EXPECT_STREQ(s.text(), "abcdefgh0123456789");
    // The source points into the string's own text ("89"), and it is read correctly.
    s.append(s.text() + 16);
    EXPECT_STREQ(s.text(), "abcdefgh012345678989");
}

TEST(FCString, AssignmentSharesAndSelfAssignmentKeepsTheCursor) {
    FCString a("text");
    a.seek(2, 0);
    FCString b;
    b = a;
    EXPECT_EQ(b.rep(), a.rep());
    EXPECT_EQ(b.cursor(), a.cursor());
    b.rewind();
    // b already shares a's rep, so assigning again keeps b's rewound cursor rather than taking
    // a's.
    b = a;
    EXPECT_EQ(b.cursor(), b.text());
    b = "other";
    EXPECT_STREQ(b.text(), "other");
    b = static_cast<const char*>(nullptr);
    EXPECT_EQ(b.length(), 0);
    b = "abc";
    // A pointer into the string's own text is read before the text is replaced.
    b = b.text() + 1;
    EXPECT_STREQ(b.text(), "bc");
}

TEST(FCString, BuildsText) {
    FCString s("middle");
    s.prepend("<");
    s.append(">");
    s.append(static_cast<const char*>(nullptr));
    s.prepend(nullptr);
    EXPECT_STREQ(s.text(), "<middle>");
    FCString t;
    // A count of 2 would cut 表 in half, so only a is taken. A count past the terminator stops at
    // the terminator, and a count of 0 adds nothing.
    t.append("a表b", 2);
    EXPECT_STREQ(t.text(), "a");
    t.append("表b", 2);
    EXPECT_STREQ(t.text(), "a表");
    t.append("xyz", 10);
    t.append("xyz", 0);
    EXPECT_STREQ(t.text(), "a表xyz");
    FCString field;
    const char unterminated[3] = {'p', 'q', 'r'}; // a fixed field with no zero in it
    // With a count, the source need not have a terminator.
    field.append(unterminated, 3);
    EXPECT_STREQ(field.text(), "pqr");
    t.append(s);
    EXPECT_STREQ(t.text(), "a表xyz<middle>");
    t.clear();
    EXPECT_EQ(t.length(), 0);
    // A default-constructed string uses the unit 256.
    EXPECT_EQ(t.unit(), 256);
}

TEST(FCString, AppendsNumbers) {
    struct Case {
        long value;
        int radix;
        int width;
        char fill;
        const char* text;
    } cases[] = {
        {7, 10, 3, '0', "007"},   {12345, 10, 3, ' ', "345"}, {-5, 10, 4, '0', "00-5"},
        {255, 16, 0, ' ', "ff"},  {5, 2, 0, ' ', "101"},      {0, 10, 0, ' ', "0"},
        {-12, 10, 3, '*', "-12"}, {42, 10, 5, ' ', "   42"},
    };
    for (const Case& c : cases) {
        FCString s;
        // Width pads on the left with the fill character. A longer number keeps only its last
        // width characters (12345 with width 3 gives 345), and the fill goes before the minus sign
        // (-5 gives 00-5).
        s.appendInt(c.value, c.radix, c.width, c.fill);
        EXPECT_STREQ(s.text(), c.text) << c.value;
    }
    FCString s;
    s.appendInt(-9);
    s.appendUInt(4294967295UL, 16, 0, ' ');
    s.appendUInt(3, 10, 2, '0');
    EXPECT_STREQ(s.text(), "-9ffffffff03");
}

TEST(FCString, ReadsNumbers) {
    struct Case {
        const char* text;
        int signedValue;
        unsigned int unsignedValue;
    } cases[] = {
        {"0x1F", 31, 31},
        {"0b101", 5, 5},
        {"0x", 0, 0},
        {"", 0, 0},
        {"-42abc", -42, 0U - 42},
        {"12", 12, 12},
        {"0xffffffff", -1, 0xFFFFFFFFu},
        {"0b2", 0, 0},
        {"99999999999", INT_MAX, 0xFFFFFFFFu},
    };
    // Prefixes 0x and 0b choose hex and binary, and reading stops at the first non-digit. On
    // overflow, toInt clamps to INT_MAX and toUInt to 0xFFFFFFFF, while 0xffffffff read as signed
    // gives -1.
    for (const Case& c : cases) {
        FCString s(c.text);
        EXPECT_EQ(s.toInt(), c.signedValue) << c.text;
        EXPECT_EQ(s.toUInt(), c.unsignedValue) << c.text;
    }
    FCString s("a=0x10");
    s.seek(2, 0);
    // The true argument reads from the cursor. Without it, reading starts at a and gives 0, and
    // neither call moves the cursor.
    EXPECT_EQ(s.toInt(true), 16);
    EXPECT_EQ(s.toUInt(true), 16u);
    EXPECT_EQ(s.toInt(), 0);
    EXPECT_EQ(s.cursor(), s.text() + 2);
}

TEST(FCString, ChangesCaseOfAsciiLettersOnly) {
    FCString s("アBソ表z");
    // toLower and toUpper change only ASCII letters. map with LCMAP_LOWERCASE also lowers
    // full-width letters.
    s.toLower();
    EXPECT_STREQ(s.text(), "アbソ表z");
    s.toUpper();
    EXPECT_STREQ(s.text(), "アBソ表Z");
    s.map(int(LCMAP_LOWERCASE));
    EXPECT_STREQ(s.text(), "アbソ表z");
    FCString wide("ＡＢＣ");
    wide.map(int(LCMAP_LOWERCASE));
    EXPECT_STREQ(wide.text(), "ａｂｃ");
}

TEST(FCString, EscapesAndUnescapesXml) {
    FCString s("a&b\"c<d>&quot;");
    s.seek(3, 0);
    // Escaping covers the whole text despite the cursor at 3, resets the cursor, and escapes the &
    // of an existing &quot; as well. map(-3) restores the original text.
    s.map(-2);
    EXPECT_STREQ(s.text(), "a&amp;b&quot;c&lt;d&gt;&amp;quot;");
    EXPECT_EQ(s.cursor(), s.text());
    s.map(-3);
    EXPECT_STREQ(s.text(), "a&b\"c<d>&quot;");
}

TEST(FCString, ReplacesEveryOccurrenceFromTheCursor) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* result;
        int count;
    } cases[] = {
        {"%1%1", "%1", "x", "xx", 2},
        {"aaa", "aa", "b", "ba", 1},
        {"abc", "", "x", "abc", 0},
        {"abc", "z", "x", "abc", 0},
        {"a\\b", "\\", "/", "a/b", 1},
        {"表\\ソ", "\\", "/", "表/ソ", 1}, // the trail bytes 0x5C are no backslashes
        {"x表y", "\\", "/", "x表y", 0},
        {"%10%1", "%1", "A", "A0A", 2},
        {"ab", "b", nullptr, "a", 1},
    };
    for (const Case& c : cases) {
        FCString s(c.text);
        // Replacing runs left to right without overlap ("aaa" with "aa" gives "ba"). It matches
        // inside longer text (%10), skips trail bytes, does nothing for an empty pattern, and
        // deletes when the replacement is null.
        EXPECT_EQ(s.replace(c.pattern, c.replacement), c.count) << c.text;
        EXPECT_STREQ(s.text(), c.result) << c.text;
        if (*c.pattern) {
            EXPECT_EQ(s.cursor(), s.text() + s.length());
        }
    }
    FCString s("xaxa");
    // Replacing starts at the cursor, so the a at offset 1 is kept.
    s.seek(2, 0);
    EXPECT_EQ(s.replace("a", "b"), 1);
    EXPECT_STREQ(s.text(), "xaxb");
}

TEST(FCString, ComparesBytesForEquality) {
    FCString s("Text");
    // Comparison is byte for byte and case-sensitive, and an empty string equals nullptr.
    EXPECT_TRUE(s == "Text");
    EXPECT_FALSE(s == "text");
    EXPECT_TRUE(s != "TEXT");
    EXPECT_TRUE(s == FCString("Text"));
    EXPECT_TRUE(FCString() == nullptr);
}

TEST(FCString, ConvertsFromWideAndUtf8) {
    FCString s("old");
    s.fromUtf8(utf8(u8"表示ソフト").c_str());
    EXPECT_STREQ(s.text(), "表示ソフト");
    s.fromWide(L"ソ表");
    EXPECT_STREQ(s.text(), "ソ表");
    // An explicit code page overrides the default for this one conversion.
    s.fromWide(L"中文", 936);
    EXPECT_STREQ(s.text(), "\xD6\xD0\xCE\xC4");
    CodePageScope scope(950);
    // Under the 950 scope, fromUtf8 produces bytes in that page, and a null source empties the
    // string.
    s.fromUtf8(utf8(u8"許功").c_str());
    EXPECT_STREQ(s.text(), "\xB3\x5C\xA5\x5C");
    s.fromUtf8(nullptr);
    EXPECT_EQ(s.length(), 0);
}

TEST(FCIdString, CarriesAnIdThroughCopies) {
    FCIdString a("/E");
    // A new FCIdString has the id -1. Copy construction and assignment both carry the id.
    EXPECT_EQ(a.id(), -1);
    a.setId(1);
    FCIdString b(a);
    EXPECT_EQ(b.id(), 1);
    EXPECT_STREQ(b.text(), "/E");
    FCIdString c;
    c = b;
    EXPECT_EQ(c.id(), 1);
    EXPECT_EQ(FCIdString("x", 7).id(), 7);
}
