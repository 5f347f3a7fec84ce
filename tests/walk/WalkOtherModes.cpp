// Walk steps for the calendar, the wallpaper changer, the icon colours and the
// settings sheet: each opens its mode from the tray, does its job once through
// the mode's own controls, closes it and checks what it left on disk and on
// the desktop.
#include <windows.h>

#include <colordlg.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <iterator>
#include <string>
#include <vector>

#include "calendar/core/CalendarStyle.h"
#include "changer/ChangerSettings.h"
#include "changer/core/ChangerList.h"
#include "framework/Handles.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/SettingIO.h"
#include "shell/BasicPage.h"
#include "shell/core/IconColourRules.h"
#include "tests/walk/WalkSteps.h"
#include "tests/win/TestFiles.h"

namespace walk {
namespace {

constexpr DWORD kMessageTimeout = 20000;
constexpr DWORD kChooserStepMs = 500;  // the folder chooser filling one level of its tree
constexpr int kMessageBoxText = 0xFFFF;  // the text's control in a message box

std::string InFolder(const WalkedProgram& program, const char* name) { return program.Folder() + "\\" + name; }

std::string SettingText(const WalkedProgram& program, const char* section, const char* key) {
    char text[settings::kMaxValueLength + 1] = {};
    GetPrivateProfileStringA(section, key, "", text, sizeof text, InFolder(program, settings::kFileName).c_str());
    return text;
}

HWND WaitForDialog(const WalkedProgram& program, int dialogId) {
    const std::string caption = DialogCaption(program, dialogId);
    if (caption.empty()) return nullptr;
    return program.WaitForWindow("#32770", caption.c_str());
}

// The program's message box: answered with button, its text returned (empty when none came).
std::string AnswerMessageBox(const WalkedProgram& program, int button) {
    const HWND box = program.WaitForWindow("#32770", text::kAppCaption);
    if (!box) return {};
    const std::string shown = ControlText(box, kMessageBoxText);
    PressButton(box, button);
    return program.WaitUntilGone(box) ? shown : "";
}

// The text of a message box the program shows now, to tell why a step stopped.
std::string MessageShown(const WalkedProgram& program) {
    const HWND box = program.WaitForWindow("#32770", text::kAppCaption, 0);
    return box ? ControlText(box, kMessageBoxText) : "";
}

bool Checked(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// A check box or radio button brought to the wanted state as a click does.
void SetChecked(HWND dialog, int id, bool on) {
    if (Checked(dialog, id) != on) PressButton(dialog, id);
}

// A combo box's item chosen, told to the dialog as the box tells it.
void ChooseInCombo(HWND dialog, int id, int item) {
    const HWND box = GetDlgItem(dialog, id);
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

// A command posted as a menu item or a tool bar button sends it.
void PostCommand(HWND window, UINT id) { PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// Closes a dialog with one of its buttons and waits for it to go.
bool Confirm(const WalkedProgram& program, HWND dialog, int button = IDOK) {
    PressButton(dialog, button);
    return program.WaitUntilGone(dialog);
}

bool NothingLeftOpen(const WalkedProgram& program) {
    return WaitUntil([&] { return program.VisibleWindows().empty(); });
}

// The screen's pixels in rect, top row first, as 0x00RRGGBB.
std::vector<DWORD> ScreenPixels(const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    const HDC screen = GetDC(nullptr);
    const fw::MemoryDc memory(CreateCompatibleDC(screen));
    const fw::Bitmap bitmap(CreateCompatibleBitmap(screen, width, height));
    const HGDIOBJ old = SelectObject(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory.Get(), old);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    GetDIBits(memory.Get(), bitmap.Get(), 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

RECT WholeScreen() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// The part in rect of a picture of the whole screen.
std::vector<DWORD> Part(const std::vector<DWORD>& screen, const RECT& rect) {
    const int width = WholeScreen().right;
    std::vector<DWORD> part;
    for (int y = rect.top; y < rect.bottom; ++y)
        part.insert(part.end(), screen.begin() + y * width + rect.left, screen.begin() + y * width + rect.right);
    return part;
}

// The share of pixels two pictures of one rect agree on.
double Agreement(const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
    if (a.empty() || a.size() != b.size()) return 0;
    size_t same = 0;
    for (size_t i = 0; i < a.size(); ++i) same += (a[i] & 0xFFFFFF) == (b[i] & 0xFFFFFF) ? 1 : 0;
    return static_cast<double>(same) / static_cast<double>(a.size());
}

// How alike two pictures of one rect change a third, the wallpaper there: of the
// pixels where either differs from it, the share where both do. The calendar's
// glyph edges take other colours on its panel (blended with the key colour)
// than baked (blended with the wallpaper), but the same pixels change.
double SameChanges(const std::vector<DWORD>& wallpaper, const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
    if (a.size() != wallpaper.size() || b.size() != wallpaper.size()) return 0;
    size_t either = 0;
    size_t both = 0;
    for (size_t i = 0; i < wallpaper.size(); ++i) {
        const bool inA = (a[i] & 0xFFFFFF) != (wallpaper[i] & 0xFFFFFF);
        const bool inB = (b[i] & 0xFFFFFF) != (wallpaper[i] & 0xFFFFFF);
        either += inA || inB ? 1 : 0;
        both += inA && inB ? 1 : 0;
    }
    return either ? static_cast<double>(both) / static_cast<double>(either) : 0;
}

// A window's rect without its outermost pixels, where the calendar's guide outline blinks.
RECT Inside(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    InflateRect(&rect, -2, -2);
    return rect;
}

int Area(const RECT& rect) { return std::max(0L, rect.right - rect.left) * std::max(0L, rect.bottom - rect.top); }

// The largest strip of place that window leaves uncovered.
RECT UncoveredStrip(const RECT& place, const RECT& window) {
    RECT overlap{};
    if (!IntersectRect(&overlap, &place, &window)) return place;
    const RECT strips[] = {{place.left, overlap.bottom, place.right, place.bottom},
                           {place.left, place.top, place.right, overlap.top},
                           {overlap.right, place.top, place.right, place.bottom},
                           {place.left, place.top, overlap.left, place.bottom}};
    return *std::max_element(std::begin(strips), std::end(strips),
                             [](const RECT& a, const RECT& b) { return Area(a) < Area(b); });
}

// The calendar's panels: the program's windows besides the calendar window.
std::vector<HWND> Panels(const WalkedProgram& program, HWND calendarWindow) {
    std::vector<HWND> panels;
    for (HWND window : program.VisibleWindows())
        if (window != calendarWindow) panels.push_back(window);
    return panels;
}


// The text of an item of one of the program's tree views, asked through a
// block in the program's own memory.
std::string TreeItemText(const WalkedProgram& program, HWND tree, HTREEITEM item) {
    constexpr size_t kTextBytes = MAX_PATH;
    const ProgramMemory block(program, std::string(sizeof(TVITEMA) + kTextBytes, '\0'));
    if (!block.Address()) return std::string();
    TVITEMA query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = static_cast<char*>(block.Address()) + sizeof query;
    query.cchTextMax = kTextBytes;
    DWORD_PTR found = 0;
    if (!block.Write(&query, sizeof query) ||
        !SendMessageTimeoutA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(block.Address()), SMTO_NORMAL,
                             kMessageTimeout, &found) ||
        !found)
        return std::string();
    char text[kTextBytes + 1] = {};
    return block.Read(sizeof query, text, kTextBytes) ? text : std::string();
}

HTREEITEM TreeItem(HWND tree, UINT which, HTREEITEM from = nullptr) {
    DWORD_PTR item = 0;
    SendMessageTimeoutA(tree, TVM_GETNEXTITEM, which, reinterpret_cast<LPARAM>(from), SMTO_NORMAL, kMessageTimeout,
                        &item);
    return reinterpret_cast<HTREEITEM>(item);
}

// Whether the chooser's tree has folder selected: its own name and its parent's.
bool ChooserSelects(const WalkedProgram& program, HWND chooser, const std::string& folder) {
    const HWND tree = FindWindowExA(chooser, nullptr, WC_TREEVIEWA, nullptr);
    if (!tree) return false;
    const HTREEITEM selected = TreeItem(tree, TVGN_CARET);
    const size_t nameStart = folder.find_last_of('\\') + 1;
    const size_t parentStart = folder.find_last_of('\\', nameStart - 2) + 1;
    return selected && TreeItemText(program, tree, selected) == folder.substr(nameStart) &&
           TreeItemText(program, tree, TreeItem(tree, TVGN_PARENT, selected)) ==
               folder.substr(parentStart, nameStart - 1 - parentStart);
}

// Answers the folder chooser the changer opens: selects folder in its tree and confirms.
bool AnswerFolderChooser(const WalkedProgram& program, const std::string& folder) {
    HWND chooser = nullptr;
    const bool came = WaitUntil([&] {
        for (HWND window : program.VisibleWindows())
            if (FindWindowExA(window, nullptr, "Static", text::kChangerFolderTitle)) chooser = window;
        return chooser != nullptr;
    });
    if (!came) return false;
    const ProgramMemory path(program, folder + '\0');
    if (!path.Address()) return false;
    // Wine's chooser opens at most one more level of its tree for each
    // selection asked, from the desktop down through the computer and the
    // drive, and a level it is still filling takes none: asked again each
    // time the selection moved or a moment passed, until the folder itself
    // is selected.
    const HWND tree = FindWindowExA(chooser, nullptr, WC_TREEVIEWA, nullptr);
    const DWORD start = GetTickCount();
    bool selected = false;
    while (!selected && GetTickCount() - start < kMessageTimeout) {
        const HTREEITEM before = TreeItem(tree, TVGN_CARET);
        DWORD_PTR done = 0;
        SendMessageTimeoutA(chooser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path.Address()), SMTO_NORMAL,
                            kMessageTimeout, &done);
        const auto movedOrThere = [&] {
            selected = ChooserSelects(program, chooser, folder);
            return selected || TreeItem(tree, TVGN_CARET) != before;
        };
        WaitUntil(movedOrThere, kChooserStepMs);
    }
    return selected && Confirm(program, chooser);
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// The list file's entries in order.
std::vector<std::string> ChangerListEntries(const WalkedProgram& program) {
    std::vector<char> section(1 << 16);
    const DWORD length = GetPrivateProfileSectionA(settings::kChangerListSection, section.data(),
                                                   static_cast<DWORD>(section.size()),
                                                   InFolder(program, settings::kChangerListFileName).c_str());
    std::vector<std::string> entries;
    for (const char* line = section.data(); line < section.data() + length && *line; line += std::strlen(line) + 1) {
        const char* value = std::strchr(line, '=');
        entries.emplace_back(value ? value + 1 : line);
    }
    return entries;
}

}  // namespace

void BakeCalendar(WalkedProgram& program) {
    const std::string wallpaperBefore = ReadTextFile(WallpaperFile(program));
    const std::vector<DWORD> desktopBefore = ScreenPixels(WholeScreen());
    ASSERT_TRUE(program.ChooseFromTray(ID_TRAY_CALENDAR));
    const HWND window = WaitForDialog(program, IDD_CALENDAR_WINDOW);
    ASSERT_NE(window, nullptr) << "the calendar window did not open";

    // The capture's progress window goes before the mode takes commands.
    ASSERT_TRUE(WaitUntil([&] { return Panels(program, window).empty(); })) << MessageShown(program);
    SYSTEMTIME today{};
    GetLocalTime(&today);
    PostCommand(window, ID_CALENDAR_MONTH_1 + today.wMonth - 1);
    std::vector<HWND> panels;
    ASSERT_TRUE(WaitUntil([&] { return (panels = Panels(program, window)).size() == 1; }))
        << "no calendar came on the desktop " << MessageShown(program);
    // The window starts in the corner where the first calendar lies.
    RECT windowPlace{};
    GetWindowRect(window, &windowPlace);
    const RECT place = UncoveredStrip(Inside(panels.front()), windowPlace);
    // What the user sees of the calendar once it is painted over the wallpaper:
    // its digits and labels change a good part of the place.
    const std::vector<DWORD> wallpaperThere = Part(desktopBefore, place);
    std::vector<DWORD> shown;
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<DWORD> first = ScreenPixels(place);
        shown = ScreenPixels(place);
        return Agreement(first, shown) == 1.0 && Agreement(shown, wallpaperThere) < 0.98;
    })) << "the calendar was not painted";
    ShootScreenWhenAsked("4-calendar");

    PostCommand(window, ID_CALENDAR_CREATE);
    EXPECT_EQ(AnswerMessageBox(program, IDYES), text::kCreateQuestion);
    ASSERT_TRUE(program.WaitUntilGone(window)) << "the calendar mode stayed open after baking";
    EXPECT_TRUE(NothingLeftOpen(program));

    EXPECT_EQ(InstalledWallpaper(), WallpaperFile(program));
    EXPECT_NE(ReadTextFile(WallpaperFile(program)), wallpaperBefore);
    // The calendar stays on the desktop, now part of the wallpaper.
    double same = 0;
    EXPECT_TRUE(WaitUntil([&] { return (same = SameChanges(wallpaperThere, ScreenPixels(place), shown)) > 0.98; }))
        << "the desktop shows " << same * 100 << " % of the calendar";
    ShootScreenWhenAsked("4-calendar-baked");
    // The mode's style (as it started: no style was chosen) and placement, stored at its close.
    EXPECT_EQ(SettingText(program, settings::kDefaultData, settings::kCalendarPattern.name),
              std::to_string(CalendarStyle{}.pattern));
    EXPECT_NE(SettingText(program, settings::kSystemData, settings::kCalendarWindowData.name), "");
}

void ChangeWallpaperByChanger(WalkedProgram& program, const WalkPictures& pictures) {
    constexpr int kChosenFolders = 1;  // items of the folder and order boxes
    constexpr int kAscending = 0;
    ASSERT_FALSE(pictures.photos.empty());
    const std::string folder = FolderOf(pictures.photos.front());
    ASSERT_TRUE(program.ChooseFromTray(ID_TRAY_CHANGER_SETTINGS));
    const HWND dialog = WaitForDialog(program, IDD_CHANGER);
    ASSERT_NE(dialog, nullptr) << "the changer's settings did not open";

    // The chosen folders, in name order, not switched on by the confirmation.
    ChooseInCombo(dialog, IDC_CHANGER_FOLDER_ENTRY, kChosenFolders);
    ChooseInCombo(dialog, IDC_CHANGER_ORDER, kAscending);
    SetChecked(dialog, IDC_CHANGER_RESTART, false);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(dialog, IDC_CHANGER_FOLDER_ADD)) != FALSE; }));
    PressButton(dialog, IDC_CHANGER_FOLDER_ADD);
    ASSERT_TRUE(AnswerFolderChooser(program, folder)) << "the folder chooser was not answered";
    const HWND folders = GetDlgItem(dialog, IDC_CHANGER_FOLDERS);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageA(folders, LVM_GETITEMCOUNT, 0, 0) == 1; }))
        << "the folder is not listed";
    ShootScreenWhenAsked("5-changer-settings");
    ASSERT_TRUE(Confirm(program, dialog)) << "the changer's settings stayed open";
    EXPECT_TRUE(NothingLeftOpen(program));

    const std::string firstFolderKey = settings::NumberedKeyName(settings::kChangerFolders, 0);
    EXPECT_EQ(SettingText(program, settings::kWallChanger, firstFolderKey.c_str()), folder);
    // Every picture of the folder, in name order.
    std::vector<std::string> expected = pictures.photos;
    expected.push_back(pictures.png);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ChangerListEntries(program), expected);
    EXPECT_EQ(SettingText(program, settings::kWallChanger, settings::kChangerDataCount.name), std::to_string(expected.size()));

    const std::string wallpaperBefore = ReadTextFile(WallpaperFile(program));
    ASSERT_TRUE(program.ChooseFromTray(ID_TRAY_CHANGER_NEXT));
    EXPECT_TRUE(WaitUntil([&] { return SettingText(program, settings::kWallChanger, settings::kChangerNowPos.name) == "0"; }))
        << "the change did not reach the first picture";
    EXPECT_TRUE(WaitUntil([&] { return ReadTextFile(WallpaperFile(program)) != wallpaperBefore; }))
        << "the wallpaper stayed as it was";
    EXPECT_EQ(InstalledWallpaper(), WallpaperFile(program));
    ShootScreenWhenAsked("5-changer-wallpaper");
    EXPECT_TRUE(NothingLeftOpen(program));
    EXPECT_NE(SettingText(program, settings::kWallChanger, settings::kChangerRunning.name), "1")
        << "the timed changer was left on";
}

