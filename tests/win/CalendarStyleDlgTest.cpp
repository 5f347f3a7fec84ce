#include "calendar/CalendarStyleDlg.h"

#include <colordlg.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "calendar/core/CalendarStyle.h"
#include "framework/Handles.h"
#include "framework/Wnd.h"
#include "resources/resource.h"
#include "tests/win/DialogDriver.h"

namespace {

// The colour buttons by the labels the dialog shows, each with the colour of
// the style it means, in the order of the fields. Found by label and place,
// not by the ids the dialog's own table pairs, so a swapped pair shows.
struct ColourCase {
    const char* label;
    // A pointer to member, so one loop can read the same colour from different styles, as in
    // got.*field against want.*field.
    std::uint32_t CalendarStyle::*field;
};
// The order matters: the switch test takes entries 6 and 7 as shadow and frame, and the chooser
// test takes entry 0 as the Sundays.
const ColourCase kColours[] = {
    {"日曜", &CalendarStyle::sundayColour},      // the Sundays and "SUN"
    {"土曜", &CalendarStyle::saturdayColour},    // the Saturdays and "SAT"
    {"祝日", &CalendarStyle::holidayColour},     // the holidays
    {"平日", &CalendarStyle::weekdayColour},     // the other days and "MON" to "FRI"
    {"年", &CalendarStyle::yearColour},          // the title's year
    {"月", &CalendarStyle::monthColour},         // the title's month
    {"影", &CalendarStyle::shadowColour},        // every text's shadow
    {"枠", &CalendarStyle::frameColour},         // the line round a calendar
};

// Screen coordinates let rectangles of different controls be compared directly. When the query
// fails, the rectangle stays all zero.
RECT ScreenRectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// Window class names ignore case, so the comparison does too. The buffer starts empty, so a failed
// query matches no class name.
bool HasClass(HWND window, const char* name) {
    char found[64] = "";
    GetClassNameA(window, found, sizeof found);
    return lstrcmpiA(found, name) == 0;
}

// The dialog's button labelled label; null when there is none.
HWND ButtonLabelled(HWND dialog, const char* label) {
    // Walks the dialog's direct children and returns the first whose whole text equals the label.
    // Check boxes have the class "Button" as well, which is how the switch test finds them here.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (HasClass(child, "Button") && WindowText(child) == label) return child;
    return nullptr;
}

// The swatch of a colour button: the nearest static control to its right in its row.
HWND SwatchBeside(HWND dialog, HWND button) {
    // Same row means exactly the same top edge. With a button ending at x = 100 and statics of
    // that row starting at 110 and 200, the one at 110 is returned; statics left of the button's
    // right edge are passed over.
    const RECT b = ScreenRectOf(button);
    HWND nearest = nullptr;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT r = ScreenRectOf(child);
        if (!HasClass(child, "Static") || r.top != b.top || r.left < b.right) continue;
        if (!nearest || r.left < ScreenRectOf(nearest).left) nearest = child;
    }
    return nearest;
}

// The button and the swatch of a colour as the user finds them.
struct ColourControls {
    // Zero and null remain when the control was not found, so callers get an id and a handle that
    // match no colour button or swatch.
    int button = 0;
    HWND swatch = nullptr;
};

// Uses EXPECT and an early return because ASSERT can't be used in a function that returns a value.
// A missing button or swatch is reported by its label and the script carries on.
ColourControls ControlsOf(HWND dialog, const ColourCase& colour) {
    ColourControls found;
    const HWND button = ButtonLabelled(dialog, colour.label);
    EXPECT_TRUE(button) << "no button " << colour.label;
    if (!button) return found;
    found.button = GetDlgCtrlID(button);
    found.swatch = SwatchBeside(dialog, button);
    EXPECT_TRUE(found.swatch) << "no swatch beside " << colour.label;
    return found;
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
// Gives CB_ERR, which is -1, when the list has no selection.
int Choice(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0)); }

