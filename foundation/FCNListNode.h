#pragma once

#include "foundation/FCListRing.h"

// A node of an FCNList: the element's value itself.
template <typename T> struct FCNListNode : public FCListRing::Link {
    explicit FCNListNode(const T& item) : value(item) {}
    T value;
};
