#pragma once

#include "foundation/FCListRing.h"

// What the pointer and value lists share: a ring of their own node type,
// read through typed accessors; only the lists themselves link and unlink.
template <typename Node> class FCNodeRing {
public:
    int count() const { return m_ring.count(); }
    bool isEmpty() const { return m_ring.count() == 0; }
    Node* firstNode() const { return static_cast<Node*>(m_ring.first()); }
    Node* lastNode() const { return static_cast<Node*>(m_ring.last()); }
    Node* nodeAfter(const Node* node) const { return static_cast<Node*>(m_ring.after(node)); }
    // The node at index, null outside the list.
    Node* nodeAt(int index) const { return static_cast<Node*>(m_ring.at(index)); }
    // Whether node belongs to this list.
    bool contains(const Node* node) const { return node && m_ring.indexOf(node) >= 0; }

protected:
    FCNodeRing() = default;
    FCNodeRing(const FCNodeRing&) = delete;
    FCNodeRing& operator=(const FCNodeRing&) = delete;
    ~FCNodeRing() = default;

    FCListRing m_ring;
};
