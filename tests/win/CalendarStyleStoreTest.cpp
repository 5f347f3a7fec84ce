/*
 * Checks that a calendar style saved to the settings store loads back the same, that absent keys
 * leave the defaults alone, and that hand-written values are cut or brought into range on loading.
 * The fixture deletes the store's file before and after each test, so a load sees just what that
 * test wrote. Saving and loading go through the same store object, and the file's text is read in
 * between to pin the key names.
 */
#include "calendar/CalendarStyleStore.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/win/TestFiles.h"

namespace {

class CalendarStyleStoreTest : public testing::Test {
protected:
    void SetUp() override { DeleteFileA(store.Path()); }
    void TearDown() override { DeleteFileA(store.Path()); }

    CSettingIO store;
};

// The colours differ from one another, so two keys swapped in saving or loading would show. Margin
// 0 and spacing 100 sit on limits the range test expects, so they must pass unchanged.
CalendarStyle Edited() {
    CalendarStyle style;
    style.sundayColour = 0x000011;
    style.saturdayColour = 0x000022;
    style.holidayColour = 0x000033;
    style.weekdayColour = 0x000044;
    style.yearColour = 0x000055;
    style.monthColour = 0x000066;
    style.shadowColour = 0x000077;
    style.frameColour = 0xFFEEDD;
    style.useShadow = 0;
    style.useFrame = 1;
    std::strcpy(style.fontName, "ＭＳ Ｐゴシック");
    style.fontStyle = 3;
    style.fontSize = 40;
    style.margin = 0;
    style.spacing = 100;
    style.pattern = 11;
    return style;
}

}  // namespace

TEST_F(CalendarStyleStoreTest, MissingKeysKeepTheDefaults) {
    CalendarStyle style;
    LoadCalendarStyle(store, style);
    const CalendarStyle defaults;
    // Compares bytes, not fields, so what stands behind the terminator in fontName counts too.
    EXPECT_EQ(std::memcmp(&style, &defaults, sizeof style), 0);
    EXPECT_FALSE(FileExists(store.Path()));
}

TEST_F(CalendarStyleStoreTest, EveryStoredFieldComesBackUnderItsKey) {
    ASSERT_TRUE(SaveCalendarStyle(store, Edited()));
    const std::string text = ReadTextFile(store.Path());
    // Colours are stored as decimal integers: 0x000011 is 17 and 0xFFEEDD is 16772829.
    const char* lines[] = {"[DefaultData]",      "Cal_ColSunday=17",    "Cal_ColSaturday=34", "Cal_ColHoliday=51",
                           "Cal_ColWeekday=68",  "Cal_ColYear=85",      "Cal_ColMonth=102",   "Cal_ColShadow=119",
                           "Cal_ColWaku=16772829", "Cal_UseShadow=0",   "Cal_UseWaku=1",      "Cal_FontStyle=3",
                           "Cal_FontSize=40",    "Cal_Margine=0",       "Cal_MargSpace=100",  "Cal_Pattern=11",
                           "Cal_FontName=ＭＳ Ｐゴシック"};
    for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    CalendarStyle read;
    LoadCalendarStyle(store, read);
    CalendarStyle expected = Edited();
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0);
}

TEST_F(CalendarStyleStoreTest, HandEditedValuesAreCutAndBroughtIntoRange) {
    const std::string longName(120, 'A');
    // 78 single bytes then a double-byte character that would end at byte 80.
    const std::string splitName = std::string(78, 'B') + "ゴ";
    struct Case {
        const char* key;
        std::string value;
        std::function<void(const CalendarStyle&)> check;
    };
    // Numbers outside the range move to the nearest limit, so margin -7 becomes 0 and font size
    // 99999 becomes 120. Colours keep their low 24 bits instead: -1 becomes 0x00FFFFFF, and
    // 16777216, which is 0x1000000, becomes 0.
    const Case cases[] = {
        {"Cal_FontName", longName, [&](const CalendarStyle& s) { EXPECT_EQ(std::string(s.fontName), longName.substr(0, 79)); }},
        {"Cal_FontName", splitName, [](const CalendarStyle& s) { EXPECT_EQ(std::string(s.fontName), std::string(78, 'B')); }},
        {"Cal_Margine", "-7", [](const CalendarStyle& s) { EXPECT_EQ(s.margin, 0); }},
        {"Cal_Margine", "100000", [](const CalendarStyle& s) { EXPECT_EQ(s.margin, 100); }},
        {"Cal_MargSpace", "101", [](const CalendarStyle& s) { EXPECT_EQ(s.spacing, 100); }},
        {"Cal_FontSize", "0", [](const CalendarStyle& s) { EXPECT_EQ(s.fontSize, 8); }},
        {"Cal_FontSize", "99999", [](const CalendarStyle& s) { EXPECT_EQ(s.fontSize, 120); }},
        {"Cal_Pattern", "12", [](const CalendarStyle& s) { EXPECT_EQ(s.pattern, 12); }},
        {"Cal_ColSunday", "-1", [](const CalendarStyle& s) { EXPECT_EQ(s.sundayColour, 0x00FFFFFFu); }},
        {"Cal_ColWaku", "16777216", [](const CalendarStyle& s) { EXPECT_EQ(s.frameColour, 0u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Starts each case from an empty store, so the earlier case's key cannot take part.
        DeleteFileA(store.Path());
        ASSERT_TRUE(store.WriteString("DefaultData", c.key, c.value));
        CalendarStyle style;
        LoadCalendarStyle(store, style);
        c.check(style);
    }
}
