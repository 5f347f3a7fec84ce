/*
 * Checks that kinds 0 to 5 select the six time parts in order and that neighbouring kinds give 0.
 */
#include "base/TimeParts.h"

#include <gtest/gtest.h>

TEST(TimeParts, SelectsEachPartAndZeroOtherwise) {
    const LocalTime t{2027, 1, 31, 23, 59, 58};
    const int expected[] = {2027, 1, 31, 23, 59, 58};
    for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(SelectTimePart(t, kind), expected[kind]) << kind;
    EXPECT_EQ(SelectTimePart(t, -1), 0);
    EXPECT_EQ(SelectTimePart(t, 6), 0);
}
