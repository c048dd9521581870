/*
 * Allocates and frees the heap buffer behind shared string text. create copies two pieces into one
 * buffer rounded up to the allocation unit, and release deletes the representation, freeing its
 * buffer, when the last reference drops.
 */
#include "foundation/FCStringRep.h"

#include "foundation/Diagnostic.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

FCStringRep* FCStringRep::create(std::string_view a, std::string_view b, int unit,
                                 const char* place) {
    // Units below the minimum are raised to it. Example: unit 16 and length 20 give capacity 16 *
    // (21 / 16 + 1) = 32, so 11 more bytes fit in place.
    unit = std::max(unit, minimumUnit);
    size_t length = a.size() + b.size();
    // The limit keeps the length and the rounded capacity within int.
    if (length >= size_t(INT_MAX - 2 * unit)) {
        throw NotEnoughMemoryException(place);
    }
    int capacity = unit * ((int(length) + 1) / unit + 1);
    char* buffer = static_cast<char*>(std::malloc(capacity));
    // The object is made only once the buffer exists; if either allocation fails, the buffer is
    // freed and the exception thrown.
    FCStringRep* rep = buffer ? new (std::nothrow) FCStringRep : nullptr;
    if (!rep) {
        std::free(buffer);
        throw NotEnoughMemoryException(place);
    }
    a.copy(buffer, a.size());
    b.copy(buffer + a.size(), b.size());
    buffer[length] = 0;
    rep->m_length = int(length);
    rep->m_capacity = capacity;
    rep->m_unit = unit;
    rep->m_buffer = buffer;
    return rep;
}

FCStringRep::~FCStringRep() {
    std::free(m_buffer);
}

void FCStringRep::release() {
    // acq_rel lets the thread that deletes see every write made through the other references.
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

void FCStringRep::appendInPlace(const char* text, size_t n) {
    std::memmove(m_buffer + m_length, text, n);
    m_length += int(n);
    m_buffer[m_length] = 0;
}

void FCStringRep::truncate(int length) {
    m_length = length;
    m_buffer[length] = 0;
}
