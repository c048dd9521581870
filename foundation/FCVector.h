#pragma once

#include "foundation/Diagnostic.h"

#include <cstdint>
#include <new>

// An array that grows on access: at(index) beyond the capacity grows it to
// the next multiple of the growth step above index, keeping the elements.
template <typename T> class FCVector {
public:
    explicit FCVector(int step = 16) : m_step(step > 0 ? step : 1) {}
    FCVector(const FCVector&) = delete;
    FCVector& operator=(const FCVector&) = delete;
    ~FCVector() { delete[] m_items; }

    // Throws NotEnoughMemoryException ("FCVector - increase") when it cannot
    // grow, OutOfBoundException for a negative index.
    T& at(int index) {
        if (index < 0) {
            throw OutOfBoundException("FCVector", "添え字が適正な範囲を超えています");
        }
        if (index >= m_capacity) {
            grow(index);
        }
        return m_items[index];
    }
    T& operator[](int index) { return at(index); }

    int capacity() const { return m_capacity; }
    int step() const { return m_step; }

private:
    void grow(int index) {
        const std::int64_t wanted = std::int64_t(m_step) * (index / m_step + 1);
        if (wanted > INT32_MAX) {
            throw NotEnoughMemoryException("FCVector - increase");
        }
        T* items = new (std::nothrow) T[wanted]();
        if (!items) {
            throw NotEnoughMemoryException("FCVector - increase");
        }
        try {
            for (int i = 0; i < m_capacity; ++i) {
                items[i] = m_items[i];
            }
        } catch (...) {
            delete[] items;
            throw;
        }
        delete[] m_items;
        m_items = items;
        m_capacity = int(wanted);
    }

    T* m_items = nullptr;
    int m_capacity = 0;
    const int m_step;
};