void TestIconColours(WalkedProgram& program) {
    constexpr COLORREF kChosenText = RGB(250, 200, 40);
    ASSERT_TRUE(program.ChooseFromTray(ID_TRAY_ICON_COLOURS));
    const HWND dialog = WaitForDialog(program, IDD_ICON_COLOURS);
    ASSERT_NE(dialog, nullptr) << "the icon colour dialog did not open";

    SetChecked(dialog, IDC_ICON_TEXT_CHOSEN, true);
    SetChecked(dialog, IDC_ICON_BACK_SHELL, true);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(dialog, IDC_ICON_TEXT_BUTTON)) != FALSE; }));
    PressButton(dialog, IDC_ICON_TEXT_BUTTON);
    HWND chooser = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND window : program.VisibleWindows())
            if (window != dialog && GetDlgItem(window, COLOR_RED)) chooser = window;
        return chooser != nullptr;
    })) << "the colour chooser did not open";
    // Typed into its red, green and blue boxes.
    const std::pair<int, BYTE> parts[] = {
        {COLOR_RED, GetRValue(kChosenText)}, {COLOR_GREEN, GetGValue(kChosenText)}, {COLOR_BLUE, GetBValue(kChosenText)}};
    for (const auto& [box, value] : parts) ASSERT_TRUE(SetControlText(chooser, box, std::to_string(value)));
    ShootScreenWhenAsked("6-icon-colour-chooser");
    ASSERT_TRUE(Confirm(program, chooser)) << "the colour chooser stayed open";
    PressButton(dialog, IDC_ICON_TEST);
    ASSERT_TRUE(Confirm(program, dialog)) << "the icon colour dialog stayed open";
    EXPECT_TRUE(NothingLeftOpen(program));

    const char* section = settings::kDefaultData;
    EXPECT_EQ(SettingText(program, section, settings::kIconTextMode.name), std::to_string(iconcolours::kTextChosen));
    EXPECT_EQ(SettingText(program, section, settings::kIconBackMode.name), std::to_string(iconcolours::kBackShell));
    EXPECT_EQ(SettingText(program, section, settings::kIconTextColour.name), std::to_string(kChosenText));
}

