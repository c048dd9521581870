/*
 * Pops and peeks the front of the entry list, giving 0 when it is empty.
 */
#include "foundation/FCXStack.h"

FCXStack::Entry FCXStack::pop() {
    Entry entry = 0;
    m_entries.popFront(entry);
    return entry;
}

FCXStack::Entry FCXStack::top() const {
    const auto* node = m_entries.firstNode();
    return node ? node->value : 0;
}
