/*
 * Implements the copy-on-write multibyte string: every FCString holds one counted FCStringRep and
 * a cursor into its buffer. Most mutators write in place when the representation is unshared and
 * has room; otherwise they build a fresh representation with FCStringRep::create and hand it to
 * adopt, which drops the old reference and rewinds the cursor. The parsing methods (seek, skip,
 * findAny, getToken, getWord, split, readLine, find) all move that one cursor through nextChar and
 * prevChar, so each result depends on where earlier calls left it. Number conversion, padding and
 * XML escaping are built on these primitives.
 */
#include "foundation/FCString.h"

#include "foundation/Diagnostic.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/CodePage.h"
#include "platform/text/FormatText.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Place names passed to FCStringRep::create, which puts them into the NotEnoughMemoryException it
// throws.
constexpr const char* createPlace = "FCString - create()";
constexpr const char* appendPlace = "FCString - append";

// Lets callers treat a null pointer as the empty text instead of dereferencing it.
const char* orEmpty(const char* text) {
    return text ? text : "";
}

// The full-width space of the current code page.
std::string_view wideSpace() {
    // Only these three code pages yield a two-byte sequence; any other gives an empty view, so
    // readLine then trims just space and tab.
    switch (platform::currentCodePage()) {
    case 932:
        return "\x81\x40";
    case 936:
        return "\xA1\xA1";
    case 950:
        return "\xA1\x40";
    default:
        return {};
    }
}

// Appends the characters of a number, padded with fill or cut to their last
// width characters.
void appendPadded(FCString& out, const char* digits, int width, char fill) {
    // Example: digits "-42" with width 5 and fill '0' gives "00-42", the fill going before the
    // sign; width 2 keeps the last two characters, "42"; width 0 appends the digits unchanged.
    int count = int(std::strlen(digits));
    if (width == 0 || width == count) {
        out.append(digits);
    } else if (width > count) {
        std::string padded(width - count, fill);
        out.append((padded + digits).c_str());
    } else {
        out.append(digits + (count - width));
    }
}

// Digits of value in radix, most significant first, after prefix.
std::string digitsOf(unsigned long value, int radix, const char* prefix) {
    // A radix outside 2 to 36 falls back to decimal. The 72-byte buffer holds more digits than any
    // unsigned long needs, even in base 2. Example: 255 in radix 16 gives "ff".
    radix = radix >= 2 && radix <= 36 ? radix : 10;
    char digits[72];
    int count = 0;
    // Digits come out least significant first and are reversed below; the do-while emits one digit
    // even for zero, so 0 becomes "0".
    do {
        digits[count++] = "0123456789abcdefghijklmnopqrstuvwxyz"[value % radix];
        value /= radix;
    } while (value);
    std::string result(prefix);
    while (count) {
        result += digits[--count];
    }
    return result;
}

// "0x" followed by a hexadecimal digit chooses 16, "0b" followed by a binary
// digit chooses 2; 0 otherwise.
int prefixedRadix(const char* p) {
    // p[1] is read only after p[0] matched and p[2] only after p[1] matched, so a terminating zero
    // ends the checks. Example: "0x1F" gives 16, while "0x" alone or "0xg" gives 0.
    if (p[0] != '0') {
        return 0;
    }
    if (p[1] == 'x' && std::isxdigit(static_cast<unsigned char>(p[2]))) {
        return 16;
    }
    if (p[1] == 'b' && (p[2] == '0' || p[2] == '1')) {
        return 2;
    }
    return 0;
}

