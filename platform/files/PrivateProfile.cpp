/*
 * Reads and edits private-profile files as an ordered list of sections, each an ordered list of
 * parsed lines that keep their original text. A Profile is built from the whole file: the
 * byte-order mark picks the encoding, Unicode files become UTF-8 lines, and each line joins the
 * section opened by the last header. Lookups convert the caller's code-page names with internal()
 * and results back with external(); copyText and copyList then fill the caller's buffer.
 * writePrivateProfileString holds a FolderLock while it reads, edits and replaces the file.
 */
#include "platform/files/PrivateProfile.h"

#include "platform/files/AtomicFile.h"
#include "platform/text/CodePage.h"
#include "platform/system/SystemError.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The characters that Windows trims around names and values.
constexpr std::string_view spaces = " \t\r\v\f";

// Example: "  a b \t" gives "a b"; text made only of spaces gives an empty view.
std::string_view trim(std::string_view text) {
    auto first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// Copies both views because compareIgnoreCase takes zero-terminated text; the code page is that of
// the lines, so Unicode files compare as UTF-8.
bool sameName(std::string_view a, std::string_view b, int codePage) {
    return compareIgnoreCase(std::string(a).c_str(), std::string(b).c_str(), codePage) == 0;
}

// How a file holds its text: in the code page, or (as Windows also reads and
// writes them) in UTF-8 or UTF-16LE announced by a byte-order mark.
enum class Encoding { codePage, utf8, utf16le };

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16leMark = "\xFF\xFE";

// Only the first bytes decide: a file with neither mark, an empty one included, is code-page text
// and passes through unconverted.
Encoding encodingOf(std::string_view bytes) {
    if (bytes.substr(0, utf8Mark.size()) == utf8Mark) {
        return Encoding::utf8;
    }
    return bytes.substr(0, utf16leMark.size()) == utf16leMark ? Encoding::utf16le
                                                              : Encoding::codePage;
}

// The lines of a Unicode file are kept in UTF-8, so that lines nobody changes
// are written back as they were, characters outside the code page included.
std::string toLines(std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::utf8) {
        return std::string(bytes.substr(utf8Mark.size()));
    }
    if (encoding == Encoding::codePage) {
        return std::string(bytes);
    }
    // Bytes after the mark are paired low byte first; an odd last byte is dropped because the loop
    // needs both bytes of a unit.
    std::u16string units;
    for (size_t i = utf16leMark.size(); i + 1 < bytes.size(); i += 2) {
        units.push_back(char16_t(BYTE(bytes[i]) | BYTE(bytes[i + 1]) << 8));
    }
    return fromUtf16(units, CP_UTF8);
}