// Reads the items in list order, so an index into the result is also the item's index in the
// control. A count of zero or an error skips the loop and gives an empty vector.
std::vector<std::string> Items(HWND dialog, int id) {
    std::vector<std::string> items;
    const int count = static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        char text[256] = "";
        SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

std::string ChoiceText(HWND dialog, int id) {
    const int choice = Choice(dialog, id);
    // Without this test a list with no selection would index the vector with -1.
    return choice < 0 ? std::string() : Items(dialog, id)[choice];
}

// A choice in a drop-down list as the user makes it: the selection, then its notification.
void Select(HWND dialog, int id, int item) {
    // CB_SETCURSEL sends the parent no notification, so CBN_SELCHANGE has to be sent by hand.
    // Without it the dialog would not learn of the choice, and the pattern's description, for one,
    // would have nothing to react to.
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, item, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Picks the first item whose whole text matches. If there is none, the selection stays as it was
// and a failure is recorded, but the script goes on and can still close the dialog.
void SelectText(HWND dialog, int id, const std::string& text) {
    const std::vector<std::string> items = Items(dialog, id);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return Select(dialog, id, static_cast<int>(i));
    ADD_FAILURE() << "no item " << text << " in list " << id;
}

COLORREF PixelOf(HWND control, int x, int y) {
    // GetPixel reads what is already drawn, so pending painting is forced first: the parent, then
    // the control on top of it. Otherwise a colour changed a moment ago could still show its old
    // pixel.
    UpdateWindow(GetParent(control));
    UpdateWindow(control);
    const fw::WindowDc dc(control);
    return GetPixel(dc.Get(), x, y);
}

// The middle is sampled to stay away from the control's border.
COLORREF SwatchCentre(HWND swatch) {
    RECT r{};
    GetClientRect(swatch, &r);
    return PixelOf(swatch, r.right / 2, r.bottom / 2);
}

// Takes the colour from the red, green and blue number fields of the common colour dialog, so it
// is exact whatever the screen's colour depth.
COLORREF ChooserColour(HWND chooser) {
    return RGB(GetDlgItemInt(chooser, COLOR_RED, nullptr, FALSE), GetDlgItemInt(chooser, COLOR_GREEN, nullptr, FALSE),
               GetDlgItemInt(chooser, COLOR_BLUE, nullptr, FALSE));
}

// Cancels a scripted dialog that a failed assertion left open, so that its
// DoModal returns and the test goes on to fail.
class CancelIfLeftOpen {
public:
    explicit CancelIfLeftOpen(HWND dialog) : dialog_(dialog) {}
    // Runs at the end of a script, also when an ASSERT returns from it early. If the script has
    // already closed the dialog, the window is gone or hidden and no second click is sent.
    ~CancelIfLeftOpen() {
        if (IsWindow(dialog_) && IsWindowVisible(dialog_)) ClickButton(dialog_, IDCANCEL);
    }
    CancelIfLeftOpen(const CancelIfLeftOpen&) = delete;
    CancelIfLeftOpen& operator=(const CancelIfLeftOpen&) = delete;

private:
    HWND dialog_;
};

// One face of the system's font enumeration for the default character set.
struct EnumeratedFace {
    std::string face;
    std::string fullName;
    DWORD fontType;
    int charSet;
};

// Appends one record per call to the vector whose address EnumeratedFaces passes as the last
// parameter.
int CALLBACK CollectFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM list) {
    // EnumFontFamiliesEx hands over an ENUMLOGFONTEX whose first member is the LOGFONT, so the
    // cast reaches the full name behind it.
    const auto* described = reinterpret_cast<const ENUMLOGFONTEXA*>(font);
    reinterpret_cast<std::vector<EnumeratedFace>*>(list)->push_back(
        {font->lfFaceName, reinterpret_cast<const char*>(described->elfFullName), fontType, font->lfCharSet});
    // Nonzero asks for the next face; zero would end the enumeration after the first.
    return 1;
}

std::vector<EnumeratedFace> EnumeratedFaces() {
    std::vector<EnumeratedFace> faces;
    const fw::WindowDc dc(nullptr);
    LOGFONTA every{};
    // DEFAULT_CHARSET with no face name enumerates all faces in all their character sets. A face
    // that supports several sets therefore appears several times, and users of the list must
    // expect repeated names.
    every.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc.Get(), &every, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    return faces;
}

// Japanese TrueType faces the list must offer, sorted.
std::vector<std::string> JapaneseFaces() {
    // The '@' prefix marks a face for vertical writing, which the dialog must not offer. Tests use
    // front() and back() of the sorted result as two faces to switch between.
    std::vector<std::string> faces;
    for (const EnumeratedFace& f : EnumeratedFaces())
        if (f.fontType == TRUETYPE_FONTTYPE && f.charSet == SHIFTJIS_CHARSET && f.face[0] != '@')
            faces.push_back(f.face);
    std::sort(faces.begin(), faces.end());
    return faces;
}

// The calendar window's part: it holds the current style and, at each command
// 3041, records the style it would render every calendar with.
class CalendarWindowStandIn : public CWnd {
public:
    // Creates the window at once, so m_hWnd can be passed to a dialog straight away. The style is
    // held by reference and must outlive this object.
    explicit CalendarWindowStandIn(CalendarStyle& current) : current_(current) {
        CreateEx(0, nullptr, "calendar window", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}, nullptr);
    }
    // One copy per render command, in order of arrival. Being copies, earlier entries keep their
    // values when the dialog changes the style again.
    std::vector<CalendarStyle> rendered;

protected:
    // Returning true marks the command as handled; other commands go on to the base class.
    bool OnCommand(UINT id, UINT code, HWND control) override {
        if (id != ID_CALENDAR_RENDER_ALL) return CWnd::OnCommand(id, code, control);
        rendered.push_back(current_);
        return true;
    }

private:
    // Refers to the style the dialog edits, so a record shows what the dialog had already written
    // when it sent the command.
    CalendarStyle& current_;
};

