/*
 * Formats into the caller's buffer. Plain characters of the format are copied, and each %
 * specification is parsed into a Conversion. Its argument is read from the formatter's own copy of
 * the argument list and rendered with padding. Every byte goes through put, which stops storing at
 * formatLimit and records the cut. finish then drops a lead byte left without its trail and writes
 * the terminator. The returned length excludes that terminator.
 */
#include "platform/text/FormatText.h"

#include "platform/text/CodePage.h"

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

struct Conversion {
    bool left = false;
    bool plus = false;
    bool blank = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
    // Repeated letters add up: "hh" gives -2, read as short, and "ll" or more is read as long
    // long.
    int size = 0; // -1 h, 0 none, 1 l, 2 ll
    char type = 0;
};

class Formatter {
public:
    // va_copy lets the formatter consume its own copy; the destructor's va_end pairs with it.
    Formatter(char* buffer, va_list args) : m_buffer(buffer) { va_copy(m_args, args); }
    ~Formatter() { va_end(m_args); }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;

    int run(const char* format) {
        while (*format) {
            if (*format != '%') {
                put(*format++);
                continue;
            }
            Conversion conversion;
            format = parse(format + 1, conversion);
            // A format that ends right after '%' stops the output there.
            if (!conversion.type) {
                break;
            }
            convert(conversion);
        }
        finish();
        return m_length;
    }

private:
    void put(char c) {
        // m_length never passes formatLimit, so the zero that finish writes lands at index
        // formatLimit at most.
        if (m_length < formatLimit) {
            m_buffer[m_length++] = c;
        } else {
            m_cut = true;
        }
    }
    void put(const char* text, int n) {
        for (int i = 0; i < n; ++i) {
            put(text[i]);
        }
    }
    void repeat(char c, int n) {
        for (int i = 0; i < n; ++i) {
            put(c);
        }
    }

