#include "changer/core/ChangerSteps.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A list of entries by their letter: 'p' a picture, 'x' a text that is no
// usable picture, 'f' a picture that cannot be made, 'i' one whose installation fails.
struct FakeList {
    std::string entries;
    std::vector<int> shownTries;

    EntryActions Actions() {
        return {[this](int index) {
                    if (index < 0 || index >= static_cast<int>(entries.size())) return EntryState::PastTheEnd;
                    return entries[static_cast<size_t>(index)] == 'x' ? EntryState::Unusable : EntryState::Usable;
                },
                [this](int index) {
                    shownTries.push_back(index);
                    const char kind = entries[static_cast<size_t>(index)];
                    if (kind == 'f') return ShowOutcome::NotMade;
                    return kind == 'i' ? ShowOutcome::NotInstalled : ShowOutcome::Shown;
                }};
    }
    int Count() const { return static_cast<int>(entries.size()); }
};

RandomDraw Sequence(std::vector<int> values) {
    auto at = std::make_shared<size_t>(0);
    return [values, at] { return values[(*at)++ % values.size()]; };
}

TEST(ChangerStepsTest, StepsAndWrapsByDirection) {
    struct Case {
        const char* entries;
        ChangeDirection direction;
        int nowPos;
        int shown;
    } cases[] = {
        {"ppp", ChangeDirection::Next, 2, 0},       // past the end: back to the first
        {"ppp", ChangeDirection::Previous, -1, 2},  // before the first: the last
        {"ppp", ChangeDirection::Next, -1, 0},      // after a rebuild: entry 0
        {"ppp", ChangeDirection::Previous, 2, 1},
        {"pxp", ChangeDirection::Next, 0, 2},       // a deleted or non-picture entry is skipped
        {"pxp", ChangeDirection::Previous, 2, 0},
        {"pfp", ChangeDirection::Next, 0, 2},       // a picture that cannot be made: step on
        {"xxxp", ChangeDirection::Next, 3, 3},      // round to the shown entry: the fall-back shows nothing
    };
    for (const Case& c : cases) {
        FakeList list{c.entries, {}};
        const ChangeResult result = RunChange(c.direction, list.Count(), c.nowPos, Sequence({0}), list.Actions());
        const std::string name = std::string(c.entries) + " from " + std::to_string(c.nowPos);
        if (c.shown == c.nowPos) {
            EXPECT_FALSE(result.shown && !result.fromFallback) << name;
            continue;
        }
        EXPECT_TRUE(result.shown) << name;
        EXPECT_FALSE(result.fromFallback) << name;
        EXPECT_EQ(result.index, c.shown) << name;
    }
}

// "NowPos" is read from a file a user can edit: a step from either end of the
// int range lands past the end of the list and wraps as any other, recorded.
TEST(ChangerStepsTest, AStoredPositionAtTheEndsOfTheIntRangeWraps) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    constexpr int kSmallest = std::numeric_limits<int>::min();
    struct Case {
        ChangeDirection direction;
        int nowPos;
        int draw;
        int shown;
    } cases[] = {
        {ChangeDirection::Next, kLargest, 0, 0},
        {ChangeDirection::Random, kLargest, 2, 0},
        {ChangeDirection::Previous, kSmallest, 0, 2},
        {ChangeDirection::Next, kSmallest, 0, 0},
        {ChangeDirection::Previous, kLargest, 0, 2},
    };
    for (const Case& c : cases) {
        FakeList list{"ppp", {}};
        const ChangeResult result = RunChange(c.direction, 3, c.nowPos, Sequence({c.draw}), list.Actions());
        EXPECT_TRUE(result.shown) << c.nowPos;
        EXPECT_FALSE(result.fromFallback) << c.nowPos;
        EXPECT_EQ(result.index, c.shown) << c.nowPos;
    }
}

TEST(ChangerStepsTest, RandomStepsByADrawAndDrawsAgainForZero) {
    FakeList list{"ppppp", {}};
    // nowPos 1, step 7 % 5 = 2: entry 3.
    ChangeResult result = RunChange(ChangeDirection::Random, 5, 1, Sequence({7}), list.Actions());
    EXPECT_EQ(result.index, 3);
    // A step of 0 is drawn again as an index until it differs: 6 % 5 is nowPos, 9 % 5 = 4.
    result = RunChange(ChangeDirection::Random, 5, 1, Sequence({5, 6, 9}), list.Actions());
    EXPECT_EQ(result.index, 4);
    EXPECT_FALSE(result.fromFallback);
    // Ten draws in all that all land on nowPos: no step, entry 0 as the fall-back.
    result = RunChange(ChangeDirection::Random, 5, 1, Sequence({5, 6, 6, 6, 6, 6, 6, 6, 6, 6}), list.Actions());
    EXPECT_TRUE(result.fromFallback);
    EXPECT_EQ(result.index, 0);
}

TEST(ChangerStepsTest, RandomWithOneEntryShowsItAgain) {
    for (int nowPos : {-1, 0}) {
        FakeList list{"p", {}};
        const ChangeResult result = RunChange(ChangeDirection::Random, 1, nowPos, Sequence({12345}), list.Actions());
        EXPECT_TRUE(result.shown);
        EXPECT_EQ(result.index, 0);
        EXPECT_EQ(result.fromFallback, nowPos == 0);
    }
}

TEST(ChangerStepsTest, FallsBackToTheFirstEntryWhenNothingElseWorks) {
    FakeList list{"pff", {}};
    const ChangeResult result = RunChange(ChangeDirection::Next, 3, 0, Sequence({0}), list.Actions());
    EXPECT_TRUE(result.shown);
    EXPECT_TRUE(result.fromFallback);
    EXPECT_EQ(result.index, 0);
    EXPECT_EQ(list.shownTries, (std::vector<int>{1, 2, 0}));
}

TEST(ChangerStepsTest, AFailedInstallationStopsWithoutAFallBack) {
    FakeList list{"pip", {}};
    const ChangeResult result = RunChange(ChangeDirection::Next, 3, 0, Sequence({0}), list.Actions());
    EXPECT_FALSE(result.shown);
    EXPECT_EQ(list.shownTries, (std::vector<int>{1}));
}

TEST(ChangerStepsTest, AListWithoutPicturesEndsAfterOneRound) {
    FakeList list{"xxxx", {}};
    const ChangeResult result = RunChange(ChangeDirection::Next, 4, -1, Sequence({0}), list.Actions());
    EXPECT_FALSE(result.shown);
    EXPECT_TRUE(list.shownTries.empty());
    EXPECT_FALSE(RunChange(ChangeDirection::Next, 0, -1, Sequence({0}), list.Actions()).shown);
}

TEST(ChangerStepsTest, RandomStepsReachBeyondTheGeneratorsRange) {
    const int count = 50000;
    int tried = -1;
    EntryActions actions{[&](int index) { return index < count ? EntryState::Usable : EntryState::PastTheEnd; },
                         [&](int index) {
                             tried = index;
                             return ShowOutcome::Shown;
                         }};
    // Two draws make the step: (1 x 32768 + 10000) % 50000 = 42768.
    const ChangeResult result = RunChange(ChangeDirection::Random, count, 0, Sequence({1, 10000}), actions);
    EXPECT_EQ(result.index, 42768);
    EXPECT_EQ(tried, 42768);
}

}  // namespace
