#pragma once

#include "foundation/FCXList.h"

// An FCXList used first in, first out.
template <typename T> class FCXQue : public FCXList<T> {
public:
    void enqueue(T* item, bool owns) { this->append(item, owns); }
    // The first element, taken out of the queue (null when it is empty);
    // the caller takes over the ownership the queue had.
    T* dequeue(bool* owned = nullptr) {
        typename FCXList<T>::Node* node = this->firstNode();
        if (!node) {
            return nullptr;
        }
        T* item = node->item();
        if (owned) {
            *owned = node->owns();
        }
        this->removeNode(node, false);
        return item;
    }
};
