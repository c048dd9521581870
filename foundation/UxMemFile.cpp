/*
 * Backs a memory file with one heap block whose header holds the used size, the capacity and three
 * file times ahead of the data. Reads and writes move m_position. write first calls grow, which
 * reallocates in 4096-byte steps, then copies the data, raises the used size and stamps the
 * last-write time. size clamps the stored used size to the block, and seek and setEnd keep the
 * position within it.
 */
#include "foundation/UxMemFile.h"

#include "foundation/FCHeap.h"
#include "platform/files/FileSystem.h"
#include "platform/dialogs/MessageBox.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t usedOffset = 8;
constexpr size_t capacityOffset = 12;
// Last write, creation, last access: the order of the `which` argument.
constexpr size_t timeOffsets[] = {16, 24, 32};

} // namespace

UxMemFile::UxMemFile(const char* name)
    : m_name(name), m_block(nullptr), m_position(0), m_time{}, m_systemTime{} {
    // The block is zeroed, so the used size starts at 0; the capacity includes the 48-byte header.
    m_block =
        static_cast<BYTE*>(FCHeap::malloc(growthStep, HEAP_ZERO_MEMORY | HEAP_GENERATE_EXCEPTIONS));
    setHeaderWord(capacityOffset, growthStep);
    const FILETIME now = platform::currentFileTime();
    for (size_t offset : timeOffsets) {
        setHeaderTime(offset, now);
    }
}

UxMemFile::~UxMemFile() {
    FCHeap::free(m_block);
}

DWORD UxMemFile::headerWord(size_t offset) const {
    DWORD value;
    std::memcpy(&value, m_block + offset, sizeof value);
    return value;
}

void UxMemFile::setHeaderWord(size_t offset, DWORD value) {
    std::memcpy(m_block + offset, &value, sizeof value);
}

void UxMemFile::setHeaderTime(size_t offset, const FILETIME& time) {
    std::memcpy(m_block + offset, &time, sizeof time);
}

DWORD UxMemFile::capacity() const {
    return m_block ? headerWord(capacityOffset) : 0;
}

DWORD UxMemFile::size() const {
    // The used size never counts bytes beyond the block.
    return m_block ? std::min(headerWord(usedOffset), capacity() - headerSize) : 0;
}

DWORD UxMemFile::seek(int origin, LONG distance) {
    if (!m_block || origin < 0 || origin > 2) {
        return m_position;
    }
    // The origin indexes this table as 0 start, 1 current, 2 end. The 64-bit sum keeps a negative
    // distance from wrapping: position 10, origin 1, distance -30 gives -20, which is clamped to
    // 0.
    const std::int64_t bases[] = {0, m_position, size()};
    const std::int64_t target = bases[origin] + distance;
    m_position = DWORD(std::clamp<std::int64_t>(target, 0, size()));
    return m_position;
}

DWORD UxMemFile::read(void* buffer, DWORD count) {
    if (!m_block) {
        return 0;
    }
    // Reads the lesser of count and the bytes left after the position; a position at the end reads
    // 0.
    const DWORD n = std::min(count, size() - std::min(m_position, size()));
    std::memcpy(buffer, m_block + headerSize + m_position, n);
    m_position += n;
    return n;
}

bool UxMemFile::grow(DWORD count) {
    const std::uint64_t needed = std::uint64_t(m_position) + count + headerSize;
    if (needed <= capacity()) {
        return true;
    }
    // Rounds up to the multiple of 4096 strictly above needed: 4097 gives 8192, and 8192 gives
    // 12288.
    const std::uint64_t grown = (needed / growthStep + 1) * growthStep;
    // A size beyond 32 bits is treated as a failed allocation, since the capacity is stored in a
    // DWORD.
    void* block = grown <= UINT32_MAX ? FCHeap::mrealloc(m_block, size_t(grown)) : nullptr;
    if (!block) {
        // On failure a task-modal message box shows the capacity and the requested count, and
        // m_block is left as it was.
        FCString message("メモリが足りません。bufferSize:");
        message.appendUInt(capacity());
        message.append("bytes addSize:");
        message.appendUInt(count);
        message.append("bytes\n");
        platform::messageBox(nullptr, message, "UxMemFile - write",
                             MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
        return false;
    }
    m_block = static_cast<BYTE*>(block);
    setHeaderWord(capacityOffset, DWORD(grown));
    return true;
}

int UxMemFile::write(const void* buffer, DWORD count) {
    if (count == 0 || !m_block) {
        return 0;
    }
    if (!grow(count)) {
        return -1;
    }
    std::memcpy(m_block + headerSize + m_position, buffer, count);
    m_position += count;
    // A write inside the data keeps the used size; a write past it extends the used size to the
    // new position.
    setHeaderWord(usedOffset, std::max(size(), m_position));
    setHeaderTime(timeOffsets[0], platform::currentFileTime());
    return int(count);
}

void UxMemFile::setEnd() {
    if (!m_block) {
        return;
    }
    setHeaderWord(usedOffset, std::min(size(), m_position));
    m_position = std::min(m_position, size());
}

FILETIME* UxMemFile::fileTime(int which, bool utc) {
    FILETIME time{};
    const bool known = m_block && which >= 0 && which <= 2;
    if (known) {
        std::memcpy(&time, m_block + timeOffsets[which], sizeof time);
    }
    // When which is unknown or there is no block, a zeroed time is passed with the utc flag forced
    // on.
    platform::reportTime(time, utc || !known, m_time, m_systemTime);
    return &m_time;
}
