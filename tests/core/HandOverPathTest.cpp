// The path taken from a second start's hand-over text: quotes removed
// wherever they are, blanks trimmed at both ends only.
#include "direct/core/HandOverPath.h"

#include <gtest/gtest.h>

namespace {

TEST(HandOverPath, QuotesGoAndEndBlanksAreTrimmed) {
    const struct {
        const char* text;
        const char* path;
    } cases[] = {
        {"C:\\photo.jpg", "C:\\photo.jpg"},
        {"\"C:\\photo.jpg\"", "C:\\photo.jpg"},
        {"  \"C:\\my photos\\a b.jpg\" \r\n", "C:\\my photos\\a b.jpg"},
        {"\t C:\\x\"y\".png\t", "C:\\xy.png"},
        {"\" C:\\inner.bmp \"", "C:\\inner.bmp"},
        {"\"\"", ""},
        {"   ", ""},
        {"", ""},
        // 表 (0x95 0x5C) and ソ (0x83 0x5C): their trail byte is kept.
        {"\"C:\\\x95\x5C\\\x83\x5C.jpg\"", "C:\\\x95\x5C\\\x83\x5C.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(PathFromHandOverText(c.text), c.path) << c.text;
}

TEST(HandOverPath, NullTextGivesNoPath) { EXPECT_EQ(PathFromHandOverText(nullptr), ""); }

}  // namespace
