#pragma once

#include "foundation/Diagnostic.h"
#include "foundation/FCFile.h"
#include "foundation/FCSignature.h"
#include "scenario/UxRegisterFile.h"

#include <memory>
#include <new>

// What integer and string registers share: an owned array of numbered
// elements and its record (the signature, the count, the elements). Traits
// give the element's record and the names: signature, createPlace,
// itemCaption, loadPlace, smallestItemBytes, write (file, element) and
// read (file, element).
template <typename T, typename Traits> class UxRegisterArray {
public:
    UxRegisterArray() = default;
    UxRegisterArray(const UxRegisterArray&) = delete;
    UxRegisterArray& operator=(const UxRegisterArray&) = delete;
    ~UxRegisterArray() { delete[] m_values; }

    void create(int count) {
        if (count <= 0) {
            return;
        }
        T* values = allocate(count);
        delete[] m_values;
        m_values = values;
        m_count = count;
    }

    T* item(int index) {
        const int checked = UxRegisterFile::checkIndex(Traits::itemCaption, index, m_count);
        if (!m_values) {
            create(1);
        }
        return &m_values[checked];
    }

    int count() const { return m_count; }

    void save(FCFile& file) {
        if (!file.isOpen()) {
            return;
        }
        FCSignature(Traits::signature).write(file);
        UxRegisterFile::writeInt(file, m_count);
        for (int i = 0; i < m_count; ++i) {
            Traits::write(file, m_values[i]);
        }
    }

    // The elements are read into a new array that replaces the old one only
    // when the whole record was read.
    void load(FCFile& file) {
        if (!file.isOpen() || !FCSignature(Traits::signature).check(file)) {
            return;
        }
        const int count = UxRegisterFile::readInt(file, Traits::loadPlace);
        UxRegisterFile::checkCount(file, count, Traits::smallestItemBytes, Traits::loadPlace);
        std::unique_ptr<T[]> values(allocate(count > 0 ? count : 1));
        for (int i = 0; i < count; ++i) {
            Traits::read(file, values[i]);
        }
        delete[] m_values;
        m_values = count > 0 ? values.release() : nullptr;
        m_count = count;
    }

    T* values() { return m_values; }

private:
    static T* allocate(int count) {
        T* values = new (std::nothrow) T[count]();
        if (!values) {
            throw NotEnoughMemoryException(Traits::createPlace);
        }
        return values;
    }

    T* m_values = nullptr;
    int m_count = 0;
};
