#include "changer/core/CpuLoad.h"

#include <gtest/gtest.h>

namespace {

TEST(ChangerCpuLoadTest, TheFirstReadingIsZeroThenTheShareSinceThePrevious) {
    CpuLoadMeter meter;
    EXPECT_EQ(meter.Measure(900, 1000), 0);   // a busy system, but nothing to compare with
    EXPECT_EQ(meter.Measure(1100, 2000), 80);  // 200 idle of 1000
    EXPECT_EQ(meter.Measure(1100 + 333, 3000), 67);  // 66.7 rounds up
    EXPECT_EQ(meter.Measure(1433 + 1000, 4000), 0);
}

TEST(ChangerCpuLoadTest, NoTimeOrCountersGoingBackGiveZero) {
    CpuLoadMeter meter;
    meter.Measure(500, 1000);
    EXPECT_EQ(meter.Measure(500, 1000), 0);
    EXPECT_EQ(meter.Measure(400, 2000), 0);
    EXPECT_EQ(meter.Measure(400, 3000), 100);
}

}  // namespace