void ConfirmSettingsSheet(WalkedProgram& program) {
    constexpr int kFrameWidth = 7;
    ASSERT_TRUE(program.ChooseFromTray(ID_TRAY_SETTINGS));
    const HWND sheet = program.WaitForWindow("#32770", text::kSettingsCaption);
    ASSERT_NE(sheet, nullptr) << "the settings sheet did not open";
    HWND page = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        return page && GetDlgItem(page, IDC_BASIC_MOUSE_RATIO);
    })) << "the basic page is not shown";

    const bool keepsRatio = !Checked(page, IDC_BASIC_MOUSE_RATIO);
    PressButton(page, IDC_BASIC_MOUSE_RATIO);
    ASSERT_TRUE(WaitUntil([&] { return Checked(page, IDC_BASIC_MOUSE_RATIO) == keepsRatio; }));
    ASSERT_TRUE(SetControlText(page, IDC_BASIC_FRAME_WIDTH, std::to_string(kFrameWidth)));
    ShootScreenWhenAsked("7-settings-basic");
    ASSERT_TRUE(Confirm(program, sheet)) << "the settings sheet stayed open";
    EXPECT_TRUE(NothingLeftOpen(program));

    const char* section = settings::kDefaultData;
    EXPECT_EQ(SettingText(program, section, settings::kMouseResizeKeepsRatio.name), keepsRatio ? "1" : "0");
    EXPECT_EQ(SettingText(program, section, settings::kFrameWidth.name), std::to_string(kFrameWidth));
}

}  // namespace walk
