/*
 * Handles multibyte text in five code pages. Stepping, lead bytes and character codes come from
 * byte rules in this file, while every conversion decodes the input to native-endian UTF-32 with
 * iconv and then encodes that to the target. Each thread keeps its own iconv descriptors, so no
 * descriptor is shared between threads. Case mapping changes ASCII bytes directly and sends other
 * characters through decode, a small table of case pairs and encode, keeping the result only when
 * it survives a round trip. Comparison walks both texts one character at a time, with ASCII
 * letters folded.
 */
#include "platform/text/CodePage.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>

namespace platform {

namespace {

std::atomic<int> g_currentCodePage{932};

constexpr char32_t replacementCharacter = 0xFFFD;

// Callers pass the result of resolveCodePage, so only supported pages arrive here; 65001 takes the
// default.
const char* iconvName(int codePage) {
    switch (codePage) {
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 950:
        return "CP950";
    case 1252:
        return "CP1252";
    default:
        return "UTF-8";
    }
}

const char* utf32Name() {
    return std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
}
const char* utf16Name() {
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// iconv descriptors are not safe to share between threads; each thread keeps
// the ones it opened.
class IconvCache {
public:
    ~IconvCache() {
        for (auto& [key, descriptor] : m_descriptors) {
            iconv_close(descriptor);
        }
    }
    // Keys compare the name pointers, not their text. A cached descriptor is reset to its initial
    // state before reuse, so an earlier conversion leaves nothing behind.
    iconv_t get(const char* from, const char* to) {
        auto key = std::make_pair(from, to);
        auto found = m_descriptors.find(key);
        if (found != m_descriptors.end()) {
            iconv(found->second, nullptr, nullptr, nullptr, nullptr);
            return found->second;
        }
        iconv_t descriptor = iconv_open(to, from);
        m_descriptors.emplace(key, descriptor);
        return descriptor;
    }

private:
    std::map<std::pair<const char*, const char*>, iconv_t> m_descriptors;
};

iconv_t converter(const char* from, const char* to) {
    thread_local IconvCache cache;
    return cache.get(from, to);
}

// Runs iconv over input; a unit that does not convert is skipped (unitSize
// bytes, the whole rest when it is incomplete) and replacement is emitted.
std::string convert(const char* from, const char* to, std::string_view input, size_t unitSize,
                    std::string_view replacement) {
    std::string output;
    iconv_t descriptor = converter(from, to);
    if (descriptor == iconv_t(-1)) {
        return output;
    }
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[1024];
    // E2BIG only means the buffer filled, so the loop appends it and goes on. Example: 1000 ASCII
    // characters decode to 4000 bytes of UTF-32, which take four passes.
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(descriptor, &in, &inLeft, &out, &outLeft);
        output.append(buffer, out - buffer);
        // EILSEQ skips one unit of the source encoding. EINVAL means the input ends inside a
        // character, so the rest is dropped. Either way one replacement is appended and the state
        // is reset so that the next unit starts clean.
        if (result == size_t(-1) && errno != E2BIG) {
            size_t skipped = errno == EINVAL ? inLeft : std::min(unitSize, inLeft);
            in += skipped;
            inLeft -= skipped;
            output.append(replacement);
            iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return output;
}

std::string_view bytesOf(std::u32string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char32_t)};
}

std::u32string decode(std::string_view text, int codePage) {
    char32_t replacement = replacementCharacter;
    // With a unit size of 1, one bad byte costs one U+FFFD and decoding resumes at the next byte.
    std::string bytes = convert(iconvName(resolveCodePage(codePage)), utf32Name(), text, 1,
                                {reinterpret_cast<const char*>(&replacement), sizeof replacement});
    return std::u32string(reinterpret_cast<const char32_t*>(bytes.data()),
                          bytes.size() / sizeof(char32_t));
}

std::string encode(std::u32string_view text, int codePage) {
    return convert(utf32Name(), iconvName(resolveCodePage(codePage)), bytesOf(text),
                   sizeof(char32_t), "?");
}

bool isUtf8(int codePage) {
    return resolveCodePage(codePage) == int(CP_UTF8);
}

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Returns 1 for ASCII, for continuation bytes, for the leads 0xC0, 0xC1 and 0xF5 and above, and
// for any lead whose continuations are missing, so a stray byte is stepped over on its own.
// Example: E3 81 82 gives 3; E3 41 gives 1. A zero byte is never a continuation, so the check
// stops at a terminator.
int utf8SequenceSize(const char* p) {
    unsigned char lead = static_cast<unsigned char>(*p);
    int size = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (lead >= 0xF5) {
        size = 1;
    }
    for (int i = 1; i < size; ++i) {
        if (!isContinuation(p[i])) {
            return 1;
        }
    }
    return size;
}

// Simple case pairs: [first, last] are capitals (every step-th one) whose small
// letter is delta away.
struct CasePairs {
    char32_t first;
    char32_t last;
    int delta;
    int step;
};

// Example: {0x100, 0x12E, 1, 2} makes 0x100, 0x102 and so on capitals of 0x101, 0x103 and so on.
// The entry with delta -0x79 pairs 0x178 with 0xFF. The first matching entry wins.
constexpr CasePairs casePairs[] = {
    {U'A', U'Z', 32, 1},   {0xC0, 0xD6, 32, 1},      {0xD8, 0xDE, 32, 1},
    {0x100, 0x12E, 1, 2},  {0x132, 0x136, 1, 2},     {0x139, 0x147, 1, 2},
    {0x14A, 0x176, 1, 2},  {0x178, 0x178, -0x79, 1}, {0x179, 0x17D, 1, 2},
    {0x391, 0x3A1, 32, 1}, {0x3A3, 0x3A9, 32, 1},    {0x400, 0x40F, 80, 1},
    {0x410, 0x42F, 32, 1}, {0x2160, 0x216F, 16, 1},  {0xFF21, 0xFF3A, 32, 1},
};

bool isCapital(const CasePairs& pairs, char32_t c) {
    return c >= pairs.first && c <= pairs.last && (c - pairs.first) % pairs.step == 0;
}

char32_t lowerOf(char32_t c) {
    for (const CasePairs& pairs : casePairs) {
        if (isCapital(pairs, c)) {
            return c + pairs.delta;
        }
    }
    return c;
}

// The subtraction is unsigned, so a negative delta adds: 0xFF - (-0x79) gives 0x178. A c below
// delta wraps above every range and fails. Example: 'a' (0x61) - 32 is 0x41, a capital, so 'A' is
// returned.
char32_t upperOf(char32_t c) {
    for (const CasePairs& pairs : casePairs) {
        if (isCapital(pairs, c - pairs.delta)) {
            return c - pairs.delta;
        }
    }
    return c;
}

// One character with its case mapped, or the bytes unchanged when the mapped
// character has no exact form in the code page.
std::string_view mapCharacter(std::string_view character, bool lower, int codePage,
                              std::string& storage) {
    // A sequence that decodes to anything but one code point, or to U+FFFD, is left alone.
    std::u32string decoded = decode(character, codePage);
    if (decoded.size() != 1 || decoded[0] == replacementCharacter) {
        return character;
    }
    char32_t mapped = lower ? lowerOf(decoded[0]) : upperOf(decoded[0]);
    if (mapped == decoded[0]) {
        return character;
    }
    // encode writes '?' for a letter the page lacks, and '?' does not decode back to mapped, so
    // the original bytes are kept. The returned view points into storage and is valid only until
    // storage is next written.
    storage = encode(std::u32string_view(&mapped, 1), codePage);
    return decode(storage, codePage) == std::u32string_view(&mapped, 1) ? std::string_view(storage)
                                                                        : character;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}
char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

// Only single-byte characters reach change, and the helpers alter only ASCII letters, so trail
// bytes and non-ASCII single bytes stay. The cast is needed because charNext returns a const
// pointer into this same writable text.
template <typename Change> void changeAscii(char* text, int codePage, Change change) {
    for (char* p = text; *p; p = const_cast<char*>(charNext(p, codePage))) {
        if (charSize(p, codePage) == 1) {
            *p = change(*p);
        }
    }
}

// The sort key of a character ignoring case; ASCII letters fold to small ones.
unsigned int foldedCode(const char* p, int codePage) {
    // At the terminator charSize is 0, so charCode gives 0 and the text that ended sorts first.
    // Double-byte codes are at least 0x8100, so they sort after every single byte.
    return charSize(p, codePage) == 1 ? static_cast<unsigned char>(asciiLower(*p))
                                      : charCode(p, codePage);
}

} // namespace

int currentCodePage() {
    return g_currentCodePage.load(std::memory_order_relaxed);
}

void setCurrentCodePage(int codePage) {
    g_currentCodePage.store(isSupportedCodePage(codePage) ? codePage : 932,
                            std::memory_order_relaxed);
}

int resolveCodePage(int codePage) {
    // Unsupported numbers also resolve to the current page. setCurrentCodePage stores only
    // supported pages, so every result is supported.
    if (codePage == int(CP_ACP) || codePage == int(CP_THREAD_ACP) ||
        !isSupportedCodePage(codePage)) {
        return currentCodePage();
    }
    return codePage;
}

bool isSupportedCodePage(int codePage) {
    switch (codePage) {
    case 932:
    case 936:
    case 950:
    case 1252:
    case int(CP_UTF8):
        return true;
    default:
        return false;
    }
}

bool isLeadByte(int codePage, unsigned char byte) {
    switch (resolveCodePage(codePage)) {
    case 932:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 950:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

int charSize(const char* p, int codePage) {
    if (*p == 0) {
        return 0;
    }
    if (isUtf8(codePage)) {
        return utf8SequenceSize(p);
    }
    // A lead byte just before the terminator counts as one byte, so stepping never passes the
    // zero.
    return isLeadByte(codePage, static_cast<unsigned char>(*p)) && p[1] != 0 ? 2 : 1;
}

const char* charNext(const char* p, int codePage) {
    return p + charSize(p, codePage);
}

// A byte that cannot begin a double-byte character ends a character, so the
// start of the character before p lies after the last such byte below p - 1;
// from there the characters are stepped forward.
const char* charPrev(const char* start, const char* p, int codePage) {
    if (p <= start) {
        return start;
    }
    // Example in UTF-8, with p just past E3 81 82: boundary moves from p - 1 over 82 and 81 to E3.
    // That sequence ends at p, so p - 3 is returned; otherwise the byte before p counts as a
    // character of its own.
    const char* boundary = p - 1;
    if (isUtf8(codePage)) {
        while (boundary > start && p - boundary < 4 && isContinuation(*boundary)) {
            --boundary;
        }
        return charNext(boundary, codePage) == p ? boundary : p - 1;
    }
    // Steps back while the byte before boundary could be a lead byte. The byte where it stops ends
    // a character, so boundary is a character start.
    while (boundary > start && isLeadByte(codePage, static_cast<unsigned char>(boundary[-1]))) {
        --boundary;
    }
    for (;;) {
        const char* following = charNext(boundary, codePage);
        // following equals boundary only at a zero byte, where charSize is 0; without this test
        // the loop would never end.
        if (following >= p || following == boundary) {
            return boundary;
        }
        boundary = following;
    }
}

unsigned int charCode(const char* p, int codePage) {
    unsigned int code = 0;
    // Bytes accumulate big-endian: 0x82 0xA0 gives 0x82A0.
    for (int i = 0, size = charSize(p, codePage); i < size; ++i) {
        code = (code << 8) | static_cast<unsigned char>(p[i]);
    }
    return code;
}

std::string toUtf8(std::string_view text, int codePage) {
    return encode(decode(text, codePage), CP_UTF8);
}

std::string fromUtf8(std::string_view utf8, int codePage) {
    return encode(decode(utf8, CP_UTF8), codePage);
}

std::wstring toWide(std::string_view text, int codePage) {
    std::u32string decoded = decode(text, codePage);
    return std::wstring(decoded.begin(), decoded.end());
}

std::string fromWide(std::wstring_view text, int codePage) {
    return encode(std::u32string(text.begin(), text.end()), codePage);
}

std::u16string toUtf16(std::string_view text, int codePage) {
    std::u32string decoded = decode(text, codePage);
    char16_t replacement = char16_t(replacementCharacter);
    // This second pass splits code points above U+FFFF into surrogate pairs; a rejected unit
    // becomes one U+FFFD.
    std::string bytes = convert(utf32Name(), utf16Name(), bytesOf(decoded), sizeof(char32_t),
                                {reinterpret_cast<const char*>(&replacement), sizeof replacement});
    return std::u16string(reinterpret_cast<const char16_t*>(bytes.data()),
                          bytes.size() / sizeof(char16_t));
}

std::string fromUtf16(std::u16string_view text, int codePage) {
    char32_t replacement = replacementCharacter;
    std::string bytes = convert(
        utf16Name(), utf32Name(),
        {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)},
        sizeof(char16_t), {reinterpret_cast<const char*>(&replacement), sizeof replacement});
    return encode(
        {reinterpret_cast<const char32_t*>(bytes.data()), bytes.size() / sizeof(char32_t)},
        codePage);
}

void toLowerAscii(char* text, int codePage) {
    changeAscii(text, codePage, asciiLower);
}

void toUpperAscii(char* text, int codePage) {
    changeAscii(text, codePage, asciiUpper);
}

std::string mapCase(std::string_view text, DWORD flags, int codePage) {
    bool lower = flags & LCMAP_LOWERCASE;
    if (!lower && !(flags & LCMAP_UPPERCASE)) {
        return std::string(text);
    }
    // The copy supplies the zero that charNext and charSize stop at, so mapping ends at the first
    // zero byte in text.
    std::string zeroTerminated(text);
    std::string result;
    std::string storage;
    for (const char* p = zeroTerminated.c_str(); *p; p = charNext(p, codePage)) {
        std::string_view character(p, charSize(p, codePage));
        // Bytes below 0x80 map directly. Everything else, including single bytes of 1252 such as
        // 0xC0, goes through iconv.
        if (character.size() == 1 && static_cast<unsigned char>(*p) < 0x80) {
            result += lower ? asciiLower(*p) : asciiUpper(*p);
        } else {
            result += mapCharacter(character, lower, codePage, storage);
        }
    }
    return result;
}

int compare(const char* a, const char* b, int codePage) {
    if (int order = compareIgnoreCase(a, b, codePage)) {
        return order;
    }
    // The texts differ at most in the case of letters: at the first difference
    // the small letter (the greater byte) sorts first.
    int bytes = std::strcmp(a, b);
    // Example: "abc" against "Abc" ties when case is ignored. strcmp is positive because 'a' >
    // 'A', so -1 puts "abc" first.
    return bytes < 0 ? 1 : bytes > 0 ? -1 : 0;
}

int compareIgnoreCase(const char* a, const char* b, int codePage) {
    // charNext stays on a terminator, so the text that ended keeps yielding 0. Example: "ab"
    // against "abc" meets 0 against 'c' and returns -1.
    for (; *a || *b; a = charNext(a, codePage), b = charNext(b, codePage)) {
        unsigned int foldedA = foldedCode(a, codePage);
        unsigned int foldedB = foldedCode(b, codePage);
        if (foldedA != foldedB) {
            return foldedA < foldedB ? -1 : 1;
        }
    }
    return 0;
}

} // namespace platform
