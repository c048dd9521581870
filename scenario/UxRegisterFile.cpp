/*
 * Helpers shared by the register records: an index check that reports a bad index in a task-modal
 * message box and carries on with index 0, a plausibility check of a stored count against the
 * bytes left in the file, and 32-bit little-endian reading and writing, where a short read throws
 * CannotReadException.
 */
#include "scenario/UxRegisterFile.h"

#include "foundation/Diagnostic.h"
#include "foundation/FCFile.h"
#include "foundation/FCString.h"
#include "platform/dialogs/MessageBox.h"

namespace {

[[noreturn]] void throwBroken(FCFile& file, const char* place) {
    // The message begins with the file's name, then the broken-record line.
    FCString message(file.name());
    message.append("\nレジスタのレコードが壊れています");
    throw CannotReadException(place, message);
}

} // namespace

int UxRegisterFile::checkIndex(const char* caption, int index, int count) {
    if (index >= 0 && index < count) {
        return index;
    }
    FCString text;
    if (count == 0) {
        text = "レジスタ領域は、まだ create されていません\n"
               "代入時の悪影響をさけるため、１つの要素を持った領域を作成して\n"
               "処理を継続します。";
    } else {
        text = "指定されたインデックス";
        text.appendInt(index);
        text.append("は\n本レジスタの範囲 0 ～ ");
        text.appendInt(count - 1);
        text.append("を越えています。\n０番インデックスが指定されたと仮定して処理を継続します。");
    }
    platform::messageBox(nullptr, text, caption, MB_TASKMODAL | MB_SETFOREGROUND);
    return 0;
}

void UxRegisterFile::checkCount(FCFile& file, int count, int itemBytes, const char* place) {
    const DWORD position = file.seek(1, 0);
    const DWORD size = file.size(nullptr);
    // Guarded so that a position past the end gives 0 rather than a wrapped unsigned difference.
    const long long remaining = size > position ? size - position : 0;
    // The product is taken in 64 bits, so a huge count cannot overflow. For example, count 1000
    // with 4-byte items needs 4000 bytes left.
    if (count < 0 || (long long)count * itemBytes > remaining) {
        throwBroken(file, place);
    }
}

int UxRegisterFile::readInt(FCFile& file, const char* place) {
    BYTE bytes[4];
    if (file.read(bytes, 4) != 4) {
        throwBroken(file, place);
    }
    // Byte 0 is the lowest: the bytes 01 00 00 00 read as 1.
    return int(DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 |
               DWORD(bytes[3]) << 24);
}

void UxRegisterFile::writeInt(FCFile& file, int value) {
    const DWORD bits = DWORD(value);
    const BYTE bytes[4] = {BYTE(bits), BYTE(bits >> 8), BYTE(bits >> 16), BYTE(bits >> 24)};
    file.write(bytes, 4);
}
