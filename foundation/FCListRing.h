#pragma once

// The ring that the pointer and value lists are made of: a circular doubly
// linked list that knows its last link (the first is the last one's
// successor) and its length. It only links and unlinks; the lists own and
// destroy their nodes.
class FCListRing {
public:
    struct Link {
        Link* prev = nullptr;
        Link* next = nullptr;
    };

    FCListRing() = default;
    FCListRing(const FCListRing&) = delete;
    FCListRing& operator=(const FCListRing&) = delete;

    int count() const { return m_count; }
    Link* first() const { return m_last ? m_last->next : nullptr; }
    Link* last() const { return m_last; }
    // The link after link, null after the last one.
    Link* after(const Link* link) const { return link == m_last ? nullptr : link->next; }
    // The link at index (from 0), null outside the ring.
    Link* at(int index) const;
    // The index of link, -1 when it is not in the ring.
    int indexOf(const Link* link) const;

    void insertFirst(Link* link);
    void insertLast(Link* link);
    // Before before; a null before inserts last.
    void insertBefore(Link* link, Link* before);
    // link must be in the ring.
    void unlink(Link* link);

private:
    Link* m_last = nullptr;
    int m_count = 0;
};

// Calls fn on each element of list from the first; false at the first false,
// true otherwise (also for an empty list).
template <typename List, typename Fn> bool forEachWhile(const List& list, Fn fn) {
    for (auto&& item : list) {
        if (!fn(item)) {
            return false;
        }
    }
    return true;
}
