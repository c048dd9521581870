// The file operations of FCString: string records inside data files, and
// whole text files.
#include "foundation/Diagnostic.h"
#include "foundation/FCFile.h"
#include "foundation/FCHeap.h"
#include "foundation/FCString.h"
#include "foundation/UxTextScrambler.h"
#include "foundation/UxTextSource.h"

#include <algorithm>
#include <memory>

namespace {

// The first value of a record written by write; read takes any other first value as a bare byte
// count with no flag word.
constexpr DWORD recordMarker = 0x7FFFFFFF;

// Records are little endian whatever the host: 0x01020304 is written as bytes 04 03 02 01.
void putLittleEndian(BYTE* out, DWORD value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = BYTE(value >> (8 * i));
    }
}

DWORD littleEndian(const BYTE* in) {
    return DWORD(in[0]) | DWORD(in[1]) << 8 | DWORD(in[2]) << 16 | DWORD(in[3]) << 24;
}

// Bytes from the position to the end of the file.
DWORD remainingBytes(FCFile& file) {
    // Gives 0 when the size does not exceed the position, so the subtraction never wraps.
    DWORD position = file.seek(1, 0);
    DWORD size = file.size(nullptr);
    return size > position ? size - position : 0;
}

[[noreturn]] void throwBrokenRecord(FCFile& file) {
    FCString message(file.name());
    message.append("\n文字列レコードが壊れています");
    throw CannotReadException("cannot read", message);
}

DWORD readValue(FCFile& file) {
    BYTE bytes[4];
    // A short read of any header value is reported as a broken record.
    if (file.read(bytes, 4) != 4) {
        throwBrokenRecord(file);
    }
    return littleEndian(bytes);
}

struct HeapFree {
    void operator()(char* p) const { FCHeap::free(p); }
};
using HeapBuffer = std::unique_ptr<char, HeapFree>;

HeapBuffer allocate(size_t size) {
    return HeapBuffer(static_cast<char*>(FCHeap::malloc(size, HEAP_GENERATE_EXCEPTIONS)));
}

} // namespace

// A record is the marker, a zero flag word meaning not UTF-8, and a count that includes the
// terminating zero, followed by the text and that zero. A closed file gets nothing written.
void FCString::write(FCFile& file) const {
    if (!file.isOpen()) {
        return;
    }
    BYTE header[12];
    putLittleEndian(header, recordMarker);
    putLittleEndian(header + 4, 0);
    putLittleEndian(header + 8, DWORD(length() + 1));
    file.write(header, sizeof header);
    file.write(text(), DWORD(length() + 1));
}

// A length that the rest of the file cannot hold is a broken record: it is
// reported rather than read as garbage or allocated.
void FCString::read(FCFile& file) {
    if (!file.isOpen()) {
        return;
    }
    // Example: the record for "ab" holds the marker, 0 and 3, then "ab" and a zero. Count 3 reads
    // the terminator too, and the extra byte allocated past count terminates text that lacks one.
    DWORD first = readValue(file);
    bool utf8 = false;
    DWORD count = first;
    if (first == recordMarker) {
        // Only the low byte of the flag word selects UTF-8.
        utf8 = (readValue(file) & 0xFF) != 0;
        count = readValue(file);
    }
    if (count > remainingBytes(file)) {
        throwBrokenRecord(file);
    }
    HeapBuffer buffer = allocate(size_t(count) + 1);
    if (file.read(buffer.get(), count) != count) {
        throwBrokenRecord(file);
    }
    buffer.get()[count] = '\0';
    if (utf8) {
        fromUtf8(buffer.get());
    } else {
        create(FCStringRep::defaultUnit, buffer.get());
    }
}

void FCString::save(const char* path) const {
    FCFile file;
    file.open(path, CREATE_ALWAYS, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL, false);
    file.write(text(), DWORD(length()));
    file.close();
}

void FCString::load(const UxTextSource& source) {
    FCFile opened;
    FCFile* file = source.file;
    // An open file given in source is read from its current position; otherwise the path is opened
    // here, where a result of 0 counts as success.
    if (!file && source.path &&
        opened.open(source.path, OPEN_EXISTING, GENERIC_READ, FILE_SHARE_READ,
                    FILE_ATTRIBUTE_NORMAL, true) == 0) {
        file = &opened;
    }
    if (!file || !file->isOpen()) {
        return;
    }
    DWORD remaining = remainingBytes(*file);
    // A count of zero, or one larger than what remains, reads to the end of the file.
    DWORD count = source.count ? std::min(source.count, remaining) : remaining;
    // Two spare bytes lie beyond count; the first terminates whatever was read, even after a short
    // read.
    HeapBuffer buffer = allocate(size_t(count) + 2);
    DWORD got = file->read(buffer.get(), count);
    buffer.get()[got] = '\0';
    // Descrambled before any conversion, which needs the plain bytes.
    if (source.seed) {
        // The first plainLines lines, as skipLines counts them, stay unchanged; only the bytes
        // after them are descrambled.
        size_t plain = UxTextScrambler::skipLines(buffer.get(), got, source.plainLines);
        UxTextScrambler(source.seed).descramble(buffer.get() + plain, got - plain);
    }
    if (source.utf8) {
        fromUtf8(buffer.get());
    } else {
        create(FCStringRep::defaultUnit, buffer.get());
    }
    rewind();
}

void FCString::load(const char* path) {
    UxTextSource source;
    source.path = path;
    load(source);
}
