/*
 * Opens the bulk edit dialog on a BulkEditMemory, plays the user and compares the memory the
 * dialog holds afterwards with the expected one. The three check boxes decide which fields are
 * enabled, which are checked against their limits and which are taken over on OK; the frame width
 * serves both the frame and the arrangement. DoModal blocks until the dialog closes, so the steps
 * are queued on the driver beforehand and end with a click that closes it. Answers to the colour
 * chooser and to range messages are likewise queued before the click that brings them up.
 */
#include "album/BulkEditDlg.h"

#include <colordlg.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "framework/Handles.h"
#include "resources/resource.h"
#include "services/SettingIO.h"
#include "shell/BasicPage.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/DialogLayout.h"
#include "tests/win/TestFiles.h"
#include "tests/win/WindowShot.h"

namespace {

// The two colours differ in red, green and blue, so a colour left as it was cannot be mistaken for
// the picked one.
constexpr COLORREF kStartColour = RGB(10, 60, 230);
constexpr COLORREF kPicked = RGB(240, 200, 20);

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
// Gives 0 both for a shown 0 and for a field without a number, and 0 is a valid frame width here.
UINT Shown(HWND dialog, int id) { return GetDlgItemInt(dialog, id, nullptr, FALSE); }

// Compares field by field: a member added to BulkEditMemory has to be added here and in Describe,
// or a difference in it goes unnoticed.
bool SameMemory(const BulkEditMemory& a, const BulkEditMemory& b) {
    return a.changeSize == b.changeSize && a.changeFrame == b.changeFrame && a.arrange == b.arrange &&
           a.percent == b.percent && a.frameWidth == b.frameWidth && a.frameColour == b.frameColour;
}

// Text for failure messages: size and arrange set, 250 percent, width 12 and the start colour give
// "101 250% 12px 15088650".
std::string Describe(const BulkEditMemory& m) {
    return std::to_string(m.changeSize) + std::to_string(m.changeFrame) + std::to_string(m.arrange) + " " +
           std::to_string(m.percent) + "% " + std::to_string(m.frameWidth) + "px " + std::to_string(m.frameColour);
}

// The three flags stand in the order of the check boxes, size, frame, arrange; the compiler does
// not notice when two of them are swapped in a call.
BulkEditMemory Memory(bool size, bool frame, bool arrange, int percent, int width, COLORREF colour) {
    BulkEditMemory memory;
    memory.changeSize = size;
    memory.changeFrame = frame;
    memory.arrange = arrange;
    memory.percent = percent;
    memory.frameWidth = width;
    memory.frameColour = colour;
    return memory;
}

std::pair<int, int> SpinRange(HWND dialog, int id) {
    // No expected limit is -1, so a spin button that does not answer fails the comparison.
    int low = -1, high = -1;
    SendDlgItemMessageA(dialog, id, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    return {low, high};
}

void PressArrow(HWND dialog, int fieldId, UINT key, int times) {
    HWND field = GetDlgItem(dialog, fieldId);
    for (int i = 0; i < times; ++i) {
        // SendMessageA returns once the key has been handled, so the caller can read the field
        // straight after.
        SendMessageA(field, WM_KEYDOWN, key, 0);
        SendMessageA(field, WM_KEYUP, key, 0);
    }
}

// The test program's own settings file, removed before and after.
class BulkEditDlgTest : public testing::Test {
protected:
    void SetUp() override { DeleteFileA(store.Path()); }
    void TearDown() override { DeleteFileA(store.Path()); }

    CSettingIO store;
    DialogDriver driver;
};

}  // namespace

// The boxes start unchecked and the percentage at 100, whatever is stored; only the frame's width
// and colour come from the settings. Without a file these are 0 and white.
TEST_F(BulkEditDlgTest, TheFirstMemoryTakesTheDefaultFrame) {
    EXPECT_TRUE(SameMemory(BulkEditMemory::Read(store), Memory(false, false, false, 100, 0, RGB(255, 255, 255))));
    ASSERT_TRUE(store.WriteInt(settings::kDefaultData, settings::kFrameColour.name, static_cast<int>(kStartColour)));
    // Stored widths are brought into 0 to 30: 45 is read as 30 and -2 as 0, while 7 and the limit
    // 30 stay. The colour written above holds for all four rows.
    const struct {
        int stored, expected;
    } widths[] = {{7, 7}, {30, 30}, {45, 30}, {-2, 0}};
    for (const auto& c : widths) {
        ASSERT_TRUE(store.WriteInt(settings::kDefaultData, settings::kFrameWidth.name, c.stored));
        const BulkEditMemory read = BulkEditMemory::Read(store);
        EXPECT_TRUE(SameMemory(read, Memory(false, false, false, 100, c.expected, kStartColour))) << Describe(read);
    }
}

TEST_F(BulkEditDlgTest, EachBoxEnablesExactlyItsControls) {
    CBulkEditDlg dialog(nullptr, Memory(false, false, false, 100, 2, kStartColour));
    driver.Then([&](HWND window) {
        EXPECT_EQ(WindowText(window), "写真一括編集");
        const int sizeControls[] = {IDC_BULK_PERCENT, IDC_BULK_PERCENT_SPIN, IDC_BULK_PERCENT_LABEL};
        const int colourControls[] = {IDC_BULK_COLOUR_LABEL, IDC_BULK_FRAME_SWATCH, IDC_BULK_FRAME_COLOUR};
        const int widthControls[] = {IDC_BULK_WIDTH_LABEL, IDC_BULK_FRAME_WIDTH, IDC_BULK_FRAME_SPIN,
                                     IDC_BULK_PIXEL_LABEL};
        // After each click: the size, frame colour and frame width controls
        // enabled or not (the frame width is also the arrangement's gap).
        const struct {
            int click;
            bool size, colour, width;
        } steps[] = {
            {0, false, false, false},
            {IDC_BULK_CHANGE_SIZE, true, false, false},
            {IDC_BULK_CHANGE_FRAME, true, true, true},
            {IDC_BULK_CHANGE_SIZE, false, true, true},
            {IDC_BULK_ARRANGE, false, true, true},
            {IDC_BULK_CHANGE_FRAME, false, false, true},
            {IDC_BULK_ARRANGE, false, false, false},
        };
        for (const auto& step : steps) {
            // The first row has no click and checks the state the dialog opens in.
            if (step.click) ClickButton(window, step.click);
            for (int id : sizeControls) EXPECT_EQ(Enabled(window, id), step.size) << step.click << " " << id;
            for (int id : colourControls) EXPECT_EQ(Enabled(window, id), step.colour) << step.click << " " << id;
            for (int id : widthControls) EXPECT_EQ(Enabled(window, id), step.width) << step.click << " " << id;
            // The boxes themselves and both closing buttons stay usable in every state, or the
            // user could not switch a part back on or leave.
            for (int id : {IDC_BULK_CHANGE_SIZE, IDC_BULK_CHANGE_FRAME, IDC_BULK_ARRANGE, IDOK, IDCANCEL})
                EXPECT_TRUE(Enabled(window, id)) << id;
        }
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(BulkEditDlgTest, OpensWithTheMemoryKeptInRange) {
    // Values outside the limits are moved to the nearer one on opening: 500 percent shows as 400
    // and 5 as 10, a width of 31 as 30 and -4 as 0. This holds for fields whose box is unchecked
    // too, as the 500 in the second row shows.
    const struct {
        BulkEditMemory given;
        UINT percent, width;
    } cases[] = {
        {Memory(true, false, true, 250, 12, kStartColour), 250, 12},
        {Memory(false, true, false, 500, 31, kStartColour), 400, 30},
        {Memory(true, true, false, 5, -4, kStartColour), 10, 0},
    };
    for (const auto& c : cases) {
        CBulkEditDlg dialog(nullptr, c.given);
        driver.Then([&](HWND window) {
            EXPECT_EQ(Checked(window, IDC_BULK_CHANGE_SIZE), c.given.changeSize);
            EXPECT_EQ(Checked(window, IDC_BULK_CHANGE_FRAME), c.given.changeFrame);
            EXPECT_EQ(Checked(window, IDC_BULK_ARRANGE), c.given.arrange);
            EXPECT_EQ(Enabled(window, IDC_BULK_PERCENT), c.given.changeSize);
            EXPECT_EQ(Enabled(window, IDC_BULK_FRAME_COLOUR), c.given.changeFrame);
            EXPECT_EQ(Shown(window, IDC_BULK_PERCENT), c.percent);
            EXPECT_EQ(Shown(window, IDC_BULK_FRAME_WIDTH), c.width);
            ClickButton(window, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

TEST_F(BulkEditDlgTest, OkGivesEveryValueIncludingTheArrangement) {
    CBulkEditDlg dialog(nullptr, Memory(false, false, false, 100, 3, kStartColour));
    int presetGreen = -1;
    driver.Then([&](HWND window) {
        ClickButton(window, IDC_BULK_CHANGE_SIZE);
        // Needed before the colour button is clicked below, since that button is disabled while
        // the frame is not being changed.
        ClickButton(window, IDC_BULK_CHANGE_FRAME);
        ClickButton(window, IDC_BULK_ARRANGE);
        SetDlgItemTextA(window, IDC_BULK_PERCENT, "250");
        SetDlgItemTextA(window, IDC_BULK_FRAME_WIDTH, "12");
        driver.Then([&](HWND chooser) {
            // Taken before the pick overwrites it; the chooser must open on the frame's current
            // colour.
            presetGreen = static_cast<int>(GetDlgItemInt(chooser, COLOR_GREEN, nullptr, FALSE));
            PickInColourChooser(chooser, kPicked);
        });
        ClickButton(window, IDC_BULK_FRAME_COLOUR);
        // The swatch is read from the screen, so the new colour has to be painted first.
        UpdateWindow(window);
        HWND swatch = GetDlgItem(window, IDC_BULK_FRAME_SWATCH);
        RECT r{};
        GetClientRect(swatch, &r);
        const fw::WindowDc dc(swatch);
        EXPECT_EQ(GetPixel(dc.Get(), r.right / 2, r.bottom / 2), kPicked);
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(presetGreen, GetGValue(kStartColour));
    EXPECT_TRUE(SameMemory(dialog.memory, Memory(true, true, true, 250, 12, kPicked))) << Describe(dialog.memory);
    EXPECT_FALSE(FileExists(store.Path()));  // the memory is the editor's, not a setting
}

// A field that is not in use keeps the value the dialog opened with, and a
// colour chosen while the frame is not changed is not taken.
TEST_F(BulkEditDlgTest, OkTakesOnlyTheFieldsInUse) {
    // The dialog opens with 100 percent, width 3 and the start colour. Arranging alone takes the
    // typed width 8 as its gap but neither percentage nor colour; changing the size alone takes
    // 150 and leaves the width at 3; changing the frame takes width 8 and the picked colour.
    const struct {
        int check;  // the one box checked
        BulkEditMemory expected;
    } cases[] = {
        {IDC_BULK_ARRANGE, Memory(false, false, true, 100, 8, kStartColour)},
        {IDC_BULK_CHANGE_SIZE, Memory(true, false, false, 150, 3, kStartColour)},
        {IDC_BULK_CHANGE_FRAME, Memory(false, true, false, 100, 8, kPicked)},
    };
    for (const auto& c : cases) {
        CBulkEditDlg dialog(nullptr, Memory(false, true, false, 100, 3, kStartColour));
        driver.Then([&](HWND window) {
            driver.Then([](HWND chooser) { PickInColourChooser(chooser, kPicked); });
            // Picked while the frame box is still checked, as the button is disabled afterwards.
            ClickButton(window, IDC_BULK_FRAME_COLOUR);
            ClickButton(window, IDC_BULK_CHANGE_FRAME);  // off again
            // In the frame case this checks the same box once more, and the colour picked before
            // it went off must still be there.
            ClickButton(window, c.check);
            SetDlgItemTextA(window, IDC_BULK_PERCENT, "150");
            SetDlgItemTextA(window, IDC_BULK_FRAME_WIDTH, "8");
            // 999 is above the limit of 400, but the percentage is not in use in these cases, so
            // OK must close without a range message; no answer to one is queued. In the size case
            // it would be refused, so 150 stays.
            if (c.check != IDC_BULK_CHANGE_SIZE) SetDlgItemTextA(window, IDC_BULK_PERCENT, "999");
            ClickButton(window, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(SameMemory(dialog.memory, c.expected)) << c.check << " " << Describe(dialog.memory);
    }
}

TEST_F(BulkEditDlgTest, PercentAndFrameWidthStayWithinTheirLimits) {
    // An empty width is refused although 0 is allowed, so the dialog must tell no number from a
    // zero.
    const struct {
        int field, spin;
        int low, high;
        const char* tooLow;
        const char* tooHigh;
        const char* message;
    } fields[] = {
        {IDC_BULK_PERCENT, IDC_BULK_PERCENT_SPIN, 10, 400, "9", "401", "10 から 400 までの整数を入力してください。"},
        {IDC_BULK_FRAME_WIDTH, IDC_BULK_FRAME_SPIN, 0, 30, "", "31", "0 から 30 までの整数を入力してください。"},
    };
    for (const auto& f : fields) {
        CBulkEditDlg dialog(nullptr, Memory(true, true, false, 100, 3, kStartColour));
        // One driver serves both rounds and its list keeps growing, so the second round counts
        // from here.
        const size_t before = driver.seen().size();
        bool openAfterRefusal = false;
        driver.Then([&](HWND window) {
            EXPECT_EQ(SpinRange(window, f.spin), std::make_pair(f.low, f.high));
            // One above the lower limit: for the percentage the first press goes from 11 to 10 and
            // the other two must change nothing. The upper end is tried the same way from 399.
            SetDlgItemInt(window, f.field, static_cast<UINT>(f.low + 1), FALSE);
            PressArrow(window, f.field, VK_DOWN, 3);
            EXPECT_EQ(Shown(window, f.field), static_cast<UINT>(f.low));
            SetDlgItemInt(window, f.field, static_cast<UINT>(f.high - 1), FALSE);
            PressArrow(window, f.field, VK_UP, 3);
            EXPECT_EQ(Shown(window, f.field), static_cast<UINT>(f.high));
            for (const char* typed : {f.tooLow, f.tooHigh}) {
                SetDlgItemTextA(window, f.field, typed);
                // Queued first, because the click on OK does not return until the message has been
                // answered.
                driver.ThenClick(IDOK);  // the range message
                ClickButton(window, IDOK);
            }
            openAfterRefusal = IsWindow(window) && IsWindowVisible(window);
            // The upper limit itself is valid, so this OK is accepted and the value can be checked
            // after closing.
            SetDlgItemInt(window, f.field, static_cast<UINT>(f.high), FALSE);
            ClickButton(window, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(openAfterRefusal);
        // The dialog and its two range messages make three new entries; a wrong count ends the
        // test before the list is indexed.
        ASSERT_EQ(driver.seen().size(), before + 3);
        EXPECT_EQ(driver.seen()[before + 1].text, f.message);
        EXPECT_EQ(driver.seen()[before + 2].text, f.message);
        EXPECT_EQ(f.field == IDC_BULK_PERCENT ? dialog.memory.percent : dialog.memory.frameWidth, f.high);
    }
}

TEST_F(BulkEditDlgTest, CancelKeepsTheMemory) {
    // Kept apart from the dialog's own memory, so there is an untouched value to compare with
    // after Cancel.
    const BulkEditMemory opened = Memory(false, true, false, 120, 5, kStartColour);
    CBulkEditDlg dialog(nullptr, opened);
    driver.Then([&](HWND window) {
        ClickButton(window, IDC_BULK_CHANGE_SIZE);
        ClickButton(window, IDC_BULK_ARRANGE);
        SetDlgItemTextA(window, IDC_BULK_PERCENT, "300");
        SetDlgItemTextA(window, IDC_BULK_FRAME_WIDTH, "20");
        driver.Then([](HWND chooser) { PickInColourChooser(chooser, kPicked); });
        // Works without a click on the frame box, which this memory has checked from the start.
        ClickButton(window, IDC_BULK_FRAME_COLOUR);
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(SameMemory(dialog.memory, opened)) << Describe(dialog.memory);
}

// With PINWALL_WINDOW_SHOTS set the dialog is saved as bulk-edit-dialog.png.
TEST_F(BulkEditDlgTest, EveryControlAndCaptionFitsInsideTheDialog) {
    // With the three boxes checked, the controls that depend on them are enabled, and the picture
    // shows them that way.
    CBulkEditDlg dialog(nullptr, Memory(true, true, true, 100, 4, kStartColour));
    driver.Then([&](HWND window) {
        EXPECT_EQ(dialog_layout::MisfitControls(window), "");
        EXPECT_TRUE(WriteWindowShotWhenAsked(window, "bulk-edit-dialog"));
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}