    const char* number(const char* p, int& value) {
        if (*p == '*') {
            value = va_arg(m_args, int);
            return p + 1;
        }
        value = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            // Digits stop counting once the value reaches 100000, so "1234567" reads as 123456.
            value = value < 100000 ? value * 10 + (*p - '0') : value;
        }
        return p;
    }

    const char* parse(const char* p, Conversion& conversion) {
        for (;; ++p) {
            if (*p == '-') {
                conversion.left = true;
            } else if (*p == '+') {
                conversion.plus = true;
            } else if (*p == ' ') {
                conversion.blank = true;
            } else if (*p == '#') {
                conversion.alternate = true;
            } else if (*p == '0') {
                conversion.zero = true;
            } else {
                break;
            }
        }
        p = number(p, conversion.width);
        // A negative width can come only through '*' and means left-justified. A negative
        // precision from '*' counts as none.
        if (conversion.width < 0) {
            conversion.left = true;
            conversion.width = -conversion.width;
        }
        if (*p == '.') {
            p = number(p + 1, conversion.precision);
        }
        // "F", "L" and "N" (far, long double, near) change nothing on a flat
        // 32-bit model; they are read so that "%Ld" still formats a number.
        for (; *p && std::strchr("hlFLN", *p); ++p) {
            conversion.size += *p == 'h' ? -1 : *p == 'l' ? 1 : 0;
        }
        conversion.type = *p;
        return *p ? p + 1 : p;
    }

    long long signedArgument(int size) {
        if (size >= 2) {
            return va_arg(m_args, long long);
        }
        if (size == 1) {
            return va_arg(m_args, long);
        }
        int value = va_arg(m_args, int);
        // With h, the argument wraps to 16 bits: 70000 becomes 4464, and 65535 becomes -1.
        return size < 0 ? short(value) : value;
    }

    unsigned long long unsignedArgument(int size) {
        if (size >= 2) {
            return va_arg(m_args, unsigned long long);
        }
        if (size == 1) {
            return va_arg(m_args, unsigned long);
        }
        unsigned int value = va_arg(m_args, unsigned int);
        return size < 0 ? static_cast<unsigned short>(value) : value;
    }

    void convert(const Conversion& conversion) {
        switch (conversion.type) {
        case '%':
            put('%');
            break;
        case 'c': {
            char c = char(va_arg(m_args, int));
            padded(conversion, "", &c, 1);
            break;
        }
        case 's': {
            const char* text = va_arg(m_args, const char*);
            text = text ? text : "(null)";
            size_t n =
                conversion.precision >= 0 ? strnlen(text, conversion.precision) : std::strlen(text);
            padded(conversion, "", text, int(std::min<size_t>(n, 2 * formatLimit)));
            break;
        }
        case 'd':
        case 'i': {
            long long value = signedArgument(conversion.size);
            // The negation is done in unsigned arithmetic, so LLONG_MIN gives 2^63 without
            // overflow.
            unsigned long long magnitude = value < 0 ? 0ULL - value : value;
            const char* sign = value < 0          ? "-"
                               : conversion.plus  ? "+"
                               : conversion.blank ? " "
                                                  : "";
            integer(conversion, sign, magnitude, 10, false);
            break;
        }
        case 'u':
            integer(conversion, "", unsignedArgument(conversion.size), 10, false);
            break;
        case 'o':
            integer(conversion, "", unsignedArgument(conversion.size), 8, false);
            break;
        case 'x':
        case 'X':
            integer(conversion, "", unsignedArgument(conversion.size), 16, conversion.type == 'X');
            break;
        case 'p': {
            Conversion pointer = conversion;
            // Pointers print as fixed zero-padded upper-case digits, 16 of them for 8-byte
            // pointers, with no 0x.
            pointer.precision = 2 * sizeof(void*);
            pointer.alternate = false;
            integer(pointer, "", reinterpret_cast<std::uintptr_t>(va_arg(m_args, void*)), 16, true);
            break;
        }
        case 'n':
            *va_arg(m_args, int*) = m_length;
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
            // The double is still read so that later arguments stay aligned.
            va_arg(m_args, double);
            put(conversion.type);
            break;
        default:
            put(conversion.type);
            break;
        }
    }

    void integer(const Conversion& conversion, const char* sign, unsigned long long value,
                 int radix, bool upper) {
        const char* digitSet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        char digits[64];
        int count = 0;
        // Digits come out least significant first and are reversed below. Zero yields no digit:
        // the default precision of 1 prints "0", and precision 0 prints nothing.
        for (; value; value /= radix) {
            digits[count++] = digitSet[value % radix];
        }
        int precision = conversion.precision < 0 ? 1 : conversion.precision;
        while (count < precision && count < int(sizeof digits)) {
            digits[count++] = '0';
        }
        const char* prefix = sign;
        // The 0x prefix needs at least one digit. Octal gets a leading 0 only when its leading
        // digit is not already 0, so 8 with "%#o" gives "010".
        if (conversion.alternate && radix == 16 && count) {
            prefix = upper ? "0X" : "0x";
        } else if (conversion.alternate && radix == 8 && (!count || digits[count - 1] != '0')) {
            digits[count++] = '0';
        }
        char text[64];
        for (int i = 0; i < count; ++i) {
            text[i] = digits[count - 1 - i];
        }
        Conversion layout = conversion;
        layout.zero = conversion.zero && conversion.precision < 0;
        padded(layout, prefix, text, count);
    }

    void padded(const Conversion& conversion, const char* prefix, const char* text, int n) {
        int prefixLength = int(std::strlen(prefix));
        // When the text is wider than the field, padding is negative and nothing is repeated.
        // Example: -42 with "%06d" has a padding of 6 - 1 - 2 = 3 and gives "-00042".
        int padding = conversion.width - prefixLength - n;
        if (!conversion.left && !conversion.zero) {
            repeat(' ', padding);
        }
        put(prefix, prefixLength);
        if (!conversion.left && conversion.zero) {
            repeat('0', padding);
        }
        put(text, n);
        if (conversion.left) {
            repeat(' ', padding);
        }
    }

    // A cut that fell between a lead byte and its trail byte drops the lead.
    void finish() {
        if (m_cut && m_length > 0) {
            // If charPrev returns the last byte itself, that byte stands alone; when it is a lead
            // byte, its trail was the byte that was cut.
            const char* last = charPrev(m_buffer, m_buffer + m_length);
            if (last == m_buffer + m_length - 1 &&
                isLeadByte(0, static_cast<unsigned char>(*last))) {
                --m_length;
            }
        }
        m_buffer[m_length] = 0;
    }

    char* m_buffer;
    va_list m_args;
    int m_length = 0;
    bool m_cut = false;
};

} // namespace

int formatText(char* buffer, const char* format, va_list args) {
    return Formatter(buffer, args).run(format);
}

} // namespace platform
