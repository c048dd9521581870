#pragma once

#include "foundation/FCXListNode.h"

template <typename T> class FCXList;

// Walks an FCXList from its first node. next() steps on before it returns,
// so the element it returned may be removed from the list. Also serves
// range-based for loops (FCXList::begin, end).
template <typename T> class FCXListIterator {
public:
    explicit FCXListIterator(const FCXList<T>& list) : m_list(&list), m_node(list.firstNode()) {}
    FCXListIterator(const FCXList<T>& list, FCXListNode<T>* node) : m_list(&list), m_node(node) {}

    bool hasNext() const { return m_node != nullptr; }
    // The element at the iterator, then one step on; null at the end.
    T* next() {
        if (!m_node) {
            return nullptr;
        }
        T* item = m_node->item();
        m_node = m_list->nodeAfter(m_node);
        return item;
    }
    void reset() { m_node = m_list->firstNode(); }
    FCXListNode<T>* node() const { return m_node; }

    T* operator*() const { return m_node->item(); }
    FCXListIterator& operator++() {
        m_node = m_list->nodeAfter(m_node);
        return *this;
    }
    bool operator==(const FCXListIterator& other) const { return m_node == other.m_node; }

private:
    const FCXList<T>* m_list;
    FCXListNode<T>* m_node;
};
