// The calendar mode on the real desktop: adding calendars every way and its
// limits, aligning, the background filters behind the calendars, the frame
// and the guide, the create button, and baking into the wallpaper.
#include "calendar/CalendarWindow.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "album/AlbumStore.h"
#include "framework/Application.h"
#include "calendar/CalendarRefresh.h"
#include "calendar/CalendarRenderer.h"
#include "calendar/HolidayFile.h"
#include "image/core/BmpCodec.h"
#include "image/core/PngCodec.h"
#include "resources/resource.h"
#include "services/SettingIO.h"
#include "services/WallpaperValues.h"
#include "tests/win/DesktopRegistry.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/ReadmePictures.h"
#include "tests/win/TestFiles.h"
#include "tests/win/WindowShot.h"

namespace {

constexpr char kSlotsFull[] = "これ以上カレンダーは開けません。";
// A photo made by another program, tiled over the desktop.
const std::string kDesktopPhoto = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/nightshot_iso_100.bmp";

// The mode with its clock at 15 May 2026 and a function menu that answers itself.
class TestCalendarWindow : public CCalendarWindow {
public:
    explicit TestCalendarWindow(CWnd* handBack) : CCalendarWindow(handBack) {}
    // Fixed, so that the this-year and next-year commands and the month labels give the same
    // results on whatever day the tests run.
    LocalTime now{2026, 5, 15, 12, 0, 0};
    // Called in place of showing the menu, with the menu as the mode has prepared it; the command
    // it returns is carried out as if picked. With nothing set the answer is 0.
    std::function<UINT(HMENU)> onMenu;

protected:
    LocalTime Now() const override { return now; }
    UINT ChooseFromMenu(HMENU menu, POINT) override { return onMenu ? onMenu(menu) : 0; }
};

// The text of a menu item by command.
std::string MenuText(HMENU menu, UINT id) {
    // Zeroed, so that an id missing from the menu gives an empty string.
    char text[64] = {};
    GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// The bitmap holds its bytes as blue, green, red, so they are turned round for RGB. Pixel24 needs
// a non-const object, hence the cast; the pixel is just read here.
COLORREF PixelOf(const PackedDib& dib, int x, int y) {
    const uint8_t* p = const_cast<PackedDib&>(dib).Pixel24(x, y);
    return RGB(p[2], p[1], p[0]);
}

std::string WallpaperPath() { return AlbumStore().BuildStorePaths().wallpaperFile; }

// The result of ReadBmp is not passed on. Tests that go on to compare pixels assert on the
// returned picture first.
PackedDib ReadPicture(const std::string& path) {
    PackedDib picture;
    ReadBmp(path.c_str(), 0, nullptr, 0, picture);
    return picture;
}

// A photo tiled as the wallpaper, the mode's settings at their defaults, the mode open.
class CalendarMode : public ::testing::Test {
protected:
    // The order matters: the photo is installed before the mode is created, because the mode loads
    // the installed wallpaper when it opens. The flags are written beforehand too, since closing
    // the mode stores them and an earlier test may have left them changed.
    void SetUp() override {
        const std::string folder = MakeTestFolder("calendar-mode");
        const std::string photo = folder + "desktop.bmp";
        ASSERT_TRUE(CopyFileA(kDesktopPhoto.c_str(), photo.c_str(), FALSE));
        WallpaperInfo info{};
        std::strcpy(info.path, photo.c_str());
        info.tile = 1;
        ASSERT_TRUE(InstallWallpaper(info));
        // A wallpaper file left read-only by a failed run must not fail this one.
        SetFileAttributesA(WallpaperPath().c_str(), FILE_ATTRIBUTE_NORMAL);
        // With the old file gone, a wallpaper read back later can only come from this test's own
        // work.
        DeleteFileA(WallpaperPath().c_str());
        const CSettingIO settings;
        const struct {
            const char* key;
            int value;
        } defaults[] = {{settings::kCalendarGuide.name, 1}, {settings::kCalendarLinkedMove.name, 1},
                        {settings::kCalendarAutoRefresh.name, 0}, {settings::kCalendarUseFrame.name, 0}};
        for (const auto& entry : defaults) settings.WriteInt(settings::kDefaultData, entry.key, entry.value);
        ASSERT_TRUE(handBack_.CreateEx(WS_EX_TOOLWINDOW, nullptr, "hand back", 0, RECT{}, nullptr));
        ASSERT_TRUE(window_.Create());
        // Kept apart from the window object, so that tests can still ask about the window once the
        // mode has ended.
        windowHandle_ = window_.m_hWnd;
        ASSERT_TRUE(IsWindow(windowHandle_));
        // The window itself is the first dialog the driver meets: past it, scripts go to what the mode opens.
        ASSERT_TRUE(PumpUntil([&] { return !driver_.seen().empty() && driver_.seen()[0].caption == "rudovuda"; }));
    }
    void TearDown() override {
        // Baking and a confirmed close have already ended the mode in some tests, so there may be
        // no window left to destroy.
        if (IsWindow(windowHandle_)) window_.DestroyWindow();
    }

    // SendMessage returns only when the command has been handled, including the dialogs it runs.
    // Answers must therefore be queued in driver_ before this is called; afterwards it is too
    // late.
    void Command(UINT id) { SendMessageA(windowHandle_, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    // The texts of the message boxes shown so far, in order.
    std::vector<std::string> Messages() const {
        // The list grows over the whole test, so later checks look at the next index, such as
        // Messages()[1] for the second box. Dialogs with other captions, such as the batch dialog,
        // are left out.
        std::vector<std::string> texts;
        for (const DialogDriver::Seen& seen : driver_.seen())
            if (seen.caption == "Pinboard Wall") texts.push_back(seen.text);
        return texts;
    }

    const CCalendarPanel* Find(int year, int month) {
        for (int slot = 0; slot < kCalendarSlots; ++slot) {
            // Slots may be empty and do not follow the months, so each one is looked at and null
            // is passed over.
            const CCalendarPanel* panel = window_.Panels()->InSlot(slot);
            if (panel && panel->Style().year == year && panel->Style().month == month) return panel;
        }
        return nullptr;
    }
    bool HasMonth(int year, int month) { return Find(year, month) != nullptr; }
    RECT PlaceOf(int year, int month) {
        const CCalendarPanel* panel = Find(year, month);
        // A month that is not open gives -1 on each side, so it cannot pass for a calendar aligned
        // to the corner, whose left and top are 0.
        return panel ? panel->ScreenRect() : RECT{-1, -1, -1, -1};
    }

    // What the panel shows at a point of its own, through its own paint code.
    static COLORREF ShownPixel(const CCalendarPanel& panel, int x, int y) {
        const RECT r = panel.ScreenRect();
        const fw::WindowDc screen(nullptr);
        const fw::MemoryDc dc(CreateCompatibleDC(screen.Get()));
        // Made to match the screen: a bitmap compatible with the new memory DC would be
        // monochrome, and the colours would be lost.
        const fw::Bitmap bitmap(CreateCompatibleBitmap(screen.Get(), r.right - r.left, r.bottom - r.top));
        const HGDIOBJ previous = SelectObject(dc.Get(), bitmap.Get());
        // Painting into memory keeps the result independent of windows that cover the calendar on
        // the desktop.
        SendMessageA(panel.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
        const COLORREF colour = GetPixel(dc.Get(), x, y);
        // The bitmap must leave the DC before it is deleted, as GDI does not delete a bitmap that
        // is still selected.
        SelectObject(dc.Get(), previous);
        return colour;
    }

    // Bakes, answering yes, and reads the wallpaper file back.
    PackedDib BakeAndRead() {
        // The yes is queued first because the question appears while Command is still running. A
        // successful bake ends the mode, so what a test needs from the panels or the background
        // has to be taken before this call.
        driver_.ThenClick(IDYES);
        Command(ID_CALENDAR_CREATE);
        return ReadPicture(WallpaperPath());
    }

    // Declared first and so destroyed last, after the mode, its calendars and the dialog driver.
    SavedWallpaper savedWallpaper_;
    DialogDriver driver_;
    // The tray window's kind: the program's window that gets the main-window role back.
    CWnd handBack_;
    // Holds the address of handBack_, which is declared before it and so outlives it.
    TestCalendarWindow window_{&handBack_};
    HWND windowHandle_ = nullptr;
};

}  // namespace

TEST_F(CalendarMode, TwentyCalendarsThenNoMore) {
    // The twelve months of 2026 leave eight of the twenty places free, which January to August
    // 2027 then fill.
    Command(ID_CALENDAR_THIS_YEAR);
    EXPECT_EQ(window_.Panels()->InUseCount(), 12);
    EXPECT_TRUE(Messages().empty());
    driver_.ThenClick(IDOK);
    Command(ID_CALENDAR_NEXT_YEAR);  // eight fit, the ninth is refused and the rest not tried
    EXPECT_EQ(window_.Panels()->InUseCount(), 20);
    EXPECT_EQ(Messages(), std::vector<std::string>{kSlotsFull});
    EXPECT_TRUE(HasMonth(2027, 8));
    EXPECT_FALSE(HasMonth(2027, 9));

    driver_.ThenClick(IDOK);
    Command(ID_CALENDAR_MONTH_1);  // January of this year is open already
    // The places are full as well, yet the message is about the month being open: the check for a
    // duplicate comes before the check for a free place.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1], "2026年 1月のカレンダーは既に開いています。");

    // The batch dialog: this year's and next year's open months come checked
    // and disabled; one more box is one too many.
    bool markedRight = false;
    driver_.Then([&](HWND dialog) {
        // The check boxes run month by month from 1183, January 2025. So 1195 is January 2026, and
        // 1214 is 1183 + 24 + 7, August 2027, the last open month. 1215 is September 2027, which
        // was refused and so must still be enabled.
        markedRight = IsDlgButtonChecked(dialog, 1195) == BST_CHECKED && !IsWindowEnabled(GetDlgItem(dialog, 1195)) &&
                      IsDlgButtonChecked(dialog, 1214) == BST_CHECKED && IsWindowEnabled(GetDlgItem(dialog, 1215)) &&
                      WindowText(GetDlgItem(dialog, 1219)) == "2025年";
        CheckDlgButton(dialog, 1183, BST_CHECKED);  // January of last year
        // Queued inside the script because the message box opens while the click on OK is still
        // being handled.
        driver_.ThenClick(IDOK);
        ClickButton(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog));  // it stays open
        ClickButton(dialog, IDCANCEL);
    });
    Command(ID_CALENDAR_ADD_BATCH);
    EXPECT_TRUE(markedRight);
    ASSERT_EQ(Messages().size(), 3u);
    EXPECT_EQ(Messages()[2],
              "20個以上のカレンダーを貼り付けることはできません。\n\n既に開かれているカレンダー数 = 20 個\n選択可能な数 = 0 個");
    // The dialog met last is the message box, which opened after the batch dialog.
    EXPECT_TRUE(driver_.seen().back().topMost);
    EXPECT_EQ(window_.Panels()->InUseCount(), 20);
}

TEST_F(CalendarMode, NextYearWithMarchOpenAddsTheOtherElevenSilently) {
    std::string rangeMessage;
    // The script goes through the dialog twice. 2039 is one past the upper limit, so the first OK
    // brings the message and leaves the dialog open; the second, with March 2027, is accepted. The
    // answer to the message is queued before the click that causes it.
    driver_.Then([&](HWND dialog) {
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_YEAR_MONTH_YEAR)), "2026");
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_YEAR_MONTH_MONTH)), "5");
        SetDlgItemTextA(dialog, IDC_YEAR_MONTH_YEAR, "2039");
        driver_.Then([&](HWND box) {
            rangeMessage = WindowText(GetDlgItem(box, 0xFFFF));
            ClickButton(box, IDOK);
        });
        ClickButton(dialog, IDOK);
        SetDlgItemTextA(dialog, IDC_YEAR_MONTH_YEAR, "2027");
        SetDlgItemTextA(dialog, IDC_YEAR_MONTH_MONTH, "3");
        ClickButton(dialog, IDOK);
    });
    Command(ID_CALENDAR_ADD_NUMBER);
    EXPECT_EQ(Messages(), std::vector<std::string>{"1970 から 2038 までの整数を入力してください。"});
    ASSERT_EQ(window_.Panels()->InUseCount(), 1);
    EXPECT_TRUE(HasMonth(2027, 3));

    // March is open already, and the year command passes over it without a word, although asking
    // for a single open month brings a message. The count of messages stays at 1, and 1 + 11
    // calendars make 12.
    Command(ID_CALENDAR_NEXT_YEAR);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(window_.Panels()->InUseCount(), 12);
    for (int month = 1; month <= 12; ++month) EXPECT_TRUE(HasMonth(2027, month)) << month;
}

