/*
 * Keeps one process-wide catalogue of 128 texts and 16 integers, read from a file beside the
 * executable, and formats catalogue texts with arguments. loadMessageCatalog clears the catalogue,
 * reads the file chosen by code page and base name, and feeds its lines to CatalogReader under
 * that code page. catalogText, catalogValue and the two FCString constructors read the catalogue
 * afterwards, and they substitute %n arguments under the catalogue's code page. A new load
 * replaces everything, and a file that cannot be read leaves the catalogue empty.
 */
#include "foundation/FCMessageCatalog.h"

#include "foundation/UxLanguage.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/CodePage.h"
#include "platform/files/SpecialFolder.h"

#include <cstdarg>
#include <string>
#include <vector>

namespace {

constexpr int textCount = 128;
constexpr int valueCount = 16;

struct Catalog {
    FCString texts[textCount];
    int values[valueCount] = {};
    int codePage = 0;
};

Catalog& catalog() {
    // A function-local static is built on first use, so the catalogue exists even before any load.
    static Catalog instance;
    return instance;
}

// Makes codePage the current code page while the object lives, when it is set
// and differs.
class CodePageSwitch {
public:
    explicit CodePageSwitch(int codePage)
        : m_previous(platform::currentCodePage()),
          m_switched(codePage != 0 && codePage != m_previous) {
        if (m_switched) {
            platform::setCurrentCodePage(codePage);
        }
    }
    // The destructor restores the previous page even when the guarded code throws.
    ~CodePageSwitch() {
        if (m_switched) {
            platform::setCurrentCodePage(m_previous);
        }
    }
    CodePageSwitch(const CodePageSwitch&) = delete;
    CodePageSwitch& operator=(const CodePageSwitch&) = delete;

private:
    int m_previous;
    bool m_switched;
};

// Reads the lines of a catalogue file into the catalogue. An entry is pending
// until the next numbered line, block header or the end stores it; after
// that nothing is pending, so that a stray continuation line cannot alter an
// entry that was already stored.
class CatalogReader {
public:
    explicit CatalogReader(Catalog& target) : m_catalog(target) {}

    void take(FCString& line) {
        switch (*line.text()) {
        // A line's first character picks its role: '.' marks a block header, '+' a continuation
        // and a digit an entry; any other line is ignored.
        case '.':
            takeBlockHeader(line.text()[1]);
            break;
        case '+':
            takeContinuation(line);
            break;
        default:
            if (*line.text() >= '0' && *line.text() <= '9') {
                takeEntry(line);
            }
        }
    }

    void finish() { flush(); }

private:
    enum class Kind { text, value };

    static void splitFields(FCString& line, FCString (&fields)[2]) {
        line.rewind();
        line.split(fields, 2, "\t", 0, " \t");
    }

    void takeBlockHeader(char letter) {
        // Other letters after '.' are ignored and leave the pending entry untouched.
        if (letter == 'M' || letter == 'm' || letter == 'V' || letter == 'v') {
            flush();
            m_block = letter == 'M' || letter == 'm' ? Kind::text : Kind::value;
        }
    }

    void takeContinuation(FCString& line) {
        FCString fields[2];
        splitFields(line, fields);
        // A continuation adds a newline and its second tab field, and it only applies to a pending
        // text entry.
        if (m_pending && m_kind == Kind::text) {
            m_text.append("\n");
            m_text.append(fields[1]);
        }
    }

    void takeEntry(FCString& line) {
        flush();
        FCString fields[2];
        splitFields(line, fields);
        m_kind = m_block;
        m_index = fields[0].toInt();
        // An index outside its table leaves nothing pending, so its continuation lines are
        // dropped: 200 in a text block or 16 in a value block is ignored.
        m_pending = m_index >= 0 && m_index < (m_kind == Kind::text ? textCount : valueCount);
        if (m_pending) {
            m_text = fields[1].text();
            // Both forms are kept; flush stores the one that matches the kind.
            m_value = fields[1].toInt();
        }
    }

    void flush() {
        if (!m_pending) {
            return;
        }
        if (m_kind == Kind::text) {
            m_catalog.texts[m_index] = m_text;
        } else {
            m_catalog.values[m_index] = m_value;
        }
        m_pending = false;
    }

