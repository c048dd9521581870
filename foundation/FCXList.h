#pragma once

#include "foundation/FCListRing.h"
#include "foundation/FCNodeRing.h"
#include "foundation/FCXListIterator.h"
#include "foundation/FCXListNode.h"

#include <cstdint>

// A list of element pointers, each with its own ownership flag: clearing or
// destroying the list destroys the elements it owns and leaves the others
// alive. Circular and doubly linked; the first node follows the last.
template <typename T> class FCXList : public FCNodeRing<FCXListNode<T>> {
public:
    using Node = FCXListNode<T>;

    FCXList() = default;
    FCXList(const FCXList&) = delete;
    FCXList& operator=(const FCXList&) = delete;
    virtual ~FCXList() { clear(); }

    // Calls fn for each element from the first; false at the first false.
    virtual bool forEach(bool (*fn)(T*)) { return forEachWhile(*this, fn); }
    virtual void release() { clear(); }
    virtual void clear() {
        while (Node* node = this->firstNode()) {
            this->m_ring.unlink(node);
            delete node;
        }
    }
    virtual Node* prepend(T* item, bool owns) {
        Node* node = new Node(item, owns);
        this->m_ring.insertFirst(node);
        return node;
    }
    virtual Node* append(T* item, bool owns) { return insertBefore(nullptr, item, owns); }
    virtual Node* add(T* item, bool owns) { return append(item, owns); }
    // Unlinks the node of item; the element is destroyed when destroy is
    // set and the list owns it. False when item is not in the list.
    virtual bool remove(T* item, bool destroy) {
        Node* node = nodeOf(item);
        if (!node) {
            return false;
        }
        removeNode(node, destroy);
        return true;
    }

    // The index of the first element equal to value, -1 when none.
    int find(const T& value) const {
        int index = 0;
        for (T* item : *this) {
            if (item && *item == value) {
                return index;
            }
            ++index;
        }
        return -1;
    }
    int findNonNull(const T* value) const { return value ? find(*value) : -1; }
    bool containsValue(const T& value) const { return find(value) != -1; }
    bool containsValueNonNull(const T* value) const { return findNonNull(value) != -1; }
    // Neither null nor the value -1 that marks a missing list.
    static bool isValid(const void* list) {
        return list && list != reinterpret_cast<const void*>(std::intptr_t(-1));
    }

    Node* nodeOf(const T* item) const {
        for (Node* node = this->firstNode(); node; node = this->nodeAfter(node)) {
            if (node->item() == item) {
                return node;
            }
        }
        return nullptr;
    }
    T* first() const { return elementOf(this->firstNode()); }
    T* last() const { return elementOf(this->lastNode()); }
    // The element at index, null outside the list.
    T* at(int index) const { return elementOf(this->nodeAt(index)); }

    // A new node before before (null: at the end).
    Node* insertBefore(Node* before, T* item, bool owns) {
        Node* node = new Node(item, owns);
        this->m_ring.insertBefore(node, before);
        return node;
    }
    // Unlinks node; with destroy, deletes it (and so an element it owns).
    // Without destroy, the node's element is handed over together with the
    // ownership the node had.
    void removeNode(Node* node, bool destroy) {
        this->m_ring.unlink(node);
        if (!destroy) {
            node->setOwns(false);
        }
        delete node;
    }

    FCXListIterator<T> begin() const { return FCXListIterator<T>(*this); }
    FCXListIterator<T> end() const { return FCXListIterator<T>(*this, nullptr); }

private:
    static T* elementOf(const Node* node) { return node ? node->item() : nullptr; }
};