TEST_F(CalendarMode, RowsOfThreeInMonthOrderFromTheCorner) {
    // Added out of order: the slots do not follow the months.
    for (const int month : {7, 2, 12, 5, 9}) ASSERT_TRUE(window_.AddCalendar(2026, month, true));
    // In month order, February, May and July fill the first row, and September and December start
    // the second.
    Command(ID_CALENDAR_ROWS_3);
    const int spacing = window_.Style().spacing;
    const RECT feb = PlaceOf(2026, 2);
    const RECT may = PlaceOf(2026, 5);
    const RECT jul = PlaceOf(2026, 7);
    const RECT sep = PlaceOf(2026, 9);
    const RECT dec = PlaceOf(2026, 12);
    EXPECT_EQ(feb.left, 0);
    EXPECT_EQ(feb.top, 0);
    EXPECT_EQ(may.left, feb.right + spacing);
    EXPECT_EQ(jul.left, may.right + spacing);
    EXPECT_EQ(may.top, 0);
    EXPECT_EQ(jul.top, 0);
    // The first row stands at top 0, so each bottom is also a height. The second row starts below
    // the tallest of the three, whichever month that is, plus the spacing.
    const int rowHeight = std::max({feb.bottom, may.bottom, jul.bottom}) + spacing;
    EXPECT_EQ(sep.left, 0);
    EXPECT_EQ(sep.top, rowHeight);
    EXPECT_EQ(dec.left, sep.right + spacing);
    EXPECT_EQ(dec.top, rowHeight);
}

