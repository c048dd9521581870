#pragma once

#include <atomic>
#include <string_view>

// The shared representation of FCString texts. The reference count changes
// only atomically, because strings pass between threads; the text itself is
// never changed while the count is above 1 (copy on write).
class FCStringRep {
public:
    static constexpr int defaultUnit = 256;
    static constexpr int minimumUnit = 16;

    // A new representation holding a followed by b, with count 1 and a
    // capacity that is the smallest multiple of unit above length + 1.
    // Throws NotEnoughMemoryException with place.
    static FCStringRep* create(std::string_view a, std::string_view b, int unit, const char* place);
    virtual ~FCStringRep();

    FCStringRep(const FCStringRep&) = delete;
    FCStringRep& operator=(const FCStringRep&) = delete;

    void addRef() { m_count.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last one deletes the representation.
    void release();
    bool isShared() const { return m_count.load(std::memory_order_acquire) > 1; }
    int count() const { return m_count.load(std::memory_order_relaxed); }

    int length() const { return m_length; }
    int capacity() const { return m_capacity; }
    int unit() const { return m_unit; }
    char* buffer() const { return m_buffer; }

    // True when n more bytes fit without reallocating.
    bool fits(size_t n) const { return size_t(m_length) + n < size_t(m_capacity); }
    // Appends n bytes in place; the caller has checked that they fit.
    void appendInPlace(const char* text, size_t n);
    void truncate(int length);

private:
    FCStringRep() = default;

    std::atomic<int> m_count{1};
    int m_length = 0;
    int m_capacity = 0;
    int m_unit = defaultUnit;
    char* m_buffer = nullptr;
};