// A style in which every stored field differs from its default.
CalendarStyle SampleStyle(const std::string& face) {
    // Shadow off and frame on are deliberately opposite, so a mix-up of the two switches shows.
    // The font style 3 and the pattern 9 are also the indexes of the items the dialog must select.
    CalendarStyle style;
    style.sundayColour = RGB(200, 10, 20);
    style.saturdayColour = RGB(10, 20, 200);
    style.holidayColour = RGB(180, 0, 180);
    style.weekdayColour = RGB(40, 40, 40);
    style.yearColour = RGB(0, 128, 64);
    style.monthColour = RGB(250, 200, 0);
    style.shadowColour = RGB(90, 90, 90);
    style.frameColour = RGB(0, 90, 200);
    style.keyColour = 12345;
    style.useShadow = 0;
    style.useFrame = 1;
    std::snprintf(style.fontName, sizeof style.fontName, "%s", face.c_str());
    style.fontStyle = 3;
    style.fontSize = 64;
    style.margin = 37;
    style.spacing = 55;
    style.pattern = 9;
    style.year = 2026;
    style.month = 5;
    style.width = 300;
    style.height = 200;
    return style;
}

// Uses EXPECT throughout, so one run reports all fields that differ, with the colours named by
// their labels.
void ExpectSameStyle(const CalendarStyle& got, const CalendarStyle& want) {
    for (const ColourCase& c : kColours) EXPECT_EQ(got.*c.field, want.*c.field) << "colour of " << c.label;
    EXPECT_EQ(got.keyColour, want.keyColour);
    EXPECT_EQ(got.useShadow, want.useShadow);
    EXPECT_EQ(got.useFrame, want.useFrame);
    EXPECT_STREQ(got.fontName, want.fontName);
    EXPECT_EQ(got.fontStyle, want.fontStyle);
    EXPECT_EQ(got.fontSize, want.fontSize);
    EXPECT_EQ(got.margin, want.margin);
    EXPECT_EQ(got.spacing, want.spacing);
    EXPECT_EQ(got.pattern, want.pattern);
    EXPECT_EQ(std::tie(got.year, got.month, got.width, got.height),
              std::tie(want.year, want.month, want.width, want.height));
}

// Gives each test a fresh default style, a window that records render commands and a dialog
// driver.
class CalendarStyleDlg : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running. Two faces are needed because tests
    // replace the stored face with another one.
    void SetUp() override {
        faces = JapaneseFaces();
        ASSERT_GE(faces.size(), 2u) << "the Wine prefix offers no two Japanese TrueType faces";
    }

    std::vector<std::string> faces;
    // Must stay declared before calendarWindow, which binds a reference to it: members are built
    // in this order and destroyed in reverse.
    CalendarStyle current;
    CalendarWindowStandIn calendarWindow{current};
    DialogDriver driver;
};

}  // namespace

