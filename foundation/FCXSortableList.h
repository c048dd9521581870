#pragma once

#include "foundation/FCXList.h"

// An FCXList whose append keeps the elements in ascending order of a 32-bit
// key (layers by priority); elements with equal keys keep their insertion
// order. By default the key is the element's sortKey().
template <typename T> class FCXSortableList : public FCXList<T> {
public:
    using Node = typename FCXList<T>::Node;
    using Key = int (*)(const T& item);

    FCXSortableList() : m_key(&sortKeyOf) {}
    explicit FCXSortableList(Key key) : m_key(key) {}

    Node* append(T* item, bool owns) override {
        return this->insertBefore(firstGreater(m_key(*item)), item, owns);
    }

private:
    static int sortKeyOf(const T& item) { return item.sortKey(); }

    // The first node whose key is greater than key; null when none is.
    Node* firstGreater(int key) const {
        Node* last = this->lastNode();
        if (!last || key >= m_key(*last->item())) {
            return nullptr;
        }
        Node* node = this->firstNode();
        while (key >= m_key(*node->item())) {
            node = this->nodeAfter(node);
        }
        return node;
    }

    Key m_key;
};
