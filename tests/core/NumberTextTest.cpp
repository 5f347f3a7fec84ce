/*
 * Checks the comma grouping of unsigned numbers up to the 64-bit maximum, and that a short buffer
 * cuts the text.
 */
#include "base/NumberText.h"

#include <gtest/gtest.h>

TEST(FormatThousands, GroupsDigitsByThree) {
    const struct {
        unsigned long long value;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"},
                 {4294967295ull, "4,294,967,295"}, {18446744073709551615ull, "18,446,744,073,709,551,615"}};
    for (const auto& c : cases) {
        char out[40];
        FormatThousands(c.value, out, sizeof out);
        EXPECT_STREQ(out, c.text);
    }
    // Four bytes hold three characters and the terminator, so "1,234,567" stops after "1,2".
    char small[4];
    FormatThousands(1234567, small, sizeof small);
    EXPECT_STREQ(small, "1,2");
}