    Catalog& m_catalog;
    Kind m_block = Kind::text;
    bool m_pending = false;
    Kind m_kind = Kind::text;
    int m_index = 0;
    FCString m_text{4096};
    int m_value = 0;
};

std::string catalogPath(int codePage, const char* baseName) {
    std::string executable = platform::executablePath().value_or("");
    // rfind gives npos when there is no '/', and npos + 1 wraps to 0, so the folder is empty;
    // /opt/app/run gives /opt/app/.
    std::string folder = executable.substr(0, executable.rfind('/') + 1);
    // When the code page has no language, the name ends in a bare dot.
    return folder + baseName + "." + (hasLanguage(codePage) ? languageOf(codePage).suffix : "");
}

// Every "%n" whose n (decimal, no leading zero) names an argument is replaced
// by that argument in one pass: the longest such number counts, so "%10"
// means the tenth argument when there are ten, and an argument's own text is
// never searched again.
FCString substitute(const char* text, const std::vector<FCString>& arguments) {
    FCString out;
    const char* copied = text;
    for (const char* p = text; *p;) {
        size_t argument = 0;
        int digits = 0;
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            size_t number = 0;
            // The loop stops once number passes the argument count, so with 3 arguments %12
            // becomes the first argument followed by 2, and with 12 arguments it is the twelfth.
            for (int d = 1; p[d] >= '0' && p[d] <= '9' && number <= arguments.size(); ++d) {
                number = number * 10 + size_t(p[d] - '0');
                if (number <= arguments.size()) {
                    argument = number;
                    digits = d;
                }
            }
        }
        // Without an argument, %0, a lone % or a number above the count is copied as text.
        if (argument == 0) {
            p = platform::charNext(p);
            continue;
        }
        out.append(copied, int(p - copied));
        out.append(arguments[argument - 1]);
        p += 1 + digits;
        copied = p;
    }
    out.append(copied);
    return out;
}

FCString message(int id, const std::vector<FCString>& arguments) {
    // The unsigned cast rejects negative ids along with ids of 128 and more.
    if (unsigned(id) >= unsigned(textCount)) {
        return FCString();
    }
    CodePageSwitch codePage(catalog().codePage);
    return substitute(catalog().texts[id].text(), arguments);
}

FCString argumentOfType(char type, va_list& arguments) {
    FCString text;
    // An unknown type letter reads no argument and adds an empty text, so later letters keep their
    // numbers.
    switch (type) {
    case 'I':
    case 'i':
    case 'N':
    case 'n':
        text.appendInt(va_arg(arguments, int));
        break;
    case 'S':
    case 's':
        text = va_arg(arguments, const char*);
        break;
    case 'X':
        text.appendUInt(va_arg(arguments, unsigned), 16);
        text.toUpper();
        break;
    case 'x':
        text.appendUInt(va_arg(arguments, unsigned), 16);
        break;
    }
    return text;
}

} // namespace

void loadMessageCatalog(int codePage, const char* baseName) {
    if (!baseName) {
        return;
    }
    Catalog& target = catalog();
    // Clearing first means that a failed read leaves an empty catalogue with code page 0.
    target = Catalog();
    codePage = codePage ? codePage : 932;
    std::string content;
    if (!platform::readWholeFile(catalogPath(codePage, baseName), content)) {
        return;
    }
    target.codePage = codePage;
    CodePageSwitch switchedForTheParse(codePage);
    FCString file;
    file.create(65536, content.c_str());
    file.replace("\r\n", "\n");
    file.rewind();
    CatalogReader reader(target);
    FCString line(4096);
    while (file.readLine(line, true)) {
        reader.take(line);
    }
    // finish stores the entry still pending after the last line.
    reader.finish();
}

int catalogCodePage() {
    return catalog().codePage;
}

FCString catalogText(int id) {
    return message(id, {});
}

int catalogValue(int index) {
    // Indexes outside 0 to 15 give 0, the same as an unset value.
    return unsigned(index) < unsigned(valueCount) ? catalog().values[index] : 0;
}

FCString::FCString(int id, int count, ...) : FCString() {
    std::vector<FCString> arguments;
    va_list list;
    va_start(list, count);
    for (int i = 0; i < count; ++i) {
        // Each of the count variadic arguments is read as a C string and becomes %1, %2 and so on,
        // in order.
        arguments.emplace_back(va_arg(list, const char*));
    }
    va_end(list);
    *this = message(id, arguments);
}

FCString::FCString(int id, const char* types, ...) : FCString() {
    std::vector<FCString> arguments;
    va_list list;
    va_start(list, types);
    for (const char* type = types ? types : ""; *type; ++type) {
        arguments.push_back(argumentOfType(*type, list));
    }
    va_end(list);
    *this = message(id, arguments);
}
