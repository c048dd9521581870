/*
 * Splits marked-up text into styled pieces. parse finds each open bracket and the close bracket
 * after it, both at character boundaries, and emits the text before the tag with the current
 * style. applyTag then updates that style from the tag's attributes, so a colour set once carries
 * over to later pieces. plainText joins the pieces' text.
 */
#include "foundation/UxMarkedText.h"

#include "platform/text/CodePage.h"

#include <cstdlib>

namespace {

bool isSeparator(char c) {
    return c == ',' || c == ' ' || c == '\t';
}

// 0xRRGGBB as written becomes the system colour value, red in the low byte.
COLORREF colorOf(const std::string& attribute) {
    // Example: "0xC00000" parses to 0xC00000 and is swapped to 0x0000C0. strtoul in base 16
    // accepts the 0x prefix, and bits above 24 are masked off.
    unsigned long rgb = std::strtoul(attribute.c_str(), nullptr, 16) & 0xFFFFFF;
    return COLORREF(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

void applyTag(std::string_view tag, UxMarkedText::Piece& style) {
    style.bold = style.italic = style.underline = false;
    std::size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && isSeparator(tag[i]))
            ++i;
        std::size_t end = i;
        while (end < tag.size() && !isSeparator(tag[end]))
            ++end;
        std::string attribute(tag.substr(i, end - i));
        i = end;
        if (attribute.empty())
            continue;
        // Only the first character selects the attribute, so "bold" and "b" act alike; a "0"
        // attribute is read whole as hex.
        switch (attribute[0]) {
        case '-':
            style.color = UxMarkedText::automaticColor;
            break;
        case '0':
            style.color = colorOf(attribute);
            break;
        case 'B':
        case 'b':
            style.bold = true;
            break;
        case 'I':
        case 'i':
            style.italic = true;
            break;
        case 'U':
        case 'u':
            style.underline = true;
            break;
        default:
            break;
        }
    }
}

// The offset of needle at a character boundary of text from `from`, or npos.
std::size_t findAtCharacter(std::string_view text, std::string_view needle, std::size_t from,
                            int codePage) {
    for (std::size_t i = from; i < text.size();) {
        if (text.substr(i, needle.size()) == needle)
            return i;
        // Stepping over both bytes of a double-byte character keeps a bracket from matching across
        // a trail byte and the next lead byte; a lead byte at the very end steps by one.
        bool doubleByte = platform::isLeadByte(codePage, static_cast<unsigned char>(text[i]));
        i += doubleByte && i + 1 < text.size() ? 2 : 1;
    }
    return std::string_view::npos;
}

} // namespace

std::string_view UxMarkedText::openBracket(int codePage) {
    switch (codePage) {
    case 0:
    case 932:
    case 1252:
        return "\x81\x79";
    case 936:
        return "\xA1\xBE";
    default:
        return {};
    }
}

std::string_view UxMarkedText::closeBracket(int codePage) {
    switch (codePage) {
    case 0:
    case 932:
    case 1252:
        return "\x81\x7A";
    case 936:
        return "\xA1\xBF";
    default:
        return {};
    }
}

std::vector<UxMarkedText::Piece> UxMarkedText::parse(std::string_view text, int codePage) {
    return parse(text, codePage, openBracket(codePage), closeBracket(codePage));
}

std::vector<UxMarkedText::Piece> UxMarkedText::parse(std::string_view text, int codePage,
                                                     std::string_view open,
                                                     std::string_view close) {
    std::vector<Piece> pieces;
    Piece style;
    std::size_t at = 0;
    while (at < text.size()) {
        // Without brackets for the code page, the whole text becomes one piece.
        std::size_t tag = open.empty() || close.empty() ? std::string_view::npos
                                                        : findAtCharacter(text, open, at, codePage);
        std::size_t tagEnd = tag == std::string_view::npos
                                 ? tag
                                 : findAtCharacter(text, close, tag + open.size(), codePage);
        if (tagEnd == std::string_view::npos)
            tag = text.size(); // an unclosed bracket is text
        // A tag at the start or two adjacent tags produce no empty piece.
        if (tag > at) {
            style.text = text.substr(at, tag - at);
            pieces.push_back(style);
        }
        if (tagEnd == std::string_view::npos)
            break;
        applyTag(text.substr(tag + open.size(), tagEnd - tag - open.size()), style);
        at = tagEnd + close.size();
    }
    return pieces;
}

std::string UxMarkedText::plainText(std::string_view text, int codePage) {
    std::string plain;
    for (const Piece& piece : parse(text, codePage))
        plain += piece.text;
    return plain;
}
