/*
 * Implements the ring's positional lookups and its splicing; every insert and unlink keeps m_count
 * and m_last in step.
 */
#include "foundation/FCListRing.h"

FCListRing::Link* FCListRing::at(int index) const {
    if (index < 0 || index >= m_count) {
        return nullptr;
    }
    Link* link = first();
    // Walks forward from the first link, so a lookup costs index steps.
    while (index--) {
        link = link->next;
    }
    return link;
}

int FCListRing::indexOf(const Link* link) const {
    int index = 0;
    for (const Link* walk = first(); walk; walk = after(walk), ++index) {
        if (walk == link) {
            return index;
        }
    }
    return -1;
}

void FCListRing::insertFirst(Link* link) {
    insertLast(link);
    // Inserting last and then stepping m_last back makes the new link the first: with A,B, C goes
    // after B and m_last returns to B, giving C,A,B.
    m_last = link->prev;
}

void FCListRing::insertLast(Link* link) {
    if (!m_last) {
        link->prev = link->next = link;
    } else {
        link->prev = m_last;
        link->next = m_last->next;
        m_last->next->prev = link;
        m_last->next = link;
    }
    m_last = link;
    ++m_count;
}

void FCListRing::insertBefore(Link* link, Link* before) {
    if (!before) {
        insertLast(link);
        return;
    }
    // Inserting before the first link makes the new link the first, because m_last does not
    // change.
    link->prev = before->prev;
    link->next = before;
    before->prev->next = link;
    before->prev = link;
    ++m_count;
}

void FCListRing::unlink(Link* link) {
    if (link->next == link) {
        m_last = nullptr;
    } else {
        link->prev->next = link->next;
        link->next->prev = link->prev;
        if (link == m_last) {
            m_last = link->prev;
        }
    }
    link->prev = link->next = nullptr;
    --m_count;
}