// strtoul with the 32-bit unsigned long of the system's compiler: overflow
// gives the largest value and a minus sign negates modulo 2^32.
unsigned int toUnsigned32(const char* p, int radix) {
    // errno is cleared first so that ERANGE can only come from this strtoull call.
    errno = 0;
    unsigned long long value = std::strtoull(p, nullptr, radix);
    // strtoull accepts leading blanks and a sign, so the same blanks are skipped here to find that
    // sign.
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    bool negative = *p == '-';
    // For negative input strtoull returns the two's complement of the magnitude, and subtracting
    // from zero recovers it. Example: "-5" gives magnitude 5 and the result 2^32 - 5.
    unsigned long long magnitude = negative ? 0ULL - value : value;
    // A magnitude beyond 32 bits saturates to UINT_MAX whatever the sign.
    if (errno == ERANGE || magnitude > UINT_MAX) {
        return UINT_MAX;
    }
    return negative ? 0U - unsigned(magnitude) : unsigned(magnitude);
}

} // namespace

// Delegates to the unit constructor, so a default string is empty and uses the default allocation
// unit.
FCString::FCString() : FCString(FCStringRep::defaultUnit) {}

FCString::FCString(const char* text)
    : m_rep(FCStringRep::create(orEmpty(text), {}, FCStringRep::defaultUnit, createPlace)),
      m_cursor(m_rep->buffer()) {}

FCString::FCString(int unit)
    : m_rep(FCStringRep::create({}, {}, unit, createPlace)), m_cursor(m_rep->buffer()) {}

// Shares the representation and the cursor position; only the count goes up, no bytes are copied.
FCString::FCString(const FCString& other) : m_rep(other.m_rep), m_cursor(other.m_cursor) {
    m_rep->addRef();
}

FCString::~FCString() {
    FCStringRep* rep = m_rep;
    m_rep = nullptr;
    rep->release();
}

FCString& FCString::operator=(const FCString& other) {
    // Assignment between strings that already share one representation does nothing, not even copy
    // the cursor. addRef comes before release so the shared count cannot reach zero in between.
    if (m_rep != other.m_rep) {
        other.m_rep->addRef();
        m_rep->release();
        m_rep = other.m_rep;
        m_cursor = other.m_cursor;
    }
    return *this;
}

FCString& FCString::operator=(const char* text) {
    create(FCStringRep::defaultUnit, text);
    return *this;
}

void FCString::create(int unit, const char* text) {
    adopt(FCStringRep::create(orEmpty(text), {}, unit, createPlace));
}

// The arguments (or the format itself) may be this string's own text, so
// the text is emptied only once the result stands apart from it.
void FCString::create(LPCTSTR format, ...) {
    if (!format) {
        clear();
        return;
    }
    char formatted[platform::formatLimit + 1];
    va_list args;
    va_start(args, format);
    platform::formatText(formatted, format, args);
    va_end(args);
    clear();
    append(formatted);
}

// lstrcmpA reports equality only for identical bytes.
bool FCString::operator==(const char* other) const {
    return std::strcmp(text(), orEmpty(other)) == 0;
}

// Takes over a reference the caller already owns. The old one is released last, so rep may be
// built from the old text, as makeUnique and appendBytes do.
void FCString::adopt(FCStringRep* rep) {
    FCStringRep* old = m_rep;
    m_rep = rep;
    m_cursor = rep->buffer();
    old->release();
}

void FCString::makeUnique() {
    // Only a shared representation is copied, keeping its unit; an unshared one is already owned
    // by this string alone.
    if (m_rep->isShared()) {
        adopt(FCStringRep::create(text(), {}, unit(), createPlace));
    }
}

void FCString::appendBytes(const char* bytes, size_t n) {
    // Works in place only when no other string sees the buffer and length plus n stays below
    // capacity, leaving room for the terminator. Otherwise it builds a new representation of the
    // old text followed by bytes; this also handles bytes that point into this string's own
    // buffer, because the old one is released only after the copy.
    if (!m_rep->isShared() && m_rep->fits(n)) {
        m_rep->appendInPlace(bytes, n);
    } else {
        adopt(FCStringRep::create(text(), {bytes, n}, unit(), appendPlace));
    }
}

void FCString::append(const char* text) {
    if (text) {
        appendBytes(text, std::strlen(text));
    }
}

void FCString::append(const FCString& other) {
    // Uses the stored length, so the whole of other is appended; other may be this same string,
    // whose text is then doubled once.
    appendBytes(other.text(), other.length());
}