// Whether window lies below above in the z-order (above is met walking up from it).
bool LiesBelow(HWND window, HWND above) {
    // Each step goes to the next window up. Running out at the top without meeting above means
    // that it is not higher.
    for (HWND w = GetWindow(window, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
        if (w == above) return true;
    return false;
}

// The mode's window stays in front of its calendars wherever it stands, and
// each new calendar opens clear of it, so its three buttons stay in reach.
TEST_F(CalendarMode, TheWindowStaysInReachOverItsCalendars) {
    const POINT places[] = {{0, 0}, {40, 60}, {300, 200}};
    for (const POINT& place : places) {
        SCOPED_TRACE(testing::Message() << "window at " << place.x << "," << place.y);
        SetWindowPos(windowHandle_, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Taken after the move and before the calendars are added, because their places depend on
        // where the window stands at that moment.
        const RECT mode = window_.GetWindowRect();
        Command(ID_CALENDAR_THIS_YEAR);
        ASSERT_EQ(window_.Panels()->InUseCount(), 12);
        for (int slot = 0; slot < kCalendarSlots; ++slot) {
            const CCalendarPanel* panel = window_.Panels()->InSlot(slot);
            if (!panel) continue;
            RECT common{};
            const RECT r = panel->ScreenRect();
            // IntersectRect reports just overlaps with an area, so a calendar whose edge touches
            // the window still passes.
            EXPECT_FALSE(IntersectRect(&common, &r, &mode)) << "slot " << slot << " at " << r.left << "," << r.top;
        }
        // Two separate checks: each calendar lies lower in the z-order, and the middle of each
        // button really belongs to the toolbar on screen. WindowFromPoint takes screen
        // coordinates, hence the conversion from the toolbar's own.
        const auto inReach = [&](const char* after) {
            for (int slot = 0; slot < kCalendarSlots; ++slot)
                if (const CCalendarPanel* panel = window_.Panels()->InSlot(slot))
                    EXPECT_TRUE(LiesBelow(panel->m_hWnd, windowHandle_)) << after << ": slot " << slot;
            for (int button = 0; button < 3; ++button) {
                const RECT r = window_.ToolBar().GetItemRect(button);
                POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                ClientToScreen(window_.ToolBar().m_hWnd, &centre);
                EXPECT_EQ(WindowFromPoint(centre), window_.ToolBar().m_hWnd) << after << ": button " << button;
            }
        };
        inReach("added");
        SetFocus(window_.Panels()->InSlot(0)->m_hWnd);
        // Lets whatever the change of focus has posted take effect before the order is checked.
        PumpWaitingMessages();
        inReach("focused");
        // Aligning may move calendars underneath the mode's window, so from here the stacking
        // order is checked and no longer the overlap.
        Command(ID_CALENDAR_ROWS);
        inReach("aligned");
        // The next place must start with no calendars, or the this-year command would find its
        // months open and add none at the new position.
        window_.Panels()->RemoveAll();
    }
}

TEST_F(CalendarMode, TheFunctionMenuShowsThisYearsMonthsAndTheFlags) {
    std::vector<std::string> labels;
    UINT guideState = 0;
    UINT linkedState = 0;
    // Runs while the menu command is being handled. It notes the state of the menu and then picks
    // the linked move toggle, so each run of the command also flips that flag.
    window_.onMenu = [&](HMENU menu) {
        // The month commands have consecutive ids: 32829 is January, so 32837 is September and
        // 32840 is December. Months of one digit are written with a full-width digit, those of two
        // with ordinary ones.
        for (UINT id : {32829u, 32837u, 32838u, 32840u}) labels.push_back(MenuText(menu, id));
        guideState = GetMenuState(menu, ID_CALENDAR_GUIDE, MF_BYCOMMAND);
        linkedState = GetMenuState(menu, ID_CALENDAR_LINKED_MOVE, MF_BYCOMMAND);
        return UINT{ID_CALENDAR_LINKED_MOVE};
    };
    Command(ID_CALENDAR_FUNCTIONS);
    EXPECT_EQ(labels, (std::vector<std::string>{"2026年１月", "2026年９月", "2026年10月", "2026年12月"}));
    EXPECT_TRUE(guideState & MF_CHECKED);
    EXPECT_FALSE(guideState & MF_GRAYED);
    EXPECT_TRUE(linkedState & MF_CHECKED);
    EXPECT_FALSE(window_.Panels()->linkedMove);  // the chosen toggle

    // Frames make the guide setting irrelevant, so its item is greyed. The second menu also shows
    // the linked move unchecked, since its state is read before the second toggle takes effect.
    window_.Style().useFrame = 1;
    Command(ID_CALENDAR_FUNCTIONS);
    EXPECT_TRUE(guideState & MF_GRAYED);
    EXPECT_FALSE(linkedState & MF_CHECKED);
}

TEST_F(CalendarMode, WithFramesTheOutlineIsSteadyAndBakedIntoTheWallpaper) {
    window_.Style().useFrame = 1;
    window_.Style().frameColour = RGB(255, 0, 255);
    Command(ID_CALENDAR_GUIDE);  // the guide off: frames show all the same
    ASSERT_FALSE(window_.Guide());
    ASSERT_TRUE(window_.AddCalendar(2026, 5, true));
    CCalendarPanel& panel = *window_.Panels()->WithRank(1);
    // A blinking outline would change between two timer ticks, so the frame colour has to be there
    // after both.
    for (int phase = 0; phase < 2; ++phase) {
        SendMessageA(window_.m_hWnd, WM_TIMER, IDT_CALENDAR_BLINK, 0);
        EXPECT_EQ(ShownPixel(panel, 0, 0), RGB(255, 0, 255)) << phase;
    }
    // Taken before the bake, which ends the mode.
    const RECT place = panel.ScreenRect();
    const PackedDib wallpaper = BakeAndRead();
    ASSERT_TRUE(wallpaper);
    // The right and bottom sides of a RECT lie just outside it, so the last pixel of the calendar
    // is one less in each direction.
    for (const POINT p : {POINT{place.left, place.top}, POINT{place.right - 1, place.bottom - 1},
                          POINT{(place.left + place.right) / 2, place.top}})
        EXPECT_EQ(PixelOf(wallpaper, p.x, p.y), RGB(255, 0, 255)) << p.x << "," << p.y;
    // One pixel further in the frame colour is gone, so the frame is one pixel wide.
    EXPECT_NE(PixelOf(wallpaper, place.left + 1, place.top + 1), RGB(255, 0, 255));
}

TEST_F(CalendarMode, DarkeningTwiceByHalfLeavesAQuarterAndRestoreUndoesIt) {
    ASSERT_TRUE(window_.AddCalendar(2026, 5, true));
    CCalendarPanel& panel = *window_.Panels()->WithRank(1);
    const RECT place = panel.ScreenRect();
    Command(ID_CALENDAR_DARKEN_50);
    Command(ID_CALENDAR_DARKEN_50);
    // Spare() holds the desktop as captured and Current() the version the filters work on. Each
    // filter builds on the last result, and restoring copies the capture back.
    CVirtualDib& background = window_.Background();
    for (const POINT p : {POINT{place.left + 1, place.top + 1}, POINT{3, 5}, POINT{700, 500}}) {
        const COLORREF captured = PixelOf(background.Spare(), p.x, p.y);
        // Works in integers and rounds down after each halving, just as two separate passes do:
        // 255 becomes 127 and then 63.
        const auto quarter = [](int value) { return value * 128 / 256 * 128 / 256; };
        const COLORREF want =
            RGB(quarter(GetRValue(captured)), quarter(GetGValue(captured)), quarter(GetBValue(captured)));
        EXPECT_EQ(PixelOf(background.Current(), p.x, p.y), want) << p.x << "," << p.y;
    }
    // The calendar's margin shows the darkened background behind it.
    EXPECT_EQ(ShownPixel(panel, 1, 1), PixelOf(background.Current(), place.left + 1, place.top + 1));

    Command(ID_CALENDAR_RESTORE);
    EXPECT_EQ(ShownPixel(panel, 1, 1), PixelOf(background.Spare(), place.left + 1, place.top + 1));
    const PackedDib& current = background.Current();
    const PackedDib& spare = background.Spare();
    // Asserted, not just expected, because the comparison below reads spare.Length() bytes from
    // both bitmaps.
    ASSERT_EQ(current.Length(), spare.Length());
    EXPECT_EQ(std::memcmp(current.Data(), spare.Data(), spare.Length()), 0);
}

TEST_F(CalendarMode, SolidFillTakesTheChosenColourAndKeepsItForNextTime) {
    ASSERT_TRUE(window_.AddCalendar(2026, 5, true));
    const CCalendarPanel& panel = *window_.Panels()->WithRank(1);
    driver_.Then([](HWND chooser) { PickInColourChooser(chooser, RGB(10, 20, 30)); });
    Command(ID_CALENDAR_FILL);
    const PackedDib& current = window_.Background().Current();
    // The last point needs a desktop of at least 1024 by 768 pixels.
    for (const POINT p : {POINT{0, 0}, POINT{511, 300}, POINT{1023, 767}})
        EXPECT_EQ(PixelOf(current, p.x, p.y), RGB(10, 20, 30)) << p.x << "," << p.y;
    EXPECT_EQ(ShownPixel(panel, 1, 1), RGB(10, 20, 30));
    // The fill must leave the capture alone, or there would be nothing to restore from.
    EXPECT_NE(PixelOf(window_.Background().Spare(), 511, 300), RGB(10, 20, 30));
    driver_.ThenClick(IDYES);
    Command(ID_CALENDAR_CLOSE);
    // Stored as one integer with red in the lowest byte: 10 + 20 * 256 + 30 * 65536 = 1971210. The
    // fallback of -1 would show that the key was not written.
    EXPECT_EQ(CSettingIO().ReadInt(settings::kDefaultData, settings::kCalendarFillColour.name, -1), int{RGB(10, 20, 30)});
}

// Every calendar drawn again in the current style (the style dialog's
// preview and OK), keeping its place and month.
TEST_F(CalendarMode, RenderingAllAgainFollowsTheCurrentStyle) {
    ASSERT_TRUE(window_.AddCalendar(2026, 5, true));
    ASSERT_TRUE(window_.AddCalendar(2026, 6, true));
    const RECT before = PlaceOf(2026, 6);
    window_.Style().pattern = 4;  // a horizontal strip: wider than high
    window_.Style().useShadow = 0;
    Command(ID_CALENDAR_RENDER_ALL);
    const CCalendarPanel* june = Find(2026, 6);
    ASSERT_NE(june, nullptr);
    // Each calendar carries a style of its own, with its month in it, so a change to the window's
    // style reaches it through the rendering.
    EXPECT_EQ(june->Style().pattern, 4);
    EXPECT_EQ(june->Style().useShadow, 0);
    const RECT after = june->ScreenRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_GT(after.right - after.left, after.bottom - after.top);
    // The width in the calendar's style is that of the finished picture, and the window must have
    // been resized to match it.
    EXPECT_EQ(after.right - after.left, june->Style().width);
    EXPECT_EQ(Find(2026, 5)->Style().pattern, 4);
}

TEST_F(CalendarMode, TheBakedWallpaperIsTheCaptureOutsideTheCalendars) {
    ASSERT_TRUE(window_.AddCalendar(2026, 5, true));
    ASSERT_TRUE(window_.AddCalendar(2026, 6, true));
    Command(ID_CALENDAR_ROWS);
    Command(ID_CALENDAR_DARKEN_30);
    Command(ID_CALENDAR_SEPIA);
    std::vector<RECT> places;
    for (int slot = 0; slot < 2; ++slot) places.push_back(window_.Panels()->InSlot(slot)->ScreenRect());
    // Copied, because the mode and its background are gone once the bake has succeeded.
    const PackedDib captured = window_.Background().Spare().Copy();
    const PackedDib filtered = window_.Background().Current().Copy();

    const PackedDib wallpaper = BakeAndRead();
    ASSERT_TRUE(wallpaper);
    EXPECT_FALSE(IsWindow(windowHandle_));  // baking ends the mode
    ASSERT_EQ(wallpaper.Header().width, captured.Header().width);
    ASSERT_EQ(wallpaper.Header().height, captured.Header().height);
    // Counted rather than expected pixel by pixel, so that a failure prints one number instead of
    // a line for each pixel of the desktop.
    int differing = 0;
    for (int y = 0; y < captured.Header().height; ++y) {
        for (int x = 0; x < captured.Header().width; ++x) {
            bool inside = false;
            for (const RECT& r : places) inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            if (!inside) differing += PixelOf(wallpaper, x, y) != PixelOf(captured, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // Inside, the margin is the filtered background.
    for (const RECT& r : places)
        EXPECT_EQ(PixelOf(wallpaper, r.left + 1, r.top + 1), PixelOf(filtered, r.left + 1, r.top + 1));
    EXPECT_EQ(DesktopRegistryText(kWallpaperValue), WallpaperPath());
}

TEST_F(CalendarMode, TheCreateButtonNeedsACalendar) {
    EXPECT_FALSE(window_.ToolBar().IsButtonEnabled(ID_CALENDAR_CREATE));
    EXPECT_TRUE(window_.ToolBar().IsButtonEnabled(ID_CALENDAR_FUNCTIONS));
    EXPECT_TRUE(window_.ToolBar().IsButtonEnabled(ID_CALENDAR_CLOSE));
    ASSERT_TRUE(window_.AddCalendar(2026, 5, true));
    // The button follows the number of calendars only as messages are handled, so the test pumps
    // until the state arrives instead of reading it at once.
    EXPECT_TRUE(PumpUntil([&] { return window_.ToolBar().IsButtonEnabled(ID_CALENDAR_CREATE); }));
    window_.Panels()->RemoveAll();
    EXPECT_TRUE(PumpUntil([&] { return !window_.ToolBar().IsButtonEnabled(ID_CALENDAR_CREATE); }));

    driver_.ThenClick(IDOK);
    // Sent straight to the window, past the disabled button, so the command itself has to refuse.
    // The single message shows that the question before a bake is not reached.
    Command(ID_CALENDAR_CREATE);
    EXPECT_EQ(Messages(), std::vector<std::string>{"カレンダーが１枚も貼られていません…(；；)"});
    EXPECT_TRUE(IsWindow(windowHandle_));
}

// A wallpaper file that cannot be replaced: the message, the old file and
// the installed wallpaper as they were, the mode open with its calendars.
TEST_F(CalendarMode, AFailedBakeKeepsTheModeAndThePreviousWallpaper) {
    const std::string path = WallpaperPath();
    // A text that no bake would write, so an untouched file can be recognised afterwards.
    WriteTextFile(path, "previous");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string installed = DesktopRegistryText(kWallpaperValue);
    ASSERT_TRUE(window_.AddCalendar(2026, 5, true));
    driver_.ThenClick(IDYES);
    // The script uses up one step for each dialog, in order: the question, the progress window,
    // the failure message. Without this empty step the click on OK would go to the progress
    // window.
    driver_.Then([](HWND) {});  // the progress window
    driver_.ThenClick(IDOK);
    Command(ID_CALENDAR_CREATE);
    // Done before the first ASSERT that follows, since a failing ASSERT leaves the test at once
    // and the file would stay read-only.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The question and the failure; the progress window has another caption and is not counted.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1], "壁紙ファイルの作成に失敗しました。");
    EXPECT_EQ(ReadTextFile(path), "previous");
    EXPECT_EQ(DesktopRegistryText(kWallpaperValue), installed);
    ASSERT_TRUE(IsWindow(windowHandle_));
    EXPECT_EQ(window_.Panels()->InUseCount(), 1);
    EXPECT_TRUE(window_.Background().Current());
    DeleteFileA(path.c_str());
}

TEST_F(CalendarMode, ClosingAsksOnlyWithCalendarsAndStoresTheFlags) {
    ASSERT_TRUE(window_.AddCalendar(2026, 5, true));
    Command(ID_CALENDAR_LINKED_MOVE);
    // Answering no must leave the mode open with its calendar, which is why the second close asks
    // again and needs its own answer.
    driver_.ThenClick(IDNO);
    Command(ID_CALENDAR_CLOSE);
    EXPECT_EQ(Messages(), std::vector<std::string>{"作成中のカレンダーは破棄されます。\nよろしいですか？"});
    ASSERT_TRUE(IsWindow(windowHandle_));
    driver_.ThenClick(IDYES);
    Command(ID_CALENDAR_CLOSE);
    EXPECT_FALSE(IsWindow(windowHandle_));
    const CSettingIO settings;
    // The linked move was switched from 1 to 0 and the guide was left at 1. The fallback of -1
    // tells a missing key from either value.
    EXPECT_EQ(settings.ReadInt(settings::kDefaultData, settings::kCalendarLinkedMove.name, -1), 0);
    EXPECT_EQ(settings.ReadInt(settings::kDefaultData, settings::kCalendarGuide.name, -1), 1);
}

namespace {

// The calendar of a month as a refresh should draw it: rendered on the
// filtered background at its place.
PackedDib ExpectedCalendar(const CalendarStyle& current, YearMonth month, const PackedDib& filtered, POINT at) {
    CVirtualDib background;
    // The background takes over the bitmap it is given, so it gets a copy and the caller can use
    // filtered for the next calendar. On failure the result is empty, which the caller asserts on.
    if (!background.Attach(filtered.Copy())) return {};
    HolidayTable holidays{};
    ReadHolidayFile(nullptr, holidays);
    CalendarStyle style = current;
    style.year = month.year;
    style.month = month.month;
    const SIZE screen = background.GetSize();
    // The size of the calendar is known only once it is rendered, so the area runs from its place
    // to the lower right corner of the screen.
    const RECT rest{at.x, at.y, screen.cx, screen.cy};
    return RenderCalendar(nullptr, style, holidays, &background, &rest);
}

// Pixels of the block that differ from the picture at its place.
int DifferingPixels(const PackedDib& block, const PackedDib& picture, POINT at) {
    // Pixel (x, y) of the block is compared with (at.x + x, at.y + y) of the picture, so the block
    // has to lie wholly inside the picture.
    int differing = 0;
    for (int y = 0; y < block.Header().height; ++y)
        for (int x = 0; x < block.Header().width; ++x)
            differing += PixelOf(block, x, y) != PixelOf(picture, at.x + x, at.y + y) ? 1 : 0;
    return differing;
}

}  // namespace

TEST_F(CalendarMode, TheMonthlyRefreshBakesTheFollowingMonthsAtTheSamePlaces) {
    // The fixture starts with the refresh off, so it is switched on before the bake that the
    // refresh will continue from.
    Command(ID_CALENDAR_AUTO_REFRESH);
    ASSERT_TRUE(window_.AutoRefresh());
    ASSERT_TRUE(window_.AddCalendar(2026, 5, true));
    ASSERT_TRUE(window_.AddCalendar(2026, 6, true));
    Command(ID_CALENDAR_ROWS);
    Command(ID_CALENDAR_DARKEN_50);
    // The style, places and backgrounds are taken now, because the bake ends the mode.
    const CalendarStyle style = window_.Style();
    const RECT may = PlaceOf(2026, 5);
    const RECT june = PlaceOf(2026, 6);
    const PackedDib captured = window_.Background().Spare().Copy();
    const PackedDib filtered = window_.Background().Current().Copy();
    const PackedDib baked = BakeAndRead();
    ASSERT_TRUE(baked);

    LocalTime clock{2026, 5, 31, 23, 59, 0};
    // The clock is captured by reference, so the test moves time on by assigning to it. One minute
    // before midnight on 31 May nothing is due; one second into 1 June it is.
    CCalendarRefresh refresh(StoreLocation(), [&] { return clock; });
    ASSERT_TRUE(refresh.IsKept());
    EXPECT_FALSE(refresh.RefreshIfDue(nullptr));  // still the month of the bake
    clock = {2026, 6, 1, 0, 0, 1};
    ASSERT_TRUE(refresh.RefreshIfDue(nullptr));
    EXPECT_FALSE(refresh.RefreshIfDue(nullptr));  // once a month

    const PackedDib refreshed = ReadPicture(WallpaperPath());
    ASSERT_TRUE(refreshed);
    const struct {
        RECT was;
        // Each place moves on by one month: where May stood June is expected, and where June stood
        // July.
        YearMonth now;
    } moved[] = {{may, {2026, 6}}, {june, {2026, 7}}};
    for (const auto& calendar : moved) {
        const POINT at{calendar.was.left, calendar.was.top};
        const PackedDib expected = ExpectedCalendar(style, calendar.now, filtered, at);
        ASSERT_TRUE(expected);
        EXPECT_EQ(DifferingPixels(expected, refreshed, at), 0) << calendar.now.month;
        // Guards the check above: the expected calendar must also differ from the first bake, or
        // an unchanged wallpaper would pass.
        EXPECT_GT(DifferingPixels(expected, baked, at), 0) << calendar.now.month;
    }
    // A point outside both calendars still shows the capture, not the darkened background the
    // calendars are drawn on.
    EXPECT_EQ(PixelOf(refreshed, 1000, 700), PixelOf(captured, 1000, 700));
    EXPECT_EQ(DesktopRegistryText(kWallpaperValue), WallpaperPath());

    // An album made the wallpaper: the next month leaves it, and the refresh is off.
    PackedDib photo = PackedDib::Make24(16, 16);
    char written[kPathBytes] = {};
    const AlbumStore store;
    ASSERT_EQ(store.WriteAlbum(store.BuildStorePaths().newAlbumFile, "", 24, photo.Header(), photo.Bits(), written),
              AlbumWriteResult::Done);
    ASSERT_TRUE(store.ApplyAlbumAsWallpaper(written));
    DeleteFileA(written);
    // A new month would be due by the clock, so the refusal comes from the changed wallpaper and
    // not from the date.
    clock = {2026, 7, 1, 0, 0, 1};
    EXPECT_FALSE(refresh.RefreshIfDue(nullptr));
    EXPECT_FALSE(refresh.IsKept());
    EXPECT_EQ(ReadPicture(WallpaperPath()).Header().width, 16);
}

// The README's picture of the calendar mode: six calendars on the darkened
// desktop in rows of three, with the mode's window.
class ReadmePicturesCalendarMode : public CalendarMode {};

TEST_F(ReadmePicturesCalendarMode, SixCalendarsOnTheDarkenedDesktop) {
    const std::string folder = ReadmePicturesFolder();
    ASSERT_FALSE(folder.empty());
    // May to October make six calendars, which the command below sets in two rows of three.
    for (int month = 5; month <= 10; ++month) ASSERT_TRUE(window_.AddCalendar(2026, month, true));
    Command(ID_CALENDAR_ROWS_3);
    Command(ID_CALENDAR_DARKEN_40);
    SetWindowPos(windowHandle_, HWND_TOPMOST, 700, 600, 0, 0, SWP_NOSIZE);
    // The picture is taken from the desktop itself, so the drawing still outstanding has to reach
    // the screen first.
    LetTheFrameDraw();
    const PackedDib screen = ScreenPictureOf(GetDesktopWindow());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(WritePng((folder + "calendar-desktop.png").c_str(), screen.Header(), screen.Bits()));
}

// The installed wallpaper cannot be read: the mode tells so and closes at once.
TEST(CalendarModeStart, AWallpaperThatCannotBeLoadedEndsTheModeAtOnce) {
    const SavedWallpaper saved;
    const std::string broken = MakeTestFolder("calendar-broken-wallpaper") + "cut.bmp";
    // These two bytes are the signature of a BMP file with nothing behind it, so the file looks
    // like a bitmap but has no header to load.
    WriteTextFile(broken, "BM");
    WallpaperInfo info{};
    std::strcpy(info.path, broken.c_str());
    ASSERT_TRUE(InstallWallpaper(info));
    DialogDriver driver;
    // The mode's own window and its progress window come first; the message is answered.
    std::function<void(HWND)> answer = [&](HWND dialog) {
        if (WindowText(dialog) == "Pinboard Wall") return ClickButton(dialog, IDOK);
        driver.Then(answer);
    };
    driver.Then(answer);
    CCalendarWindow window;
    window.Create();
    // The window may still be there when Create returns, so messages are pumped until it has
    // closed.
    PumpUntil([&] { return !IsWindow(window.m_hWnd); });
    EXPECT_FALSE(IsWindow(window.m_hWnd));
    bool told = false;
    // Searches all dialogs seen, since the place of the message among them is not fixed.
    for (const DialogDriver::Seen& seen : driver.seen()) told = told || seen.text == "仮想DIBの取得に失敗しました。";
    EXPECT_TRUE(told);
}
