/*
 * Checks the rules behind the font choices: which faces are offered, which pixel sizes are listed,
 * and which list item a stored value selects. The size list built by FontSizeItems also serves as
 * input for the selection test, so a change to its range shifts the positions expected there.
 */
#include "calendar/core/StyleChoices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StyleChoices, FaceListTakesTrueTypeFacesOfTheWesternAndJapaneseSetsOnly) {
    constexpr int kRaster = 1, kDevice = 2;
    constexpr int kSymbol = 2, kHangul = 129, kChineseBig5 = 136;
    struct Case {
        int fontType;
        int charSet;
        const char* fullName;
        bool offered;
    } const cases[] = {
        {kTrueTypeFontType, kAnsiCharSet, "Arial", true},
        {kTrueTypeFontType, kShiftJisCharSet, "ＭＳ ゴシック", true},
        {kTrueTypeFontType | kDevice, kAnsiCharSet, "Arial", false},  // exactly TrueType
        {kRaster, kAnsiCharSet, "System", false},
        {kDevice, kAnsiCharSet, "Courier", false},
        {kTrueTypeFontType, kSymbol, "Marlett", false},
        {kTrueTypeFontType, kHangul, "Gulim", false},
        {kTrueTypeFontType, kChineseBig5, "MingLiU", false},
        {kTrueTypeFontType, kShiftJisCharSet, "@ＭＳ ゴシック", false},  // vertical writing
        {kTrueTypeFontType, kAnsiCharSet, "$Hidden", false},
        {kTrueTypeFontType, kAnsiCharSet, "", false},
        {kTrueTypeFontType, kAnsiCharSet, nullptr, false},
        {kTrueTypeFontType, kAnsiCharSet, "A@B$", true},  // only the first character counts
    };
    // The null name is replaced before printing, because a null character pointer must not be
    // streamed.
    for (const Case& c : cases)
        EXPECT_EQ(IsOfferedFontFace(c.fontType, c.charSet, c.fullName), c.offered)
            << c.fontType << " " << c.charSet << " " << (c.fullName ? c.fullName : "(null)");
}

TEST(StyleChoices, SizeListHoldsEveryPixelSizeFrom8To120) {
    const std::vector<std::string> items = FontSizeItems();
    // Both ends count: 120 - 8 + 1 = 113. The assertion also guards the fixed positions read
    // below.
    ASSERT_EQ(items.size(), 113u);
    EXPECT_EQ(items.front(), "8");
    EXPECT_EQ(items[1], "9");
    EXPECT_EQ(items[2], "10");
    EXPECT_EQ(items.back(), "120");
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i], std::to_string(8 + i));
}

// An equal item anywhere in the list wins over an earlier one that merely begins with the value;
// -1 means no selection. In the size list a size stands at its value minus 8, so "18" is item 10
// and "70" is item 62.
TEST(StyleChoices, StoredValueSelectsTheEqualItemElseTheFirstBeginningWithIt) {
    const std::vector<std::string> sizes = FontSizeItems();
    const std::vector<std::string> faces = {"Arial Black", "Arial", "IPAGothic", "IPAPGothic", "ＭＳ ゴシック"};
    const std::vector<std::string> none;
    struct Case {
        // The cases refer to the lists above without copying them, so those lists must outlive the
        // table.
        const std::vector<std::string>& items;
        std::string value;
        int selected;
    } const cases[] = {
        {sizes, "8", 0},
        {sizes, "12", 4},     // not "120", which also begins with it
        {sizes, "120", 112},
        {sizes, "18", 10},
        {sizes, "1", 2},      // none equal: "10" is the first beginning with it
        {sizes, "121", -1},
        {sizes, "7", 62},     // "70"
        {sizes, "0", -1},
        {faces, "Arial", 1},  // the equal one, though "Arial Black" comes first
        {faces, "Ari", 0},
        {faces, "IPAP", 3},
        {faces, "ＭＳ ゴシック", 4},
        {faces, "ＭＳ", 4},   // a double-byte prefix
        {faces, "arial", -1}, // bytes as they are
        {faces, "NoSuchFace", -1},
        {faces, "", -1},      // an empty face shows no selection, not the first face
        {none, "Arial", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ItemShowing(c.items, c.value), c.selected) << c.value;
}

}  // namespace