TEST_F(CalendarStyleDlg, EveryControlShowsTheStyleAndOkGivesTheEditedStyleBack) {
    current = SampleStyle(faces.back());
    // Starts as a copy and later gets the same edits as the controls. Fields the script doesn't
    // touch, such as the colours, the key colour and the month, must therefore come back
    // unchanged.
    CalendarStyle want = current;
    // The second argument is the number of calendars on the desktop, the third the window that
    // receives render commands.
    CCalendarStyleDialog dialog(current, 2, calendarWindow.m_hWnd);
    driver.Then([&](HWND window) {
        EXPECT_EQ(WindowText(window), "カレンダースタイル設定");
        EXPECT_NE(SendMessageA(window, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_EQ(ChoiceText(window, IDC_STYLE_FONT_FACE), faces.back());
        EXPECT_EQ(ChoiceText(window, IDC_STYLE_FONT_STYLE), "太字＋斜体");
        EXPECT_EQ(ChoiceText(window, IDC_STYLE_FONT_SIZE), "64");
        EXPECT_EQ(Choice(window, IDC_STYLE_PATTERN), 9);
        EXPECT_EQ(ChoiceText(window, IDC_STYLE_PATTERN), "縦型カレンダー：可変サイズ版（曜日無し）");
        EXPECT_EQ(WindowText(GetDlgItem(window, IDC_STYLE_DESCRIPTION)),
                  "縦型カレンダーの可変サイズ版。\nこちらは曜日を出力しない。");
        EXPECT_EQ(GetDlgItemInt(window, IDC_STYLE_MARGIN, nullptr, FALSE), 37u);
        EXPECT_EQ(GetDlgItemInt(window, IDC_STYLE_SPACING, nullptr, FALSE), 55u);
        EXPECT_FALSE(Checked(window, IDC_STYLE_USE_SHADOW));
        EXPECT_FALSE(Enabled(window, IDC_STYLE_SHADOW));
        EXPECT_TRUE(Checked(window, IDC_STYLE_USE_FRAME));
        EXPECT_TRUE(Enabled(window, IDC_STYLE_FRAME));
        EXPECT_TRUE(Enabled(window, IDC_STYLE_PREVIEW));
        // Includes the shadow, whose button is disabled in this style: its swatch must show the
        // stored colour all the same.
        for (const ColourCase& c : kColours)
            EXPECT_EQ(SwatchCentre(ControlsOf(window, c).swatch), current.*c.field) << "swatch of " << c.label;
        for (int spin : {IDC_STYLE_MARGIN_SPIN, IDC_STYLE_SPACING_SPIN}) {
            // Starting at -1 makes a spin control that doesn't answer fail the comparison with 0
            // and 100.
            int low = -1, high = -1;
            SendDlgItemMessageA(window, spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                                reinterpret_cast<LPARAM>(&high));
            EXPECT_EQ(std::make_pair(low, high), std::make_pair(0, 100)) << spin;
        }

        // The edits a user makes, the edges of the ranges among them.
        SelectText(window, IDC_STYLE_FONT_FACE, faces.front());
        Select(window, IDC_STYLE_FONT_STYLE, 0);
        SelectText(window, IDC_STYLE_FONT_SIZE, "120");
        Select(window, IDC_STYLE_PATTERN, 0);
        SetDlgItemTextA(window, IDC_STYLE_MARGIN, "0");
        SetDlgItemTextA(window, IDC_STYLE_SPACING, "100");
        // A click toggles, so the shadow goes from 0 to 1 and the frame from 1 to 0, as set in
        // want below.
        ClickButton(window, IDC_STYLE_USE_SHADOW);
        ClickButton(window, IDC_STYLE_USE_FRAME);
        EXPECT_EQ(current.pattern, 9) << "the current style changes only on preview and OK";
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    std::snprintf(want.fontName, sizeof want.fontName, "%s", faces.front().c_str());
    want.fontStyle = 0;
    want.fontSize = 120;
    want.pattern = 0;
    want.margin = 0;
    want.spacing = 100;
    want.useShadow = 1;
    want.useFrame = 0;
    ExpectSameStyle(current, want);
    EXPECT_TRUE(calendarWindow.rendered.empty()) << "OK alone asks for no rendering";
    EXPECT_EQ(driver.pendingScripts(), 0u);
}

TEST_F(CalendarStyleDlg, ListsHoldTheFacesStylesSizesAndPatterns) {
    const std::vector<EnumeratedFace> enumerated = EnumeratedFaces();
    CCalendarStyleDialog dialog(current, 1, calendarWindow.m_hWnd);
    driver.Then([&](HWND window) {
        const CancelIfLeftOpen cancel(window);
        const std::vector<std::string> listed = Items(window, IDC_STYLE_FONT_FACE);
        // Sorted by the user's locale without regard to case, which is not the byte order of
        // std::sort used for faces. Equal neighbours are accepted.
        EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), [](const std::string& a, const std::string& b) {
            return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
        }));
        for (const std::string& face : faces)
            EXPECT_NE(std::find(listed.begin(), listed.end(), face), listed.end()) << face;
        // These record that the system had faces to leave out. Without them the checks for absence
        // could pass without having tested anything.
        bool vertical = false, otherKind = false;
        for (const EnumeratedFace& f : enumerated) {
            const bool inList = std::find(listed.begin(), listed.end(), f.face) != listed.end();
            if (f.face[0] == '@') {
                vertical = true;
                EXPECT_FALSE(inList) << f.face;
            }
            // The question is asked per name, not per entry. A TrueType face listed once as Greek
            // and once as ANSI finds its ANSI entry and may be in the list; a face with no ANSI or
            // Shift-JIS TrueType entry must be missing.
            const bool otherFaceSame = std::any_of(enumerated.begin(), enumerated.end(), [&](const EnumeratedFace& g) {
                return g.face == f.face && g.fontType == TRUETYPE_FONTTYPE &&
                       (g.charSet == ANSI_CHARSET || g.charSet == SHIFTJIS_CHARSET) && g.fullName[0] != '@';
            });
            if (!otherFaceSame) {
                otherKind = true;
                EXPECT_FALSE(inList) << f.face << " type " << f.fontType << " set " << f.charSet;
            }
        }
        EXPECT_TRUE(vertical) << "the prefix has no vertical-writing face to leave out";
        EXPECT_TRUE(otherKind) << "the prefix has no face of another kind or character set to leave out";

        EXPECT_EQ(Items(window, IDC_STYLE_FONT_STYLE), (std::vector<std::string>{"標準", "太字", "斜体", "太字＋斜体"}));
        const std::vector<std::string> sizes = Items(window, IDC_STYLE_FONT_SIZE);
        // Sizes run from 8 to 120 in steps of one: 120 - 8 + 1 = 113.
        ASSERT_EQ(sizes.size(), 113u);
        EXPECT_EQ(sizes.front(), "8");
        EXPECT_EQ(sizes.back(), "120");
        const std::vector<std::string> patterns = Items(window, IDC_STYLE_PATTERN);
        ASSERT_EQ(patterns.size(), 12u);
        EXPECT_EQ(patterns[0], "ブロック型カレンダー：可変サイズ版");
        EXPECT_EQ(patterns[3], "ブロック型カレンダー：固定サイズ版（曜日無し）");
        EXPECT_EQ(patterns[6], "横型カレンダー：固定サイズ版");
        EXPECT_EQ(patterns[11], "縦型カレンダー：固定サイズ版（曜日無し）");
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(CalendarStyleDlg, SelectedPatternShowsItsDescriptionBlackOnLightYellow) {
    const struct {
        int pattern;
        const char* description;
    } cases[] = {
        {0, "ブロック型カレンダーの可変サイズ版。\n少数のカレンダー出力に向いている。"},
        {2, "ブロック型カレンダーの固定サイズ版。\n複数のカレンダーを整列すると仕上がりが綺麗。"},
        {5, "横型カレンダーの可変サイズ版。\nこちらは曜日を出力しない。"},
        {11, "縦型カレンダーの固定サイズ版。\nこちらは曜日を出力しない。"},
    };
    CCalendarStyleDialog dialog(current, 1, calendarWindow.m_hWnd);
    driver.Then([&](HWND window) {
        const CancelIfLeftOpen cancel(window);
        EXPECT_EQ(Choice(window, IDC_STYLE_PATTERN), 2);  // the default style's pattern
        HWND description = GetDlgItem(window, IDC_STYLE_DESCRIPTION);
        for (const auto& c : cases) {
            // The last case leaves pattern 11 selected, which is the value expected in the style
            // after OK.
            Select(window, IDC_STYLE_PATTERN, c.pattern);
            EXPECT_EQ(WindowText(description), c.description) << c.pattern;
        }
        RECT r;
        GetClientRect(description, &r);
        // Three pixels in from the bottom right corner, so the background is sampled and not the
        // text or the edge.
        EXPECT_EQ(PixelOf(description, r.right - 3, r.bottom - 3), RGB(255, 255, 100));
        HWND patterns = GetDlgItem(window, IDC_STYLE_PATTERN);
        GetClientRect(patterns, &r);
        EXPECT_EQ(PixelOf(patterns, r.right - 30, r.bottom / 2), RGB(255, 200, 255)) << "the closed list's face";
        // The open list takes the same colours.
        COMBOBOXINFO parts{};
        // GetComboBoxInfo fails unless the structure's size is filled in first. It is used because
        // the drop-down list is a window of its own, not an item of the dialog.
        parts.cbSize = sizeof parts;
        ASSERT_TRUE(GetComboBoxInfo(patterns, &parts) && parts.hwndList);
        const fw::WindowDc listDc(parts.hwndList);
        // Sends the message the list sends its parent before painting, so the list needn't be
        // opened. Both results are checked: the background colour set in the device context lies
        // behind the text, and the returned brush fills the rest.
        const HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageA(
            window, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(listDc.Get()), reinterpret_cast<LPARAM>(parts.hwndList)));
        EXPECT_EQ(GetBkColor(listDc.Get()), RGB(255, 200, 255));
        LOGBRUSH pink{};
        ASSERT_TRUE(brush && GetObjectA(brush, sizeof pink, &pink));
        EXPECT_EQ(pink.lbColor, RGB(255, 200, 255));
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(current.pattern, 11);
}

TEST_F(CalendarStyleDlg, StoredFaceNoListedFaceBeginsWithLeavesNoSelectionAndOkStoresAnEmptyFace) {
    // With no matching face there is no selection, and OK then replaces the stored name by an
    // empty one. The second round starts from an empty name and must end the same way.
    for (const char* stored : {"NoSuchFace Pro", ""}) {
        std::snprintf(current.fontName, sizeof current.fontName, "%s", stored);
        CCalendarStyleDialog dialog(current, 1, calendarWindow.m_hWnd);
        int shown = 0;
        driver.Then([&](HWND window) {
            shown = Choice(window, IDC_STYLE_FONT_FACE);
            ClickButton(window, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shown, CB_ERR) << stored;
        EXPECT_STREQ(current.fontName, "") << stored;
    }
    // A stored face that a listed face begins with selects that face.
    const std::string prefix = faces.back().substr(0, faces.back().size() - 1);
    // The last byte of a listed name is cut off, so the stored name is a mere beginning. Another
    // listed face may share it, so the checks ask for a longer name with this beginning, not for
    // one particular face.
    std::snprintf(current.fontName, sizeof current.fontName, "%s", prefix.c_str());
    CCalendarStyleDialog dialog(current, 1, calendarWindow.m_hWnd);
    driver.ThenClick(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(current.fontName).compare(0, prefix.size(), prefix), 0) << current.fontName;
    EXPECT_GT(std::strlen(current.fontName), prefix.size());
}

TEST_F(CalendarStyleDlg, ValuesNoItemShowsAreKeptByOk) {
    // Each value lies past its list: font styles are 0 to 3, patterns 0 to 11 and sizes 8 to 120.
    // Unlike the face, these must survive OK; storing the missing selection would put -1 into the
    // style.
    current.fontStyle = 7;
    current.pattern = 12;
    current.fontSize = 200;
    CCalendarStyleDialog dialog(current, 1, calendarWindow.m_hWnd);
    driver.Then([&](HWND window) {
        EXPECT_EQ(Choice(window, IDC_STYLE_FONT_STYLE), CB_ERR);
        EXPECT_EQ(Choice(window, IDC_STYLE_PATTERN), CB_ERR);
        EXPECT_EQ(Choice(window, IDC_STYLE_FONT_SIZE), CB_ERR);
        EXPECT_EQ(WindowText(GetDlgItem(window, IDC_STYLE_DESCRIPTION)), "");
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(current.fontStyle, 7);
    EXPECT_EQ(current.pattern, 12);
    EXPECT_EQ(current.fontSize, 200);
}

TEST_F(CalendarStyleDlg, PreviewIsOfferedOnlyWithCalendarsOnTheDesktop) {
    // Zero is the one count that must disable the preview; 1 is the smallest that enables it.
    for (int calendars : {0, 1, 20}) {
        CCalendarStyleDialog dialog(current, calendars, calendarWindow.m_hWnd);
        bool enabled = false;
        driver.Then([&](HWND window) {
            enabled = Enabled(window, IDC_STYLE_PREVIEW);
            ClickButton(window, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(enabled, calendars > 0) << calendars;
    }
}

TEST_F(CalendarStyleDlg, PreviewRendersWithTheEditedStyleAndCancelPutsThePreviousOneBack) {
    current = SampleStyle(faces.front());
    const CalendarStyle before = current;
    driver.Then([&](HWND window) {
        const CancelIfLeftOpen cancel(window);
        Select(window, IDC_STYLE_PATTERN, 5);
        SetDlgItemTextA(window, IDC_STYLE_MARGIN, "12");
        ClickButton(window, IDC_STYLE_PREVIEW);
        // Fatal, since the next lines index the vector. Returning early is harmless to the run
        // because the guard above then cancels the dialog.
        ASSERT_EQ(calendarWindow.rendered.size(), 1u);
        EXPECT_EQ(calendarWindow.rendered[0].pattern, 5);
        EXPECT_EQ(calendarWindow.rendered[0].margin, 12);
        // A colour the script didn't edit must reach the preview unchanged.
        EXPECT_EQ(calendarWindow.rendered[0].sundayColour, before.sundayColour);
        Select(window, IDC_STYLE_PATTERN, 7);
        ClickButton(window, IDC_STYLE_PREVIEW);
        ASSERT_EQ(calendarWindow.rendered.size(), 2u);
        EXPECT_EQ(calendarWindow.rendered[1].pattern, 7);
        ClickButton(window, IDCANCEL);
    });
    // EditCalendarStyle wraps the dialog and also sends the render command after it closes. That
    // makes three renderings here: two previews, then one with the restored style.
    EXPECT_EQ(EditCalendarStyle(calendarWindow.m_hWnd, current, 3), IDCANCEL);
    ExpectSameStyle(current, before);
    ASSERT_EQ(calendarWindow.rendered.size(), 3u) << "every calendar is rendered again after the dialog";
    ExpectSameStyle(calendarWindow.rendered[2], before);
}

TEST_F(CalendarStyleDlg, OkAfterPreviewKeepsTheEditedStyleAndRendersOnceMore) {
    driver.Then([&](HWND window) {
        Select(window, IDC_STYLE_PATTERN, 4);
        ClickButton(window, IDC_STYLE_PREVIEW);
        // Changed after the preview, so it can appear only in the second rendering, the one that
        // follows OK.
        Select(window, IDC_STYLE_FONT_STYLE, 2);
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(EditCalendarStyle(calendarWindow.m_hWnd, current, 1), IDOK);
    EXPECT_EQ(current.pattern, 4);
    EXPECT_EQ(current.fontStyle, 2);
    ASSERT_EQ(calendarWindow.rendered.size(), 2u);
    EXPECT_EQ(calendarWindow.rendered[1].fontStyle, 2);
}

TEST_F(CalendarStyleDlg, SwitchesEnableTheirColourButtonsAtOnceAndKeepTheColours) {
    // The switches start in opposite states, so enabling and disabling are both seen in either
    // round of clicks.
    current.useShadow = 1;
    current.useFrame = 0;
    current.shadowColour = RGB(1, 2, 3);
    current.frameColour = RGB(4, 5, 6);
    // Each check box by its label with the colour (shadow, frame) it switches.
    const struct {
        const char* checkBox;
        const ColourCase& colour;
        COLORREF shown;
    } switches[] = {
        {"影を付ける", kColours[6], RGB(1, 2, 3)},
        {"枠を付ける", kColours[7], RGB(4, 5, 6)},
    };
    CCalendarStyleDialog dialog(current, 1, calendarWindow.m_hWnd);
    driver.Then([&](HWND window) {
        EXPECT_TRUE(Enabled(window, IDC_STYLE_SHADOW));
        EXPECT_FALSE(Enabled(window, IDC_STYLE_FRAME));
        // Two clicks return a check box to its start: the shadow goes on, off, on and the frame
        // off, on, off. The extra click below then turns the shadow off, so both end at 0.
        for (int click = 0; click < 2; ++click) {
            for (const auto& s : switches) {
                const int checkBox = GetDlgCtrlID(ButtonLabelled(window, s.checkBox));
                const ColourControls controls = ControlsOf(window, s.colour);
                ClickButton(window, checkBox);
                // Compared with the box's actual state, so the same line serves both directions of
                // the switch.
                EXPECT_EQ(Enabled(window, controls.button), Checked(window, checkBox)) << s.checkBox << " " << click;
                EXPECT_EQ(SwatchCentre(controls.swatch), s.shown) << s.checkBox;
            }
        }
        ClickButton(window, IDC_STYLE_USE_SHADOW);  // off for good
        EXPECT_FALSE(Enabled(window, IDC_STYLE_SHADOW));
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(current.useShadow, 0);
    EXPECT_EQ(current.useFrame, 0);
    EXPECT_EQ(current.shadowColour, RGB(1, 2, 3));
    EXPECT_EQ(current.frameColour, RGB(4, 5, 6));
}

TEST_F(CalendarStyleDlg, NumberOutsideItsRangeShowsTheRangeMessageAndKeepsTheDialogOpen) {
    // Covers one above the top, one below the bottom and no number at all. The last case shows
    // that the preview checks the range just as OK does.
    const struct {
        int field;
        const char* entered;
        int button;
    } cases[] = {
        {IDC_STYLE_MARGIN, "101", IDOK},
        {IDC_STYLE_MARGIN, "-1", IDOK},
        {IDC_STYLE_SPACING, "101", IDOK},
        {IDC_STYLE_SPACING, "", IDOK},
        {IDC_STYLE_MARGIN, "101", IDC_STYLE_PREVIEW},
    };
    const CalendarStyle before = current;
    CCalendarStyleDialog dialog(current, 1, calendarWindow.m_hWnd);
    std::vector<bool> openAfter;
    driver.Then([&](HWND window) {
        for (const auto& c : cases) {
            SetDlgItemTextA(window, c.field, c.entered);
            // Queued before the click, because the click opens the message box and returns only
            // after this script has closed it.
            driver.ThenClick(IDOK);  // the message box
            ClickButton(window, c.button);
            openAfter.push_back(IsWindowVisible(window) != FALSE);
            // Puts a valid number back, so the next case is refused for its own entry and not for
            // this one.
            SetDlgItemTextA(window, c.field, "5");
        }
        // A valid edit followed by Cancel: the comparison at the end shows that it did not reach
        // the style.
        Select(window, IDC_STYLE_PATTERN, 1);
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(openAfter, std::vector<bool>(std::size(cases), true));
    // The first dialog seen is the style dialog itself, so the five message boxes follow from
    // index 1 and the total is 6.
    ASSERT_EQ(driver.seen().size(), 1 + std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(driver.seen()[1 + i].text, "0 から 100 までの整数を入力してください。") << i;
    EXPECT_TRUE(calendarWindow.rendered.empty());
    ExpectSameStyle(current, before);
}

TEST_F(CalendarStyleDlg, ColourButtonsOpenTheChooserAtTheFieldsColourAndTakeTheChosenOne) {
    current = SampleStyle(faces.front());
    // The sample style has the shadow off, which would leave its colour button disabled and unable
    // to open the chooser. The frame is already on.
    current.useShadow = 1;
    const CalendarStyle before = current;
    std::vector<COLORREF> presets;
    CCalendarStyleDialog dialog(current, 1, calendarWindow.m_hWnd);
    driver.Then([&](HWND window) {
        for (size_t i = 0; i < std::size(kColours); ++i) {
            // Gives each button its own colour, from (10, 100, 250) at index 0 to (17, 114, 229)
            // at index 7, so a colour stored in the wrong field is noticed.
            const COLORREF picked = RGB(10 + i, 100 + 2 * i, 250 - 3 * i);
            driver.Then([&, picked](HWND chooser) {
                presets.push_back(ChooserColour(chooser));
                PickInColourChooser(chooser, picked);
            });
            const ColourControls controls = ControlsOf(window, kColours[i]);
            ClickButton(window, controls.button);
            EXPECT_EQ(SwatchCentre(controls.swatch), picked) << kColours[i].label;
        }
        // Runs after the loop, so the Sunday colour to be kept is the one picked at index 0,
        // RGB(10, 100, 250), not the sample's.
        driver.Then([&](HWND chooser) {  // a cancelled choice keeps the colour
            SetDlgItemInt(chooser, COLOR_RED, 1, FALSE);
            ClickButton(chooser, IDCANCEL);
        });
        const ColourControls sunday = ControlsOf(window, kColours[0]);
        ClickButton(window, sunday.button);
        EXPECT_EQ(SwatchCentre(sunday.swatch), RGB(10, 100, 250));
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The cancelled chooser adds no entry, so there is one preset per colour and the loop below
    // can index both arrays alike.
    ASSERT_EQ(presets.size(), std::size(kColours));
    for (size_t i = 0; i < std::size(kColours); ++i) {
        // The chooser must have opened at the colour from before the dialog, while the style now
        // holds the picked one.
        EXPECT_EQ(presets[i], before.*kColours[i].field) << kColours[i].label;
        EXPECT_EQ(current.*kColours[i].field, RGB(10 + i, 100 + 2 * i, 250 - 3 * i)) << kColours[i].label;
    }
}
