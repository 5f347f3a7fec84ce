/*
 * Checks the text form of window data, ten integers separated by colons: what the parser accepts
 * and refuses, and that formatted data reads back unchanged.
 */
#include "services/core/WindowData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

TEST(WindowData, ParsesTenColonSeparatedValues) {
    WindowData data{};
    ASSERT_TRUE(ParseWindowData("0:1:-1:-1:-1:-1:10:20:650:500", data));
    EXPECT_EQ(data.flags, 0);
    EXPECT_EQ(data.showCmd, 1);
    EXPECT_EQ(data.minX, -1);
    EXPECT_EQ(data.maxY, -1);
    EXPECT_EQ(data.normalLeft, 10);
    EXPECT_EQ(data.normalTop, 20);
    EXPECT_EQ(data.normalRight, 650);
    EXPECT_EQ(data.normalBottom, 500);
}

TEST(WindowData, RefusesIncompleteOrMalformedTexts) {
    // One flaw per text, so each refusal has a single cause. The last number is 2 to the power of
    // 32.
    const char* bad[] = {
        "",
        "0:1:-1:-1:-1:-1:10:20:650",        // nine values
        "0:1:-1:-1:-1:-1:10:20:650:",       // tenth missing
        "0;1;-1;-1;-1;-1;10;20;650;500",    // wrong separator
        "0:1:-1:-1:-1:-1:10:20:650:x",
        "0:1:-1:-1:-1:-1:10:20:650:4294967296",  // does not fit 32 bits
    };
    for (const char* text : bad) {
        WindowData data{};
        EXPECT_FALSE(ParseWindowData(text, data)) << text;
    }
}

TEST(WindowData, TakesIntegersAsPercentIDoes) {
    WindowData data{};
    // As with %i, 0x10 is hexadecimal 16 and 010 is octal 8. Blanks before a number are skipped,
    // and text after the tenth value is ignored.
    ASSERT_TRUE(ParseWindowData("0x10:010: 3:-0x1:0:0:0:0:0:0 trailing", data));
    EXPECT_EQ(data.flags, 16);
    EXPECT_EQ(data.showCmd, 8);
    EXPECT_EQ(data.minX, 3);
    EXPECT_EQ(data.minY, -1);
}

TEST(WindowData, FormatsAndReadsBackExtremes) {
    const WindowData data{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MIN,
                          INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
    char text[kWindowDataTextBytes];
    FormatWindowData(data, text);
    // Nine minimum values take 11 characters each, the maximum takes 10 and the colons 9, so 118
    // in all; the buffer needs one more for the terminator.
    EXPECT_EQ(std::strlen(text), 9 * 11 + 10 + 9u);  // the longest text there is
    WindowData back{};
    ASSERT_TRUE(ParseWindowData(text, back));
    EXPECT_EQ(std::memcmp(&data, &back, sizeof data), 0);

    FormatWindowData(WindowData{0, 1, -1, -1, -1, -1, 10, 20, 650, 500}, text);
    EXPECT_STREQ(text, "0:1:-1:-1:-1:-1:10:20:650:500");
}

}  // namespace
