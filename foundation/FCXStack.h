#pragma once

#include "foundation/FCNList.h"

#include <cstdint>

// A last-in, first-out stack of pointer-sized entries (numbers or
// pointers); the animation sequences keep their loop states on it.
class FCXStack {
public:
    using Entry = std::intptr_t;

    void push(Entry entry) { m_entries.pushFront(entry); }
    // The top entry, taken off; 0 when the stack is empty.
    Entry pop();
    // The top entry, left in place; 0 when the stack is empty.
    Entry top() const;
    int count() const { return m_entries.count(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() { m_entries.clear(); }

private:
    FCNList<Entry> m_entries;
};