void FCString::append(const char* text, int n) {
    if (!text) {
        return;
    }
    // Never reads past the n bytes: the text need not be terminated within them.
    const int codePage = platform::currentCodePage();
    // Example in a double-byte code page: with n 3 and a lead byte at index 2, counting stops at
    // length 2 rather than take half of the pair; a lead byte followed by the terminator counts as
    // one byte.
    int length = 0;
    while (length < n && text[length]) {
        int size = 1;
        if (platform::isLeadByte(codePage, BYTE(text[length]))) {
            if (length + 1 >= n) {
                break; // the pair would be split
            }
            size = text[length + 1] ? 2 : 1;
        }
        length += size;
    }
    appendBytes(text, length);
}

void FCString::prepend(const char* text) {
    if (text) {
        // Always builds a new representation of text followed by the old content, so the cursor
        // returns to the start.
        adopt(FCStringRep::create(text, this->text(), unit(), "FCString - prepend"));
    }
}

void FCString::clear() {
    // A shared representation is left to its other owners and replaced by an empty one of the same
    // unit; an unshared one keeps its capacity and is cut to zero length.
    if (m_rep->isShared()) {
        adopt(FCStringRep::create({}, {}, unit(), createPlace));
    } else {
        m_rep->truncate(0);
        rewind();
    }
}

void FCString::appendInt(long value, int radix, int width, char fill) {
    // The magnitude is taken in unsigned arithmetic so that LONG_MIN, whose negation overflows
    // long, still yields its digits.
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : value;
    appendPadded(*this, digitsOf(magnitude, radix, value < 0 ? "-" : "").c_str(), width, fill);
}

void FCString::appendUInt(unsigned long value, int radix, int width, char fill) {
    appendPadded(*this, digitsOf(value, radix, "").c_str(), width, fill);
}

void FCString::toLower() {
    // makeUnique comes first because the case is changed directly in the buffer, which other
    // strings may share.
    makeUnique();
    platform::toLowerAscii(m_rep->buffer());
}

void FCString::toUpper() {
    makeUnique();
    platform::toUpperAscii(m_rep->buffer());
}

void FCString::map(int flags) {
    static constexpr const char* escapes[][2] = {
        {"&", "&amp;"}, {"\"", "&quot;"}, {"<", "&lt;"}, {">", "&gt;"}};
    // -2 escapes "&" first, so the ampersands of entities added by later passes are not escaped
    // again. Each pass rewinds because replace leaves the cursor at the end.
    if (flags == -2) {
        for (const auto& escape : escapes) {
            rewind();
            replace(escape[0], escape[1]);
        }
    } else if (flags == -3) {
        // "&amp;" last, so that an escaped "&amp;quot;" gives "&quot;" back.
        for (int i : {1, 2, 3, 0}) {
            rewind();
            replace(escapes[i][1], escapes[i][0]);
        }
    } else {
        // Any other value goes to platform::mapCase as flags; the result always gets the default
        // unit, not the string's own.
        std::string mapped = platform::mapCase(text(), DWORD(flags));
        adopt(FCStringRep::create(mapped, {}, FCStringRep::defaultUnit, createPlace));
    }
    // The cursor ends at the start whichever branch ran.
    rewind();
}

