/*
 * Tests the pointer containers FCXList, FCXSortableList and FCXQue, the value queue FCNQue and the
 * stack FCXStack. Each pointer element is added with a flag saying whether the list owns it. Owned
 * elements are deleted when the list is destroyed or when remove is asked to; the rest are only
 * detached. Tracked counts live instances in a static that the fixture resets, so the counts show
 * which elements were destroyed. Sortable lists keep elements ordered by a key, with equal keys in
 * the order they were added.
 */
#include "foundation/FCNQue.h"
#include "foundation/FCString.h"
#include "foundation/FCXList.h"
#include "foundation/FCXQue.h"
#include "foundation/FCXSortableList.h"
#include "foundation/FCXStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An element that counts the living instances of its kind.
class Tracked {
public:
    // Every construction, including temporaries made for searching, is counted, and the destructor
    // takes it off again.
    explicit Tracked(int key, std::string name = {}) : m_key(key), m_name(std::move(name)) {
        ++alive;
    }
    virtual ~Tracked() { --alive; }
    int sortKey() const { return m_key; }
    const std::string& name() const { return m_name; }
    // Equality looks at the key only, so find matches by key and ignores the name.
    bool operator==(const Tracked& other) const { return m_key == other.m_key; }

    static inline int alive = 0;

private:
    int m_key;
    std::string m_name;
};

std::vector<std::string> namesOf(const FCXList<Tracked>& list) {
    std::vector<std::string> names;
    for (Tracked* item : list) {
        names.push_back(item->name());
    }
    return names;
}

class ListTest : public ::testing::Test {
protected:
    // alive is static and outlives each test, so it restarts at zero here.
    void SetUp() override { Tracked::alive = 0; }
};

TEST_F(ListTest, DestroyingListDestroysOnlyOwnedElements) {
    Tracked kept(1);
    {
        FCXList<Tracked> list;
        list.append(new Tracked(2), true);
        list.append(&kept, false);
        list.prepend(new Tracked(3), true);
        EXPECT_EQ(list.count(), 3);
        // Three are alive: the two owned elements and kept.
        EXPECT_EQ(Tracked::alive, 3);
    }
    // Only the two owned elements were deleted with the list; kept is left to its own scope.
    EXPECT_EQ(Tracked::alive, 1);
}

TEST_F(ListTest, RemoveDestroysOnlyWhenAskedAndOwned) {
    FCXList<Tracked> list;
    auto* owned = new Tracked(1);
    auto* handedOver = new Tracked(2);
    Tracked notOwned(3);
    list.append(owned, true);
    list.append(handedOver, true);
    list.append(&notOwned, false);

    // owned is detached and deleted, taking the count from 3 to 2.
    EXPECT_TRUE(list.remove(owned, true));
    EXPECT_EQ(Tracked::alive, 2);
    // With false the element is only detached, and the caller now owns it.
    EXPECT_TRUE(list.remove(handedOver, false));
    EXPECT_EQ(Tracked::alive, 2);
    delete handedOver;
    // notOwned is detached but not deleted, even though deletion was asked for; the drop to 1
    // comes from deleting handedOver above.
    EXPECT_TRUE(list.remove(&notOwned, true));
    EXPECT_EQ(Tracked::alive, 1);
    // An element no longer in the list is not found again.
    EXPECT_FALSE(list.remove(&notOwned, true));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(ListTest, OrderSearchAndIteration) {
    FCXList<Tracked> list;
    list.append(new Tracked(1, "b"), true);
    list.prepend(new Tracked(2, "a"), true);
    // add puts c at the end here, as append would.
    list.add(new Tracked(3, "c"), true);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.first()->name(), "a");
    EXPECT_EQ(list.last()->name(), "c");
    EXPECT_EQ(list.at(1)->name(), "b");
    // An index past the end gives nullptr.
    EXPECT_EQ(list.at(3), nullptr);

    // find returns the zero-based position of the first equal element, or -1.
    EXPECT_EQ(list.find(Tracked(3)), 2);
    EXPECT_EQ(list.find(Tracked(9)), -1);
    EXPECT_EQ(list.findNonNull(nullptr), -1);
    EXPECT_TRUE(list.containsValue(Tracked(1)));
    EXPECT_TRUE(list.contains(list.lastNode()));
    FCXList<Tracked> other;
    other.append(new Tracked(4), true);
    // A node of another list does not count as contained.
    EXPECT_FALSE(list.contains(other.firstNode()));

    EXPECT_FALSE(FCXList<Tracked>::isValid(nullptr));
    // isValid rejects the null pointer and the all-ones pointer value.
    EXPECT_FALSE(FCXList<Tracked>::isValid(reinterpret_cast<void*>(-1)));
    EXPECT_TRUE(FCXList<Tracked>::isValid(&list));

    // The iterator has stepped on before it hands out an element, so the
    // element can be removed on the way.
    FCXListIterator<Tracked> it(list);
    while (Tracked* item = it.next()) {
        if (item->name() == "b") {
            list.remove(item, true);
        }
    }
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a", "c"}));

    // forEach stops at the first false from the callback and reports false; here "a" comes first.
    EXPECT_FALSE(list.forEach([](Tracked* item) { return item->name() != "a"; }));
    EXPECT_TRUE(list.forEach([](Tracked*) { return true; }));
    FCXList<Tracked> empty;
    // With nothing to visit, forEach reports true.
    EXPECT_TRUE(empty.forEach([](Tracked*) { return false; }));
}

