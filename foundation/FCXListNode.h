#pragma once

#include "foundation/FCListRing.h"

// A node of an FCXList: the element's pointer and whether the node owns it.
// Destroying an owning node destroys the element (through its virtual
// destructor, when it has one).
template <typename T> class FCXListNode : public FCListRing::Link {
public:
    FCXListNode(T* item, bool owns) : m_item(item), m_owns(owns) {}
    FCXListNode(const FCXListNode&) = delete;
    FCXListNode& operator=(const FCXListNode&) = delete;
    ~FCXListNode() {
        if (m_owns) {
            delete m_item;
        }
    }

    T* item() const { return m_item; }
    bool owns() const { return m_owns; }
    void setOwns(bool owns) { m_owns = owns; }

private:
    T* m_item;
    bool m_owns;
};
