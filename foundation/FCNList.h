#pragma once

#include "foundation/FCListRing.h"
#include "foundation/FCNListNode.h"
#include "foundation/FCNodeRing.h"

#include <cstdint>

// The value counterpart of FCXList: each node holds a copy of its element.
template <typename T> class FCNList : public FCNodeRing<FCNListNode<T>> {
public:
    using Node = FCNListNode<T>;

    class Iterator {
    public:
        Iterator(const FCNList& list, Node* node) : m_list(&list), m_node(node) {}
        T& operator*() const { return m_node->value; }
        Iterator& operator++() {
            m_node = m_list->nodeAfter(m_node);
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_node == other.m_node; }

    private:
        const FCNList* m_list;
        Node* m_node;
    };

    FCNList() = default;
    FCNList(const FCNList&) = delete;
    FCNList& operator=(const FCNList&) = delete;
    virtual ~FCNList() { clear(); }

    virtual bool forEach(bool (*fn)(T&)) { return forEachWhile(*this, fn); }
    virtual void release() { clear(); }
    virtual void clear() {
        while (Node* node = this->firstNode()) {
            removeNode(node);
        }
    }
    // The list takes over a node made with new, when the node check accepts it.
    virtual bool insertFirst(Node* node) { return adopt(node, true); }
    virtual Node* pushFront(const T& value) {
        Node* node = new Node(value);
        this->m_ring.insertFirst(node);
        return node;
    }
    virtual bool insertLast(Node* node) { return adopt(node, false); }
    virtual Node* pushBack(const T& value) {
        Node* node = new Node(value);
        this->m_ring.insertLast(node);
        return node;
    }
    // The index of the first element equal to value, -1 when none.
    int find(const T& value) const {
        int index = 0;
        for (const T& item : *this) {
            if (item == value) {
                return index;
            }
            ++index;
        }
        return -1;
    }
    bool containsValue(const T& value) const { return find(value) != -1; }
    // Removes the first element equal to value; false when none is.
    bool remove(const T& value) {
        Node* node = this->nodeAt(find(value));
        if (!node) {
            return false;
        }
        removeNode(node);
        return true;
    }
    // The node check: neither null nor the value -1.
    virtual bool isValid(const Node* node) const {
        return node && node != reinterpret_cast<const Node*>(std::intptr_t(-1));
    }

    void removeNode(Node* node) {
        this->m_ring.unlink(node);
        delete node;
    }
    // Takes the first element out into value; false when the list is empty.
    bool popFront(T& value) {
        Node* node = this->firstNode();
        if (!node) {
            return false;
        }
        value = node->value;
        removeNode(node);
        return true;
    }

    Iterator begin() const { return Iterator(*this, this->firstNode()); }
    Iterator end() const { return Iterator(*this, nullptr); }

private:
    bool adopt(Node* node, bool first) {
        if (!isValid(node)) {
            return false;
        }
        if (first) {
            this->m_ring.insertFirst(node);
        } else {
            this->m_ring.insertLast(node);
        }
        return true;
    }
};
