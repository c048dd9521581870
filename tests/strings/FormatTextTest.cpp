/*
 * Tests platform::formatText, a printf-style formatter that cuts its output at formatLimit bytes
 * without splitting characters, and FCString::create, which formats into the string. The format
 * helper fills a buffer with 0x7E guard bytes, then checks for a terminator at the returned length
 * and that no byte past formatLimit+1 was touched.
 */
#include "platform/text/FormatText.h"
#include "foundation/FCString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string format(const char* pattern, ...) {
    char buffer[platform::formatLimit + 16];
    std::memset(buffer, 0x7E, sizeof buffer);
    va_list args;
    va_start(args, pattern);
    int length = platform::formatText(buffer, pattern, args);
    va_end(args);
    EXPECT_EQ(buffer[length], 0);
    // The formatter may use formatLimit+1 bytes (text plus terminator). Every byte after that must
    // still be the guard.
    for (size_t i = platform::formatLimit + 1; i < sizeof buffer; ++i) {
        EXPECT_EQ(buffer[i], 0x7E) << "written past the buffer";
    }
    return std::string(buffer, length);
}

} // namespace

TEST(FormatText, FollowsTheWindowsConventions) {
    EXPECT_EQ(format("%d|%i|%u", -5, 7, 4000000000u), "-5|7|4000000000");
    EXPECT_EQ(format("[%5d][%-5d][%05d][%+d][% d]", 42, 42, -42, 3, 3),
              "[   42][42   ][-0042][+3][ 3]");
    EXPECT_EQ(format("%x %X %#x %#X %o %#o", 255, 255, 255, 255, 8, 8), "ff FF 0xff 0XFF 10 010");
    EXPECT_EQ(format("%.3d|%5.3d|%.0d", 7, 7, 0), "007|  007|");
    EXPECT_EQ(format("%c%c|%3c|%-3c|", 'a', 'b', 'x', 'y'), "ab|  x|y  |");
    EXPECT_EQ(format("%s|%.2s|%5s|%-5s|", "text", "text", "ab", "ab"), "text|te|   ab|ab   |");
    EXPECT_EQ(format("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(format("100%%"), "100%");
    EXPECT_EQ(format("%ld %lu %lld", -1L, 5UL, 1LL << 40), "-1 5 1099511627776");
    // %h keeps 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(format("%hd %hu", 70000, 70000), "4464 4464");
    // The L, F and N modifiers are accepted and have no effect on the output.
    EXPECT_EQ(format("%Ld %Fs %Nx", 12, "far", 255), "12 far ff");
    EXPECT_EQ(format("%*d|%-*d|%.*s", 4, 1, 3, 2, 1, "xyz"), "   1|2  |x");
    // %p prints uppercase hex zero-padded to two digits per pointer byte. ABC uses 3 of them, so
    // on 8-byte pointers 13 zeros come first.
    EXPECT_EQ(format("%p", reinterpret_cast<void*>(0xABC)),
              std::string(2 * sizeof(void*) - 3, '0') + "ABC");
    // %f comes out as the bare letter f, and the %d after it still prints 3.
    EXPECT_EQ(format("%f|%d", 1.5, 3), "f|3");
    int count = 0;
    // %n stores the number of bytes written so far.
    EXPECT_EQ(format("abc%n", &count), "abc");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(format("%s", "表"), "表");
}

TEST(FormatText, CutsAt1024BytesWithoutSplittingCharacters) {
    std::string long1(2000, 'a');
    EXPECT_EQ(format("%s", long1.c_str()), std::string(1024, 'a'));
    EXPECT_EQ(format("%2000d", 1).size(), 1024u);
    EXPECT_EQ(format("%1500c", 'x').size(), 1024u);
    std::string edge = std::string(1023, 'a') + "表";
    // 1023 bytes plus the two-byte 表 would need 1025, so the whole character is dropped. With 1022
    // bytes it fits exactly.
    EXPECT_EQ(format("%s", edge.c_str()), std::string(1023, 'a'));
    std::string exact = std::string(1022, 'a') + "表";
    EXPECT_EQ(format("%s", exact.c_str()), exact);
}

TEST(FormatText, StringCreateFormatsIntoTheEmptiedString) {
    FCString s("old");
    s.create("%s=%d", "key", 12);
    EXPECT_STREQ(s.text(), "key=12");
    s.create(static_cast<LPCTSTR>(nullptr));
    EXPECT_EQ(s.length(), 0);
    std::string wide(300, 'w');
    s.create("%100c%s", 'c', wide.c_str());
    // %100c gives 99 spaces and c, and with 300 more bytes the total is 400, well past the default
    // unit.
    EXPECT_EQ(s.length(), 400);
}

// The string's own text as an argument, or as the format, is read before
// the string is emptied.
TEST(FormatText, StringCreateMayFormatItsOwnText) {
    FCString s("hello");
    s.create("%s!", s.text());
    EXPECT_STREQ(s.text(), "hello!");
    FCString copy = s;
    // copy shares s's rep, so rebuilding s must leave copy's text unchanged.
    s.create("<%s|%s>", s.text(), copy.text());
    EXPECT_STREQ(s.text(), "<hello!|hello!>");
    EXPECT_STREQ(copy.text(), "hello!");
    FCString format("%d%%");
    // Here the format itself is the string's own text.
    format.create(format.text(), 50);
    EXPECT_STREQ(format.text(), "50%");
}
