// The path taken from a second start's hand-over text: quotes removed
// wherever they are, blanks trimmed at both ends only.
#include "direct/core/HandOverPath.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "base/PathText.h"

namespace {

// The fifth case fixes the order: quotes go first, then the ends are trimmed, so blanks just
// inside the quotes vanish too. Tab, CR and LF count as blanks, while the blank within "a b.jpg"
// stays.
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

TEST(HandOverPath, APathPayloadMustEndInsideItsCountAndFitAPathBuffer) {
    // Ten bytes beyond a path buffer keep the counts of kPathBytes + 1 within the array.
    char payload[kPathBytes + 10];
    std::memset(payload, 'a', sizeof payload);
    // Refilling first removes the zero of the case before, so each payload holds exactly one.
    const auto terminatedAt = [&payload](std::size_t zero) {
        std::memset(payload, 'a', sizeof payload);
        payload[zero] = '\0';
        return payload;
    };
    const struct {
        const char* what;
        std::size_t zeroAt;  // where the terminator is
        std::size_t count;
        bool accepted;
    } cases[] = {
        {"the empty text", 0, 1, true},
        {"a short path with its zero", 5, 6, true},
        {"zero before the end of the count", 5, 40, true},
        {"the longest path", kPathBytes - 1, kPathBytes, true},
        {"no zero inside the count", 5, 5, false},
        {"a count of nothing", 0, 0, false},
        {"more than a path buffer", kPathBytes, kPathBytes + 1, false},
        {"more than a path buffer with an early zero", 3, kPathBytes + 1, false},
    };
    // A zero at 5 needs a count of 6: with a count of 5 the payload is bytes 0 to 4, and none of
    // them ends the text. The size limit applies to the count itself, so an early zero does not
    // make a larger count acceptable.
    for (const auto& c : cases)
        EXPECT_EQ(IsAcceptablePathPayload(terminatedAt(c.zeroAt), c.count), c.accepted) << c.what;
    EXPECT_FALSE(IsAcceptablePathPayload(nullptr, 4));
}

}  // namespace
