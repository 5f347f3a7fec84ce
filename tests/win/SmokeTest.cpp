/*
 * Checks that the process runs with ANSI code page 932.
 */
#include <gtest/gtest.h>
#include <windows.h>

TEST(Platform, RunsWithTheJapaneseCodePage) { EXPECT_EQ(GetACP(), 932u); }
