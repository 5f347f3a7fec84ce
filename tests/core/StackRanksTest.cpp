#include "base/StackRanks.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSlots = 20;
// The rank a panel sent to the back takes before renumbering.
constexpr int kSentBackRank = 21;

}  // namespace

TEST(RenumberRanks, TheLastFocusedComesFirstAndFreeSlotsGetZero) {
    // Focusing A (slot 0), B (slot 1), C (slot 2) in turn.
    int ranks[kSlots] = {};
    bool inUse[kSlots] = {true, true, true};
    for (int focused : {0, 1, 2}) {
        ranks[focused] = kJustFocusedRank;
        RenumberRanks(ranks, inUse, kSlots);
    }
    EXPECT_EQ(ranks[2], 1);
    EXPECT_EQ(ranks[1], 2);
    EXPECT_EQ(ranks[0], 3);
    for (int slot = 3; slot < kSlots; ++slot) EXPECT_EQ(ranks[slot], 0);

    // A panel removed leaves no gap; a free slot keeps no rank.
    inUse[1] = false;
    RenumberRanks(ranks, inUse, kSlots);
    EXPECT_EQ(ranks[2], 1);
    EXPECT_EQ(ranks[0], 2);
    EXPECT_EQ(ranks[1], 0);
}

TEST(RenumberRanks, ANewPanelWithoutRankStaysUnrankedUntilFocused) {
    int ranks[kSlots] = {1, 0};
    const bool inUse[kSlots] = {true, true};
    RenumberRanks(ranks, inUse, kSlots);
    EXPECT_EQ(ranks[0], 1);
    EXPECT_EQ(ranks[1], 0);
}

TEST(RenumberRanks, FocusThenSendToTheBack) {
    struct Step {
        int slot;
        int mark;
        int expected[3];  // A, B, C afterwards
    };
    // A, B, C ranked 1, 2, 3: C focused, then A sent to the back.
    const Step steps[] = {{2, kJustFocusedRank, {2, 3, 1}}, {0, kSentBackRank, {3, 2, 1}}};
    int ranks[kSlots] = {1, 2, 3};
    const bool inUse[kSlots] = {true, true, true};
    for (const Step& step : steps) {
        ranks[step.slot] = step.mark;
        RenumberRanks(ranks, inUse, kSlots);
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(ranks[slot], step.expected[slot]) << step.slot << "/" << slot;
    }
}

TEST(RenumberRanks, TwoSlotsMarkedAlikeTheLowerSlotWinsTheRank) {
    // Two panels both just focused: only the first slot found takes the rank, the other falls out.
    int ranks[kSlots] = {kJustFocusedRank, kJustFocusedRank, 1};
    const bool inUse[kSlots] = {true, true, true};
    RenumberRanks(ranks, inUse, kSlots);
    EXPECT_EQ(ranks[0], 1);
    EXPECT_EQ(ranks[1], 0);
    EXPECT_EQ(ranks[2], 2);
}