TEST_F(ListTest, StringListFindsEqualTexts) {
    FCXList<FCString> list;
    list.append(new FCString("alpha"), true);
    list.append(new FCString("beta"), true);
    EXPECT_EQ(list.find(FCString("beta")), 1);
    // Matching is by exact text, so case counts.
    EXPECT_EQ(list.find(FCString("Beta")), -1);
}

TEST_F(ListTest, SortableListInsertsStablyByKey) {
    struct Case {
        std::vector<int> keys;
        std::vector<std::string> order;
    };
    // Elements are named by the order they were added, so keys 5,3,5,1 sort to 1 ("3"), 3 ("1"), 5
    // ("0"), 5 ("2"), and keys 1,9,4,4,0 sort to 0 ("4"), 1 ("0"), 4 ("2"), 4 ("3"), 9 ("1").
    const Case cases[] = {
        {{5, 3, 5, 1}, {"3", "1", "0", "2"}}, // the first 5 added stays before the second
        {{2, 2, 2}, {"0", "1", "2"}},
        {{1, 9, 4, 4, 0}, {"4", "0", "2", "3", "1"}},
    };
    for (const Case& c : cases) {
        FCXSortableList<Tracked> list;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            list.append(new Tracked(c.keys[i], std::to_string(i)), true);
        }
        EXPECT_EQ(namesOf(list), c.order);
    }
}

TEST_F(ListTest, SortableListTakesAKeyFunction) {
    // The list orders by the value the function returns, so negating the key puts larger keys
    // first.
    FCXSortableList<Tracked> descending([](const Tracked& item) { return -item.sortKey(); });
    descending.append(new Tracked(1, "one"), true);
    descending.append(new Tracked(3, "three"), true);
    descending.append(new Tracked(2, "two"), true);
    EXPECT_EQ(namesOf(descending), (std::vector<std::string>{"three", "two", "one"}));
}

TEST_F(ListTest, QueuesAndStack) {
    FCXQue<Tracked> pointers;
    pointers.enqueue(new Tracked(1, "first"), true);
    pointers.enqueue(new Tracked(2, "second"), true);
    bool owned = false;
    // dequeue hands the element back with its ownership flag and does not delete it, leaving that
    // to the caller.
    Tracked* first = pointers.dequeue(&owned);
    EXPECT_EQ(first->name(), "first");
    EXPECT_TRUE(owned);
    EXPECT_EQ(Tracked::alive, 2); // handed over, not destroyed
    delete first;
    EXPECT_EQ(pointers.count(), 1);

    FCNQue<int> values;
    EXPECT_TRUE(values.isEmpty());
    int value = -1;
    EXPECT_FALSE(values.dequeue(value));
    values.enqueue(1);
    values.enqueue(2);
    // pushFront puts 0 ahead, giving 0,1,2, so 2 is found at position 2.
    values.pushFront(0);
    EXPECT_EQ(values.find(2), 2);
    // Removing 1 leaves 0,2; a value that is not present gives false.
    EXPECT_TRUE(values.remove(1));
    EXPECT_FALSE(values.remove(7));
    ASSERT_TRUE(values.dequeue(value));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(values.dequeue(value));
    EXPECT_EQ(value, 2);
    // Like isValid, the node inserts refuse null and the all-ones pointer, while a real new node
    // is taken in.
    EXPECT_FALSE(values.insertLast(nullptr));
    EXPECT_FALSE(values.insertFirst(reinterpret_cast<FCNListNode<int>*>(-1)));
    EXPECT_TRUE(values.insertFirst(new FCNListNode<int>(5)));
    EXPECT_TRUE(values.containsValue(5));

    FCXStack stack;
    stack.push(1);
    stack.push(2);
    stack.push(3);
    EXPECT_EQ(stack.top(), 3);
    EXPECT_EQ(stack.pop(), 3);
    EXPECT_EQ(stack.pop(), 2);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.pop(), 1);
    // Popping an empty stack gives 0 instead of failing.
    EXPECT_EQ(stack.pop(), 0);
    EXPECT_TRUE(stack.isEmpty());
}

} // namespace
