#pragma once

#include "foundation/FCStringRep.h"
#include "platform/WinTypes.h"

#include <cstddef>

class FCFile;
struct UxTextSource;

// The one text type: bytes in the current multibyte code page, a shared
// copy-on-write representation, and a read cursor that every parsing
// operation moves. No operation splits a double-byte character.
class FCString {
public:
    FCString();
    FCString(const char* text);
    explicit FCString(int unit);
    FCString(const FCString& other);
    virtual ~FCString();

    FCString& operator=(const FCString& other);
    FCString& operator=(const char* text);

    // A new private representation holding text (null = empty).
    void create(int unit, const char* text);
    // The text formatted with the wvsprintfA conventions (no floating point,
    // at most 1024 characters); a null format leaves the string empty.
    void create(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));

    int length() const { return m_rep->length(); }
    const char* text() const { return m_rep->buffer(); }
    operator const char*() const { return m_rep->buffer(); }
    const char* cursor() const { return m_cursor; }
    // p must point into text() (the terminating zero included).
    void setCursor(const char* p) { m_cursor = p; }
    void rewind() { m_cursor = m_rep->buffer(); }
    int unit() const { return m_rep->unit(); }
    const FCStringRep* rep() const { return m_rep; }

    // lstrcmpA equality: byte for byte.
    bool operator==(const char* other) const;
    bool operator!=(const char* other) const { return !(*this == other); }
    bool operator==(const FCString& other) const { return *this == other.text(); }
    bool operator!=(const FCString& other) const { return !(*this == other.text()); }

    void append(const char* text);
    void append(const FCString& other);
    // At most the first n bytes of text, without splitting a character.
    void append(const char* text, int n);
    void prepend(const char* text);
    void clear();
    void appendInt(long value, int radix = 10, int width = 0, char fill = ' ');
    void appendUInt(unsigned long value, int radix = 10, int width = 0, char fill = ' ');

    void toLower();
    void toUpper();
    // LCMAP_* flags map the case; -2 escapes for XML, -3 unescapes.
    void map(int flags);

    int toInt(bool fromCursor = false) const;
    unsigned int toUInt(bool fromCursor = false) const;

    bool next();
    bool prev();
    int seek(int n, int origin);
    int charAt() const;
    const char* findChar(int c);
    const char* findAny(const char* set);
    const char* skip(const char* set);
    const char* skipBack(const char* set, const char* limit = nullptr);
    const char* find(const char* text, const char* wordSet = nullptr);
    int getToken(FCString& out, const char* delims, bool keepEmpty = false, int* delim = nullptr);
    const char* getWord(FCString& out, const char* delims, bool takeDelim = false);
    int split(FCString* out, int count, const char* delims, unsigned flags = 0,
              const char* skipSet = nullptr, int* lastResult = nullptr, int* delim = nullptr);
    int readLine(FCString& out, bool trimBlanks = false, bool trimWide = false);
    void substring(FCString& out, const char* from, const char* to) const;
    // Replaces the occurrences from the cursor on; the cursor ends at the end.
    int replace(const char* pattern, const char* replacement);

    // codePage 0 = the current code page. Wide text is UTF-32 (wchar_t).
    void fromWide(const wchar_t* text, int codePage = 0);
    void fromUtf8(const char* text);

    // String files and the message catalogue (see FCStringFile.cpp and
    // FCMessageCatalog.cpp).
    FCString(int id, int count, ...);
    FCString(int id, const char* types, ...);
    void write(FCFile& file) const;
    void read(FCFile& file);
    void save(const char* path) const;
    // Reads a text file into the string (UxTextSource.h); a file that cannot
    // be opened leaves the string unchanged.
    void load(const UxTextSource& source);
    void load(const char* path);

private:
    // Gives the string rep (count already taken) and puts the cursor at its start.
    void adopt(FCStringRep* rep);
    // Copies a shared representation so that its bytes may change in place.
    void makeUnique();
    void appendBytes(const char* bytes, size_t n);
    const char* end() const { return text() + length(); }
    bool isInSet(const char* p, const char* set) const;
    const char* atCursorOrNull() const;
    // Multibyte-aware search for pattern from the character at from.
    const char* findText(const char* from, const char* pattern) const;
    // Moves the cursor to the next character that is (or is not) in set.
    void moveUntil(const char* set, bool inSet);
    void takeRange(FCString& out, const char* from, const char* to, int unit) const;

    FCStringRep* m_rep;
    const char* m_cursor;
};

// Steps one character in codePage (0 = the current code page).
const char* nextChar(const char* p, int codePage = 0);
const char* prevChar(const char* p, const char* start, int codePage = 0);
