// The parts of the local time, against the platform's clock.
#include "services/LocalClock.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(LocalClock, PartsComeFromTheLocalClock) {
    // Read until the clock did not tick over a second between the two readings.
    SYSTEMTIME before{};
    SYSTEMTIME after{};
    int parts[6] = {};
    for (int attempt = 0; attempt < 100; ++attempt) {
        GetLocalTime(&before);
        for (int kind = 0; kind < 6; ++kind) parts[kind] = CurrentTimePart(kind);
        GetLocalTime(&after);
        if (before.wSecond == after.wSecond && before.wMinute == after.wMinute) break;
    }
    const int expected[6] = {after.wYear, after.wMonth, after.wDay, after.wHour, after.wMinute, after.wSecond};
    for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(parts[kind], expected[kind]) << "kind " << kind;
    EXPECT_EQ(CurrentTimePart(6), 0);
    EXPECT_EQ(CurrentTimePart(-1), 0);
}

}  // namespace
