#pragma once

#include "foundation/FCNList.h"

// An FCNList used first in, first out.
template <typename T> class FCNQue : public FCNList<T> {
public:
    void enqueue(const T& value) { this->pushBack(value); }
    // Takes the first value out into value; false when the queue is empty.
    bool dequeue(T& value) { return this->popFront(value); }
};
