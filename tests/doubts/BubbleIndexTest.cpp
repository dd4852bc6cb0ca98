// The chat's uuid index on its own: lookups past erased slots, a uuid taken by a later bubble,
// growth, and a bubble whose uuid changed after it was indexed.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "doubts/BubbleIndex.h"

namespace {

struct FakeBubble {
    std::string uuid;
};

TEST(BubbleIndex, FindsEachBubbleByItsUuidThroughErasuresAndGrowth) {
    std::deque<FakeBubble> bubbles;  // stable addresses
    BubbleIndex<FakeBubble> index;
    for (int i = 0; i < 1000; ++i) {
        bubbles.push_back({"uuid-" + std::to_string(i)});
        index.Insert(&bubbles.back());
    }
    EXPECT_EQ(index.size(), 1000u);
    // Every other one goes: the rest are still found past the freed slots, the gone ones not.
    for (int i = 0; i < 1000; i += 2) index.Erase(&bubbles[i]);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(index.Find(bubbles[i].uuid), i % 2 ? &bubbles[i] : nullptr) << i;
    // Freed slots are taken again and the table does not fill up with them.
    for (int round = 0; round < 5; ++round)
        for (int i = 0; i < 1000; i += 2) {
            index.Insert(&bubbles[i]);
            index.Erase(&bubbles[i]);
        }
    for (int i = 1; i < 1000; i += 2) EXPECT_EQ(index.Find(bubbles[i].uuid), &bubbles[i]) << i;
    EXPECT_EQ(index.size(), 500u);
    EXPECT_EQ(index.Find(""), nullptr);
    EXPECT_EQ(index.Find("uuid-1000"), nullptr);
    index.Clear();
    EXPECT_EQ(index.Find("uuid-1"), nullptr);
    EXPECT_EQ(index.size(), 0u);
}

TEST(BubbleIndex, ALaterBubbleTakesTheUuidAndTheEarlierOneLeavingKeepsIt) {
    FakeBubble first{"m1"}, second{"m1"}, unnamed{""};
    BubbleIndex<FakeBubble> index;
    index.Insert(&first);
    const auto before = index.version();
    index.Insert(&second);
    EXPECT_NE(index.version(), before) << "lookups made before no longer hold";
    EXPECT_EQ(index.Find("m1"), &second);
    EXPECT_EQ(index.size(), 1u);
    index.Erase(&first);
    EXPECT_EQ(index.Find("m1"), &second) << "the earlier one no longer held it";
    index.Insert(&unnamed);
    EXPECT_EQ(index.size(), 1u) << "no uuid, not indexed";
    // A bubble is found by the uuid it has, never by one it had.
    second.uuid = "m2";
    EXPECT_EQ(index.Find("m1"), nullptr);
    index.Erase(&second);  // under a uuid it no longer has: nothing found to erase, no harm
    index.Insert(&first);
    EXPECT_EQ(index.Find("m1"), &first);
}

}  // namespace