int FCString::toInt(bool fromCursor) const {
    // A "0x" or "0b" prefix reads an unsigned 32-bit value whose bits are kept as int, so
    // "0xFFFFFFFF" gives -1; plain decimal text is clamped to the int range.
    const char* p = fromCursor ? m_cursor : text();
    if (int radix = prefixedRadix(p)) {
        return int(toUnsigned32(p + 2, radix));
    }
    long value = std::strtol(p, nullptr, 10);
    return int(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

unsigned int FCString::toUInt(bool fromCursor) const {
    const char* p = fromCursor ? m_cursor : text();
    // The prefix is considered only when the whole string has at least three bytes; otherwise the
    // text is read as decimal, where a minus sign wraps modulo 2^32 as in toUnsigned32.
    int radix = length() >= 3 ? prefixedRadix(p) : 0;
    return radix ? toUnsigned32(p + 2, radix) : toUnsigned32(p, 10);
}

bool FCString::next() {
    // Moves one character forward and reports whether the cursor is still before the terminator.
    m_cursor = nextChar(m_cursor);
    return *m_cursor != 0;
}

bool FCString::prev() {
    // Reports false once the cursor reaches the first character.
    m_cursor = prevChar(m_cursor, text());
    return m_cursor != text();
}

int FCString::seek(int n, int origin) {
    // origin 0 counts forward from the start, 2 counts backward from the end, and 1 counts either
    // way from the cursor. A disallowed combination returns 0 without moving the cursor, and
    // running into either end returns 0 with the cursor left there. Example: seek(-1, 2) on "abc"
    // puts the cursor on 'c' and returns its code.
    bool forward = origin == 0 || (origin == 1 && n >= 0);
    if ((origin == 0 && n < 0) || (origin == 2 && n > 0) || origin < 0 || origin > 2) {
        return 0;
    }
    if (origin != 1) {
        m_cursor = origin == 0 ? text() : end();
    }
    for (int steps = n < 0 ? -n : n; steps > 0; --steps) {
        if (forward ? *m_cursor == 0 : m_cursor == text()) {
            return 0;
        }
        m_cursor = forward ? nextChar(m_cursor) : prevChar(m_cursor, text());
    }
    return charAt();
}

int FCString::charAt() const {
    // When the cursor sits on the trail byte of a double-byte character, the character before it
    // reaches past the cursor, so the code of that whole character is returned instead.
    const char* start = m_cursor;
    if (m_cursor > text()) {
        const char* previous = prevChar(m_cursor, text());
        start = nextChar(previous) > m_cursor ? previous : m_cursor;
    }
    return int(platform::charCode(start));
}

bool FCString::isInSet(const char* p, const char* set) const {
    // A null set, or a character position at the terminator, never matches. Characters are
    // compared as whole codes, so a double-byte character matches only the same pair in set.
    if (!set || !*p) {
        return false;
    }
    unsigned int code = platform::charCode(p);
    for (const char* s = set; *s; s = nextChar(s)) {
        if (platform::charCode(s) == code) {
            return true;
        }
    }
    return false;
}

void FCString::moveUntil(const char* set, bool inSet) {
    // Stops at the terminator in any case, so the cursor never passes the end.
    while (*m_cursor && isInSet(m_cursor, set) != inSet) {
        m_cursor = nextChar(m_cursor);
    }
}

const char* FCString::atCursorOrNull() const {
    return *m_cursor ? m_cursor : nullptr;
}

// c is compared with the full character code, so a double-byte character can be searched for; when
// none is found the cursor stays on the terminator and null is returned.
const char* FCString::findChar(int c) {
    while (*m_cursor && platform::charCode(m_cursor) != unsigned(c)) {
        m_cursor = nextChar(m_cursor);
    }
    return atCursorOrNull();
}

const char* FCString::findAny(const char* set) {
    moveUntil(set, true);
    return atCursorOrNull();
}

const char* FCString::skip(const char* set) {
    moveUntil(set, false);
    return atCursorOrNull();
}

const char* FCString::skipBack(const char* set, const char* limit) {
    // A null limit means the start of the text. The walk goes back over characters in set. If even
    // the character at limit is in set, the cursor goes to the start and null is returned;
    // otherwise the cursor rests on the last character not in set.
    limit = limit ? limit : text();
    const char* p = m_cursor;
    while (p > limit && isInSet(p, set)) {
        p = prevChar(p, text());
    }
    if (p <= limit && isInSet(p, set)) {
        m_cursor = text();
        return nullptr;
    }
    m_cursor = p;
    return p;
}

const char* FCString::findText(const char* from, const char* pattern) const {
    size_t n = std::strlen(pattern);
    // Candidate positions advance by whole characters, so a match starting on a trail byte is
    // never reported. The loop stops once fewer than n bytes remain, and an empty pattern matches
    // at from.
    for (const char* p = from; size_t(end() - p) >= n; p = nextChar(p)) {
        if (std::memcmp(p, pattern, n) == 0) {
            return p;
        }
    }
    return nullptr;
}

const char* FCString::find(const char* text, const char* wordSet) {
    // A null text moves the cursor to the end. Without wordSet the bytes are searched anywhere
    // from the cursor. With wordSet, whole words split by wordSet are compared, and the cursor
    // ends just past the matching word, or at the end when none matched.
    if (!text) {
        m_cursor = end();
        return nullptr;
    }
    if (!wordSet) {
        const char* found = findText(m_cursor, text);
        m_cursor = found ? found : end();
        return found;
    }
    FCString word(32);
    while (const char* start = getWord(word, wordSet)) {
        if (std::strcmp(word.text(), text) == 0) {
            return start;
        }
    }
    return nullptr;
}

void FCString::takeRange(FCString& out, const char* from, const char* to, int unit) const {
    // out gets the bytes from from up to, but not including, to, and its cursor goes to its start.
    // from and to may point into out itself, as in readLine, because the copy is made before adopt
    // releases the old representation.
    out.adopt(FCStringRep::create({from, size_t(to - from)}, {}, unit, "FCString"));
}

int FCString::getToken(FCString& out, const char* delims, bool keepEmpty, int* delim) {
    // Without keepEmpty, leading delimiters are skipped, so a run of them counts as one separator.
    // Returns 0 at the end, 2 when the consumed delimiter was the last character so that an empty
    // field follows, and 1 otherwise. Example: "a," with keepEmpty gives "a" and 2.
    if (!keepEmpty) {
        moveUntil(delims, false);
    }
    if (!*m_cursor) {
        return 0;
    }
    const char* start = m_cursor;
    moveUntil(delims, true);
    if (delim) {
        *delim = int(platform::charCode(m_cursor));
    }
    const char* stop = m_cursor;
    if (*m_cursor) {
        m_cursor = nextChar(m_cursor);
    }
    bool finalEmptyField = keepEmpty && *stop && !*m_cursor;
    takeRange(out, start, stop, out.unit());
    return finalEmptyField ? 2 : 1;
}

const char* FCString::getWord(FCString& out, const char* delims, bool takeDelim) {
    // Unlike getToken, this never yields an empty word; with takeDelim the one delimiter after the
    // word goes into out as well. Returns where the word starts in this string, or null at the
    // end.
    moveUntil(delims, false);
    if (!*m_cursor) {
        return nullptr;
    }
    const char* start = m_cursor;
    moveUntil(delims, true);
    if (takeDelim && *m_cursor) {
        m_cursor = nextChar(m_cursor);
    }
    takeRange(out, start, m_cursor, 32);
    return start;
}

int FCString::split(FCString* out, int count, const char* delims, unsigned flags,
                    const char* skipSet, int* lastResult, int* delim) {
    // Flags: 1 keeps empty fields, 2 puts the whole rest of the text into the last slot, 4 rewinds
    // afterwards, and 8 restores the cursor from before the call, overriding 4 because it is
    // applied last. Example: "a,,b" into 3 slots with flags 1 gives "a", "", "b".
    const char* saved = m_cursor;
    bool keepEmpty = flags & 1;
    int filled = 0;
    int result = 0;
    while (filled < count) {
        if (skipSet) {
            skip(skipSet);
        }
        if ((flags & 2) && filled == count - 1) {
            // In rest-of-text mode, an empty remainder fills the last slot only when empty fields
            // are kept.
            result = *m_cursor || keepEmpty ? 1 : 0;
            if (result) {
                FCString& last = out[filled++];
                takeRange(last, m_cursor, end(), last.unit());
                m_cursor = end();
            }
            break;
        }
        result = getToken(out[filled], delims, keepEmpty, delim);
        if (result == 0) {
            break;
        }
        ++filled;
        // A trailing empty field gets its own cleared slot when one is left, and then splitting
        // stops even if more slots remain.
        if (result == 2) {
            if (filled < count) {
                out[filled++].clear();
            }
            break;
        }
    }
    if (lastResult) {
        *lastResult = result;
    }
    if (flags & 4) {
        rewind();
    }
    if (flags & 8) {
        m_cursor = saved;
    }
    return filled;
}

int FCString::readLine(FCString& out, bool trimBlanks, bool trimWide) {
    // Lines end at CR or LF, and a CR LF pair or blank lines pass as one run of delimiters. With
    // trimBlanks, leading blanks are cut (plus the code page's full-width space with trimWide),
    // and a line of nothing but blanks is skipped by reading the next one.
    std::string blanks = " \t";
    if (trimWide) {
        blanks += wideSpace();
    }
    for (;;) {
        int result = getToken(out, "\r\n");
        if (result == 0 || !trimBlanks) {
            return result;
        }
        out.skip(blanks.c_str());
        if (out.atCursorOrNull()) {
            takeRange(out, out.cursor(), out.end(), out.unit());
            return result;
        }
    }
}

void FCString::substring(FCString& out, const char* from, const char* to) const {
    // A null from means the start and a null to means the last character. to is inclusive, so the
    // copy ends one past it unless it already is the end. A pointer outside the text shows a
    // message box with the addresses and leaves out unchanged, and reversed ends are swapped.
    // Example: text() to text() + 2 on "abcd" gives "abc".
    from = from ? from : text();
    to = to ? to : (length() ? end() - 1 : end());
    if (from < text() || from > end() || to < text() || to > end()) {
        std::string report =
            "  start:" + std::to_string(reinterpret_cast<std::uintptr_t>(from)) +
            "\n    end:" + std::to_string(reinterpret_cast<std::uintptr_t>(to)) +
            "\nstrings:" + std::to_string(reinterpret_cast<std::uintptr_t>(text())) +
            "\n length:" + std::to_string(length());
        platform::messageBox(nullptr, report.c_str(), "FCString class",
                             MB_TASKMODAL | MB_SETFOREGROUND);
        return;
    }
    if (to < from) {
        std::swap(from, to);
    }
    takeRange(out, from, to < end() ? to + 1 : to, out.unit());
}

int FCString::replace(const char* pattern, const char* replacement) {
    // A null or empty pattern does nothing, not even move the cursor. Text before the cursor is
    // copied unchanged. Each match is replaced by replacement, and a null replacement appends
    // nothing. Matches never overlap, because the search resumes after each one.
    if (!pattern || !*pattern) {
        return 0;
    }
    size_t patternLength = std::strlen(pattern);
    FCString result(unit());
    const char* copied = text();
    int count = 0;
    for (const char* found; (found = findText(m_cursor, pattern)); ++count) {
        result.appendBytes(copied, found - copied);
        result.append(replacement);
        copied = m_cursor = found + patternLength;
    }
    result.appendBytes(copied, end() - copied);
    *this = result;
    m_cursor = end();
    return count;
}

void FCString::fromWide(const wchar_t* text, int codePage) {
    // Null input converts as empty text, and the result gets the default unit.
    std::string converted = platform::fromWide(text ? text : L"", codePage);
    adopt(FCStringRep::create(converted, {}, FCStringRep::defaultUnit, createPlace));
}

void FCString::fromUtf8(const char* text) {
    std::string converted = platform::fromUtf8(orEmpty(text));
    adopt(FCStringRep::create(converted, {}, FCStringRep::defaultUnit, createPlace));
}

const char* nextChar(const char* p, int codePage) {
    return platform::charNext(p, codePage);
}

const char* prevChar(const char* p, const char* start, int codePage) {
    // platform::charPrev takes start before p, the reverse of this function's order.
    return platform::charPrev(start, p, codePage);
}
