// Marked-up dialog text: pieces of text between tags such as 【0xC00000】 or
// 【-,B】, each with the colour and effects its tag set. Attributes are
// separated by commas, blanks or tabs and known by their first character:
// "-" the automatic colour, "0" a colour written 0xRRGGBB, "B" bold,
// "I" italic, "U" underline; anything else is ignored. Every tag clears the
// effects; the colour stays until a tag changes it.
#pragma once

#include "platform/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

class UxMarkedText {
public:
    static constexpr COLORREF automaticColor = 0xFFFFFFFF;

    struct Piece {
        std::string text;
        COLORREF color = automaticColor; // system colour value: red in the low byte
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };

    // The brackets of the code page: "【" and "】" for 932, 1252 and 0 (not
    // set), their GB2312 bytes for 936, none for the others (the text then
    // stands as it is).
    static std::string_view openBracket(int codePage);
    static std::string_view closeBracket(int codePage);

    // Splits text (in codePage) into its pieces, skipping empty ones.
    static std::vector<Piece> parse(std::string_view text, int codePage);
    static std::vector<Piece> parse(std::string_view text, int codePage, std::string_view open,
                                    std::string_view close);
    // The text without its tags.
    static std::string plainText(std::string_view text, int codePage);
};
