#include "foundation/UxMarkedText.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF automatic = UxMarkedText::automaticColor;

struct Expected {
    const char* text;
    COLORREF color;
    bool bold, italic, underline;
};

void expectPieces(const std::vector<UxMarkedText::Piece>& pieces,
                  const std::vector<Expected>& expected) {
    ASSERT_EQ(pieces.size(), expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].text, expected[i].text);
        EXPECT_EQ(pieces[i].color, expected[i].color);
        EXPECT_EQ(pieces[i].bold, expected[i].bold);
        EXPECT_EQ(pieces[i].italic, expected[i].italic);
        EXPECT_EQ(pieces[i].underline, expected[i].underline);
    }
}

TEST(UxMarkedText, ColourStaysAndEffectsClearAtEveryTag) {
    // 0xRRGGBB as written; the system colour value holds red in its low byte.
    expectPieces(UxMarkedText::parse("a\x81\x79"
                                     "0x123456,B i\x81\x7A"
                                     "b\x81\x79U\x81\x7A"
                                     "c"
                                     "\x81\x79-\x81\x7A"
                                     "d",
                                     932),
                 {{"a", automatic, false, false, false},
                  {"b", 0x563412, true, true, false},
                  {"c", 0x563412, false, false, true},
                  {"d", automatic, false, false, false}});
}

TEST(UxMarkedText, BracketsFollowTheCodePage) {
    EXPECT_EQ(UxMarkedText::plainText("x\xA1\xBE"
                                      "B\xA1\xBF"
                                      "y",
                                      936),
              "xy");
    EXPECT_EQ(UxMarkedText::plainText("x\x81\x79"
                                      "B\x81\x7Ay",
                                      1252),
              "xy");
    // No brackets are known for 950: the text stands as it is.
    EXPECT_EQ(UxMarkedText::plainText("x\x81\x79"
                                      "B\x81\x7Ay",
                                      950),
              "x\x81\x79"
              "B\x81\x7Ay");
}

TEST(UxMarkedText, BracketBytesInsideADoubleByteCharacterAreText) {
    // 0x88 0x81 is one character whose trail byte is 0x81; the following
    // 0x79 is 'y', not the second byte of a bracket.
    EXPECT_EQ(UxMarkedText::plainText("\x88\x81y\x81\x7A", 932), "\x88\x81y\x81\x7A");
    // An opening bracket never closed is text too.
    EXPECT_EQ(UxMarkedText::plainText("a\x81\x79"
                                      "B",
                                      932),
              "a\x81\x79"
              "B");
}

TEST(UxMarkedText, TextBeginningWithATagStylesItsFirstPiece) {
    expectPieces(UxMarkedText::parse("\x81\x79"
                                     "0xFF0000\x81\x7Ared",
                                     932),
                 {{"red", 0x0000FF, false, false, false}});
}

} // namespace