std::string toBytes(const std::string& lines, Encoding encoding) {
    if (encoding == Encoding::utf8) {
        return std::string(utf8Mark) + lines;
    }
    if (encoding == Encoding::codePage) {
        return lines;
    }
    // The reverse of toLines: the mark, then each unit low byte first.
    std::string bytes(utf16leMark);
    for (char16_t unit : toUtf16(lines, CP_UTF8)) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

// One pair of matching quotes around a value is not part of it.
std::string_view stripQuotes(std::string_view value) {
    // Example: 'x' gives x, while "x' and a lone quote are kept as they are.
    if (value.size() > 1 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

struct Line {
    std::string text; // as in the file, without its line break
    std::string key;  // empty for blank lines and comments
    // nullopt when the line has no '=', which readers treat like a missing key.
    std::optional<std::string> value;
};

struct Section {
    std::string header; // the "[name]" line; empty for the lines before the first section
    std::string name;
    std::vector<Line> lines;
};

// A line without '=' takes its whole trimmed text as key; a line starting with '=' gets an empty
// key, so lookups and lists skip it like a comment.
Line parseLine(std::string text) {
    Line line{std::move(text), {}, std::nullopt};
    std::string_view body = trim(line.text);
    if (body.empty() || body.front() == ';') {
        return line;
    }
    auto equals = body.find('=');
    line.key = trim(body.substr(0, equals));
    if (equals != std::string_view::npos) {
        line.value = std::string(trim(body.substr(equals + 1)));
    }
    return line;
}

// A "[name]" line: the name between the bracket and the last closing bracket.
std::optional<std::string> sectionName(std::string_view text) {
    std::string_view body = trim(text);
    // Text after the last ']' is dropped: "[ a ] ;x" names "a". close is at least 1 here because
    // the front is '['.
    auto close = body.rfind(']');
    if (body.empty() || body.front() != '[' || close == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(trim(body.substr(1, close - 1)));
}

class Profile {
public:
    // The initializer of m_codePage reads m_encoding, which works only because m_encoding is
    // declared first.
    explicit Profile(const std::string& bytes)
        : m_encoding(encodingOf(bytes)),
          m_codePage(m_encoding == Encoding::codePage ? currentCodePage() : int(CP_UTF8)) {
        std::string text = toLines(bytes, m_encoding);
        // The unnamed first section takes the lines before any header, so addLine always has a
        // section to append to.
        m_sections.emplace_back();
        // A bare \n is kept only when the file has no \r\n at all; an empty or mixed file is
        // written back with \r\n.
        m_lineBreak = text.find("\r\n") == std::string::npos && text.find('\n') != std::string::npos
                          ? "\n"
                          : "\r\n";
        size_t start = 0;
        // Stops at the end of the text, so a final line break adds no empty line and an empty file
        // yields no lines.
        while (start < text.size()) {
            size_t end = std::min(text.find('\n', start), text.size());
            std::string lineText = text.substr(start, end - start);
            if (!lineText.empty() && lineText.back() == '\r') {
                lineText.pop_back();
            }
            addLine(std::move(lineText));
            start = end + 1;
        }
    }

    static Profile read(const char* path) {
        std::string text;
        readWholeFile(path, text);
        return Profile(text);
    }

    // Names and values of the caller (in the current code page) as the lines
    // hold them, and back.
    std::string internal(std::string_view text) const {
        return m_encoding == Encoding::codePage ? std::string(text) : toUtf8(text);
    }
    std::string external(std::string_view text) const {
        return m_encoding == Encoding::codePage ? std::string(text) : fromUtf8(text);
    }

    // Every line, the last included, gets m_lineBreak, so a file that ended without a break gains
    // one when written.
    std::string bytes() const {
        std::string out;
        for (const Section& section : m_sections) {
            if (!section.header.empty()) {
                out += section.header + m_lineBreak;
            }
            for (const Line& line : section.lines) {
                out += line.text + m_lineBreak;
            }
        }
        return toBytes(out, m_encoding);
    }

    // Starts after the unnamed first section, which can therefore never be found by name; of
    // duplicate headers the first wins.
    const Section* find(std::string_view name) const {
        auto found = std::find_if(m_sections.begin() + 1, m_sections.end(), [&](const Section& s) {
            return sameName(s.name, name, m_codePage);
        });
        return found == m_sections.end() ? nullptr : &*found;
    }
    Section* find(std::string_view name) {
        return const_cast<Section*>(std::as_const(*this).find(name));
    }

    // The cast only lets keyPosition be reused; nothing in the section is changed.
    const Line* findKey(const Section& section, std::string_view key) const {
        auto found = keyPosition(const_cast<Section&>(section), key);
        return found == section.lines.end() ? nullptr : &*found;
    }

    const std::vector<Section>& sections() const { return m_sections; }

    // A missing section is appended with the header "[name]". An existing key keeps its spelling,
    // but its line is rebuilt, so spacing around the value is lost.
    void set(std::string_view sectionName, std::string_view key, std::string_view value) {
        Section* section = find(sectionName);
        if (!section) {
            section = &m_sections.emplace_back();
            section->name = sectionName;
            section->header = "[" + section->name + "]";
        }
        auto& lines = section->lines;
        auto present = keyPosition(*section, key);
        if (present != lines.end()) {
            *present = parseLine(present->key + "=" + std::string(value));
            return;
        }
        // The new line goes just after the last key line, so comments and blank lines after the
        // keys stay below it; without keys rend().base() is begin(). Example: lines k1=a, ;c,
        // blank make the new key the second line.
        auto lastKey = std::find_if(lines.rbegin(), lines.rend(),
                                    [](const Line& l) { return !l.key.empty(); });
        lines.insert(lastKey.base(), parseLine(std::string(key) + "=" + std::string(value)));
    }

    bool removeKey(std::string_view sectionName, std::string_view key) {
        Section* section = find(sectionName);
        return section && removeKey(*section, key);
    }

    bool removeSection(std::string_view name) {
        const Section* section = find(name);
        if (!section) {
            return false;
        }
        // Turns the pointer back into an index; the header, keys and comments of the first
        // matching section all go.
        m_sections.erase(m_sections.begin() + (section - m_sections.data()));
        return true;
    }

private:
    void addLine(std::string text) {
        if (auto name = sectionName(text)) {
            Section& section = m_sections.emplace_back();
            section.header = std::move(text);
            section.name = std::move(*name);
        } else {
            m_sections.back().lines.push_back(parseLine(std::move(text)));
        }
    }

    // The first line with a non-empty matching key wins, so set and removeKey change only the
    // first of duplicate keys.
    std::vector<Line>::iterator keyPosition(Section& section, std::string_view key) const {
        return std::find_if(section.lines.begin(), section.lines.end(), [&](const Line& l) {
            return !l.key.empty() && sameName(l.key, key, m_codePage);
        });
    }

    bool removeKey(Section& section, std::string_view key) {
        auto found = keyPosition(section, key);
        if (found == section.lines.end()) {
            return false;
        }
        section.lines.erase(found);
        return true;
    }

    Encoding m_encoding;
    int m_codePage;                  // of the lines
    std::vector<Section> m_sections; // the first holds the lines before any section
    std::string m_lineBreak;
};

// Always terminates. Example: "hello" with size 4 gives "hel" and returns 3; a null buffer or size
// 0 writes nothing.
DWORD copyText(std::string_view text, char* buffer, DWORD size) {
    if (!buffer || size == 0) {
        return 0;
    }
    DWORD count = DWORD(std::min<size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

// Names each followed by a zero, then one more zero; a list that does not fit
// is cut and still ends in two zeros.
DWORD copyList(const std::vector<std::string>& names, char* buffer, DWORD size) {
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    if (!buffer || size < 2) {
        if (buffer && size == 1) {
            buffer[0] = '\0';
        }
        return 0;
    }
    // Two bytes are kept for the final zeros, so a cut can fall inside a name. Example: "ab" and
    // "cd" make 6 bytes; size 6 copies "ab\0c", adds two zeros and returns 4. An empty list gives
    // two zeros and 0.
    DWORD count = DWORD(std::min<size_t>(list.size(), size - 2));
    std::memcpy(buffer, list.data(), count);
    buffer[count] = '\0';
    buffer[count + 1] = '\0';
    return count;
}

// Only trailing spaces are removed, not tabs or leading blanks, before one pair of quotes is
// stripped.
std::string defaultText(const char* defaultValue) {
    std::string_view text = defaultValue ? defaultValue : "";
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(stripQuotes(text));
}

bool hasLineBreak(const char* text) {
    return text && std::strpbrk(text, "\r\n");
}

// RtlCharToInteger with base 0, the reading of GetPrivateProfileIntA.
UINT toInteger(std::string_view text) {
    // Unsigned arithmetic: overflow wraps and a minus sign negates modulo 2^32, so "-0x1F" reads
    // 31 and returns 4294967265.
    text = trim(text);
    bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    unsigned base = 10;
    // Only lower-case prefixes count: "0X10" stays in base 10 and stops at 'X', giving 0.
    if (text.size() >= 2 && text[0] == '0') {
        static constexpr std::pair<char, unsigned> prefixes[] = {{'x', 16}, {'o', 8}, {'b', 2}};
        for (auto [letter, prefixBase] : prefixes) {
            if (text[1] == letter) {
                base = prefixBase;
                text.remove_prefix(2);
            }
        }
    }
    UINT value = 0;
    for (char c : text) {
        // Letters count from 10 upward and anything else is 99, so reading stops at the first
        // character that is not a digit of the base: "12abc" gives 12.
        unsigned digit = c >= '0' && c <= '9'   ? unsigned(c - '0')
                         : c >= 'a' && c <= 'z' ? unsigned(c - 'a' + 10)
                         : c >= 'A' && c <= 'Z' ? unsigned(c - 'A' + 10)
                                                : 99;
        if (digit >= base) {
            break;
        }
        value = value * base + digit;
    }
    return negative ? 0u - value : value;
}

} // namespace

DWORD getPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                              char* buffer, DWORD size, const char* posixPath) {
    Profile profile = Profile::read(posixPath);
    std::vector<std::string> names;
    // Without a section any key is ignored and every section name is listed, duplicates included;
    // the unnamed first section is skipped.
    if (!section) {
        for (const Section& s : profile.sections()) {
            if (!s.header.empty()) {
                names.push_back(profile.external(s.name));
            }
        }
        return copyList(names, buffer, size);
    }
    // Names are trimmed and converted to the lines' encoding before matching.
    const Section* found = profile.find(profile.internal(trim(section)));
    if (!key) {
        // A missing section gives an empty list, not the default.
        for (const Line& line : found ? found->lines : std::vector<Line>{}) {
            if (!line.key.empty()) {
                names.push_back(profile.external(line.key));
            }
        }
        return copyList(names, buffer, size);
    }
    const Line* line = found ? profile.findKey(*found, profile.internal(trim(key))) : nullptr;
    // A key without '=' has no value and so yields the default, as a missing key does.
    if (line && line->value) {
        return copyText(profile.external(stripQuotes(*line->value)), buffer, size);
    }
    return copyText(defaultText(defaultValue), buffer, size);
}

UINT getPrivateProfileInt(const char* section, const char* key, int defaultValue,
                          const char* posixPath) {
    char buffer[1024];
    // With an empty default a length of 0 means missing or empty; "0" has length 1 and reads 0,
    // not the default.
    if (getPrivateProfileString(section, key, "", buffer, sizeof buffer, posixPath) == 0) {
        return UINT(defaultValue);
    }
    return toInteger(buffer);
}

DWORD getPrivateProfileSection(const char* section, char* buffer, DWORD size,
                               const char* posixPath) {
    Profile profile = Profile::read(posixPath);
    std::vector<std::string> lines;
    // Lines are rebuilt from the trimmed key and value, so "a = 'b'" is reported as "a='b'" with
    // its quotes.
    if (const Section* found = section ? profile.find(profile.internal(trim(section))) : nullptr) {
        for (const Line& line : found->lines) {
            if (!line.key.empty()) {
                lines.push_back(
                    profile.external(line.value ? line.key + "=" + *line.value : line.key));
            }
        }
    }
    return copyList(lines, buffer, size);
}

DWORD getPrivateProfileSectionNames(char* buffer, DWORD size, const char* posixPath) {
    return getPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, posixPath);
}

BOOL writePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* posixPath) {
    if (!section && !key && !value) {
        return TRUE;
    }
    if (!section || hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) ||
        !posixPath) {
        setLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Taken before the read, so no other writer can change the file between reading it and
    // replacing it.
    FolderLock lock(posixPath);
    Profile profile = Profile::read(posixPath);
    std::string sectionName = profile.internal(trim(section));
    std::string keyName = profile.internal(trim(key ? key : ""));
    // Removing a section or key that is not there succeeds without rewriting the file.
    if (!key) {
        if (!profile.removeSection(sectionName)) {
            return TRUE;
        }
    } else if (!value) {
        if (!profile.removeKey(sectionName, keyName)) {
            return TRUE;
        }
    } else {
        profile.set(sectionName, keyName, profile.internal(value));
    }
    return replaceWholeFile(posixPath, profile.bytes()) ? TRUE : FALSE;
}

} // namespace platform
