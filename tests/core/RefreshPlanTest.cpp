// The monthly refresh's record: written and read back, broken texts refused,
// and the months its calendars show in a later month.
#include "calendar/core/RefreshPlan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The broken-text cases search the written form of this plan for exact pieces such as 2026-12 and
// size=2359350, so a value changed here must be changed there too.
RefreshPlan SamplePlan() {
    RefreshPlan plan;
    plan.baked = {2026, 12};
    plan.wallpaperSize = 2359350;
    // Too large for a double to hold exactly, so the final 1 would be lost if the time passed
    // through floating point.
    plan.wallpaperTime = 134000000000000001ULL;
    plan.style.sundayColour = 0x0000FF;
    // Written in decimal, this is the 1193046 that the colour case replaces with 16777216, one
    // above the largest 24-bit value.
    plan.style.frameColour = 0x123456;
    plan.style.useFrame = 1;
    plan.style.pattern = 7;
    plan.style.spacing = 0;
    std::strcpy(plan.style.fontName, "ＭＳ Ｐゴシック");
    plan.count = 3;
    plan.calendars[0] = {0, 0, 0};
    plan.calendars[1] = {300, 12, 1};
    // Negative positions and month offsets have to survive the round trip as well.
    plan.calendars[2] = {-5, 700, -2};
    return plan;
}

}  // namespace

TEST(RefreshPlan, ReadsBackWhatWasWritten) {
    const RefreshPlan plan = SamplePlan();
    RefreshPlan read;
    ASSERT_TRUE(ParseRefreshPlan(FormatRefreshPlan(plan), read));
    EXPECT_EQ(read.baked.year, 2026);
    EXPECT_EQ(read.baked.month, 12);
    EXPECT_EQ(read.wallpaperSize, plan.wallpaperSize);
    EXPECT_EQ(read.wallpaperTime, plan.wallpaperTime);
    EXPECT_EQ(read.style.sundayColour, 0x0000FFu);
    EXPECT_EQ(read.style.frameColour, 0x123456u);
    EXPECT_EQ(read.style.useFrame, 1);
    EXPECT_EQ(read.style.pattern, 7);
    EXPECT_EQ(read.style.spacing, 0);
    EXPECT_STREQ(read.style.fontName, "ＭＳ Ｐゴシック");
    // Stops here on a wrong count, since the entries below mean nothing unless three were read.
    ASSERT_EQ(read.count, 3);
    EXPECT_EQ(read.calendars[1].x, 300);
    EXPECT_EQ(read.calendars[1].y, 12);
    EXPECT_EQ(read.calendars[2].x, -5);
    EXPECT_EQ(read.calendars[2].offset, -2);
}

TEST(RefreshPlan, RefusesBrokenTexts) {
    const std::string good = FormatRefreshPlan(SamplePlan());
    // Cuts from the first match through its newline, so passing a key removes that entry and
    // leaves the following lines whole.
    auto without = [&](const std::string& line) {
        std::string text = good;
        const size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        text.erase(at, text.find('\n', at) + 1 - at);
        return text;
    };
    // Changes the first match only; if the text is absent, replace throws on the npos position, so
    // an outdated case cannot pass unnoticed.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    std::string twentyOne = good;
    // With the sample's three calendars these 18 make 21, one too many.
    for (int i = 0; i < 18; ++i) twentyOne += "calendar=1,2,3\n";
    const std::string longFont = replaced("ＭＳ Ｐゴシック", std::string(90, 'a'));
    // In the far-off calendar, 3000000000 exceeds 2147483647, the largest 32-bit int.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another first line", replaced("PinboardWallCalendarRefresh=1", "x=1")},
        {"no month", without("baked=")},
        {"month 13", replaced("2026-12", "2026-13")},
        {"no size", without("size=")},
        {"size not a number", replaced("size=2359350", "size=23x")},
        {"negative time", replaced("time=", "time=-")},
        {"no font", without("Cal_FontName=")},
        {"no pattern", without("Cal_Pattern=")},
        {"colour past 24 bits", replaced("Cal_ColWaku=1193046", "Cal_ColWaku=16777216")},
        {"calendar of two numbers", replaced("calendar=300,12,1", "calendar=300,12")},
        {"calendar far off", replaced("calendar=300,12,1", "calendar=3000000000,12,1")},
        {"twenty-one calendars", twentyOne},
        {"no calendar", good.substr(0, good.find("calendar="))},
        {"unknown key", good + "other=1\n"},
        {"font name too long", longFont},
    };
    for (const auto& c : cases) {
        RefreshPlan plan;
        EXPECT_FALSE(ParseRefreshPlan(c.text, plan)) << c.name;
    }
}

// Offsets count from the current month, not from the baked one, and carry over the year's end both
// ways.
TEST(RefreshPlan, CalendarsFollowTheCurrentMonth) {
    const RefreshPlan plan = SamplePlan();
    EXPECT_FALSE(RefreshDue(plan, {2026, 12}));
    EXPECT_TRUE(RefreshDue(plan, {2027, 1}));
    // Calendar 1 has offset 1: January 2027 becomes February.
    const YearMonth next = RefreshedMonth(plan, 1, {2027, 1});
    EXPECT_EQ(next.year, 2027);
    EXPECT_EQ(next.month, 2);
    // Calendar 2 has offset -2: January 2027 goes back to November 2026.
    const YearMonth before = RefreshedMonth(plan, 2, {2027, 1});
    EXPECT_EQ(before.year, 2026);
    EXPECT_EQ(before.month, 11);
}
