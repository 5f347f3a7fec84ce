/*
 * Runs the calendar mode: it captures the wallpaper as a background, lets calendars be placed on
 * it as panels, and arranges them. OnInitDialog works in a fixed order, panels, tool bar,
 * settings, holidays, capture, and starts the timers last. Commands come through OnCommand, which
 * asks the panels first and then tries the buttons and the menu commands; ShowFunctionMenu calls
 * OnMenuCommand directly. The ways of adding a month all end in AddCalendar, which draws with a
 * copy of style_ and hands the picture to panels_. CloseMode stores the settings, so it must not
 * run before they have been read.
 */
#include "calendar/CalendarWindow.h"

#include <cstdio>
#include <utility>

#include "calendar/CalendarRenderer.h"
#include "calendar/CalendarStyleStore.h"
#include "calendar/HolidayFile.h"
#include "calendar/YearMonthBatchDlg.h"
#include "calendar/YearMonthDlg.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "image/VirtualCanvas.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/DesktopCapture.h"
#include "services/DualProgressDlg.h"
#include "services/LocalClock.h"
#include "services/ShellProbes.h"
#include "services/WindowPlacement.h"

namespace {

constexpr SIZE kButtonImage = {38, 30};
// Positions in the order of the ids given to toolBar_.Create, counted from 0: create, functions,
// close.
constexpr int kFunctionButton = 1;
constexpr int kLastButton = 2;
constexpr UINT kButtonsMilliseconds = 100;
constexpr UINT kBlinkMilliseconds = 500;

// The capture's steps on the upper bar: 0 to 12 of 13.
constexpr int kCaptureSteps = 13;
enum CaptureStep { kCaptureStarted, kCanvasOpen = 4, kDesktopPainted = 8, kActiveDesktopChecked = 10, kSnapshot = 12 };

}  // namespace

CCalendarWindow::CCalendarWindow(CWnd* handBack)
    : CDialog(IDD_CALENDAR_WINDOW, handBack), handBack_(handBack) {}

CCalendarWindow::~CCalendarWindow() = default;

LocalTime CCalendarWindow::Now() const { return CurrentLocalTime(); }

BOOL CCalendarWindow::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcons(IDI_PINWALL);
    // panels_ is null before this, which is why OnCommand, UpdateButtons and RaiseToFront test it.
    panels_ = std::make_unique<CCalendarPanelSet>(HandleOf(handBack_), m_hWnd);
    if (!CreateToolBar()) {
        ShowMessage(m_hWnd, text::kCalendarWindowFailed, MessageKind::Warning);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Restored first, because FitToToolBar then replaces the size and keeps the position.
    RestoreWindowPlacement(m_hWnd, settings_, settings::kCalendarWindowData);
    FitToToolBar();
    if (IsActiveDesktop()) {
        ShowMessage(m_hWnd, text::kActiveDesktopRefused, MessageKind::Warning);
        // Ended without CloseMode: the settings are not read yet, and CloseMode would store the
        // starting values over the user's own.
        EndDialog(IDOK);
        return TRUE;
    }
    ReadSettings();
    ReadHolidayFile(m_hWnd, holidays_);
    if (!CaptureBackground()) {
        CloseMode();
        return TRUE;
    }
    // Both wait for a successful capture, so neither ticks while the progress window is up.
    SetTimer(IDT_CALENDAR_BUTTONS, kButtonsMilliseconds);
    SetTimer(IDT_CALENDAR_BLINK, kBlinkMilliseconds);
    UpdateButtons();
    return TRUE;
}

bool CCalendarWindow::CreateToolBar() {
    if (!toolBar_.Create(m_hWnd, IDB_CALENDAR_TOOLBAR, kButtonImage,
                         {ID_CALENDAR_CREATE, ID_CALENDAR_FUNCTIONS, ID_CALENDAR_CLOSE}))
        return false;
    toolBar_.AutoSize();
    return true;
}

// As wide as the third button's right edge and the frame, as high as its bottom edge, caption and frame.
void CCalendarWindow::FitToToolBar() {
    const RECT last = toolBar_.GetItemRect(kLastButton);
    const int width = last.right + GetSystemMetrics(SM_CXDLGFRAME) + 15;
    const int height = last.bottom + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME) + 6;
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, width, height, SWP_NOMOVE | SWP_SHOWWINDOW);
    toolBar_.AutoSize();
}

void CCalendarWindow::ReadSettings() {
    // A switch is on just for a stored 1; other numbers read as off. panels_ must exist by now,
    // since linkedMove lives there.
    guide_ = settings_.Read(settings::kCalendarGuide) == 1;
    panels_->linkedMove = settings_.Read(settings::kCalendarLinkedMove) == 1;
    fillColour_ = static_cast<COLORREF>(settings_.Read(settings::kCalendarFillColour));
    LoadCalendarStyle(settings_, style_);
    autoRefresh_ = settings_.Read(settings::kCalendarAutoRefresh) == 1;
}

// The window's state for the next opening; a failed write only means it opens
// as it would the first time, which is no reason to hold the user.
void CCalendarWindow::WriteSettings() const {
    StoreWindowPlacement(m_hWnd, settings_, settings::kCalendarWindowData);
    settings_.Write(settings::kCalendarGuide, guide_ ? 1 : 0);
    settings_.Write(settings::kCalendarLinkedMove, panels_->linkedMove ? 1 : 0);
    settings_.Write(settings::kCalendarFillColour, static_cast<int>(fillColour_));
    SaveCalendarStyle(settings_, style_);
    settings_.Write(settings::kCalendarAutoRefresh, autoRefresh_ ? 1 : 0);
}

// The wallpaper as the desktop shows it, at the screen's size, as the background.
bool CCalendarWindow::CaptureBackground() {
    CDualProgressDlg progress(m_hWnd);
    ::SetWindowTextA(progress.Text(), text::kCapturingWallpaper);
    const HWND bar = progress.UpperBar();
    SetBarRange(bar, kCaptureSteps);
    SetBarPosition(bar, kCaptureStarted);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    CVirtualCanvas canvas(canvas_text::kWallpaper);
    if (!canvas.Open(m_hWnd, width, height)) return false;
    SetBarPosition(bar, kCanvasOpen);
    // The progress window must not be part of the picture.
    progress.ShowWindow(SW_HIDE);
    const bool captured = CaptureDesktop(canvas.Dc(), width, height);
    progress.ShowWindow(SW_SHOWNA);
    if (!captured) {
        ShowMessage(m_hWnd, text::kNoVirtualDib, MessageKind::Warning);
        return false;
    }
    SetBarPosition(bar, kDesktopPainted);
    // Asked again because the answer from OnInitDialog can be out of date after the capture.
    if (IsActiveDesktop()) {
        ShowMessage(m_hWnd, text::kActiveDesktopRefused, MessageKind::Warning);
        return false;
    }
    SetBarPosition(bar, kActiveDesktopChecked);
    PackedDib picture = canvas.Snapshot();
    if (!picture) return false;
    SetBarPosition(bar, kSnapshot);
    if (background_.Attach(std::move(picture))) return true;
    ShowMessage(m_hWnd, text::kNoVirtualDib, MessageKind::Warning);
    return false;
}

bool CCalendarWindow::OnCommand(UINT id, UINT code, HWND control) {
    // Panels get the command first, and the ids they take never reach the switch below. A focused
    // calendar has come to the front, so the window is raised over it again.
    if (panels_ && panels_->OnPanelCommand(id)) {
        if (id == ID_PANEL_FOCUSED) KeepInFrontOfCalendars();
        return true;
    }
    switch (id) {
    case ID_CALENDAR_CREATE: Bake(); return true;
    case ID_CALENDAR_FUNCTIONS: ShowFunctionMenu(); return true;
    case ID_CALENDAR_CLOSE: OnCancel(); return true;
    // Sent by EditCalendarStyle and by the style dialog's preview.
    case ID_CALENDAR_RENDER_ALL: RenderAll(); return true;
    default: break;
    }
    return OnMenuCommand(id) || CDialog::OnCommand(id, code, control);
}

bool CCalendarWindow::OnMenuCommand(UINT id) {
    struct AlignCommand {
        UINT id;
        AlignDirection direction;
        int perLine;
    };
    static constexpr AlignCommand kAlignCommands[] = {
        {ID_CALENDAR_COLUMNS, AlignDirection::Columns, kNoLineLimit}, {ID_CALENDAR_COLUMNS_2, AlignDirection::Columns, 2},
        {ID_CALENDAR_COLUMNS_3, AlignDirection::Columns, 3},          {ID_CALENDAR_COLUMNS_4, AlignDirection::Columns, 4},
        {ID_CALENDAR_COLUMNS_5, AlignDirection::Columns, 5},          {ID_CALENDAR_COLUMNS_6, AlignDirection::Columns, 6},
        {ID_CALENDAR_ROWS, AlignDirection::Rows, kNoLineLimit},       {ID_CALENDAR_ROWS_2, AlignDirection::Rows, 2},
        {ID_CALENDAR_ROWS_3, AlignDirection::Rows, 3},                {ID_CALENDAR_ROWS_4, AlignDirection::Rows, 4},
        {ID_CALENDAR_ROWS_5, AlignDirection::Rows, 5},                {ID_CALENDAR_ROWS_6, AlignDirection::Rows, 6},
    };
    struct DarkenCommand {
        UINT id;
        int factor;
    };
    // The factor is the share of brightness left, in 256ths: 40 percent darker leaves 60, and 0.6
    // * 256 = 153.6, rounded to 154.
    static constexpr DarkenCommand kDarkenCommands[] = {
        {ID_CALENDAR_DARKEN_50, 128}, {ID_CALENDAR_DARKEN_40, 154}, {ID_CALENDAR_DARKEN_30, 179},
        {ID_CALENDAR_DARKEN_20, 205}, {ID_CALENDAR_DARKEN_10, 230},
    };
    // Relies on twelve consecutive ids: the third gives ID_CALENDAR_MONTH_3 - ID_CALENDAR_MONTH_1
    // + 1 = 3. PrepareMenu counts up the same way.
    if (id >= ID_CALENDAR_MONTH_1 && id <= ID_CALENDAR_MONTH_12) {
        AddMonthOfThisYear(static_cast<int>(id - ID_CALENDAR_MONTH_1) + 1);
        return true;
    }
    for (const AlignCommand& command : kAlignCommands) {
        if (command.id != id) continue;
        Align(command.direction, command.perLine);
        return true;
    }
    for (const DarkenCommand& command : kDarkenCommands) {
        if (command.id != id) continue;
        Darken(command.factor);
        return true;
    }
    switch (id) {
    case ID_CALENDAR_ADD_BATCH: AddBatch(); return true;
    case ID_CALENDAR_ADD_NUMBER: AddFromDialog(); return true;
    case ID_CALENDAR_THIS_YEAR: AddYear(Now().year); return true;
    case ID_CALENDAR_NEXT_YEAR: AddYear(Now().year + 1); return true;
    case ID_CALENDAR_RESTORE: RestoreBackground(); return true;
    case ID_CALENDAR_HSL: AdjustHsl(); return true;
    case ID_CALENDAR_SEPIA: Sepia(); return true;
    case ID_CALENDAR_MONOCHROME: Monochrome(); return true;
    case ID_CALENDAR_FILL: FillSolid(); return true;
    case ID_CALENDAR_GUIDE: ToggleGuide(); return true;
    case ID_CALENDAR_LINKED_MOVE: panels_->linkedMove = !panels_->linkedMove; return true;
    case ID_CALENDAR_AUTO_REFRESH: autoRefresh_ = !autoRefresh_; return true;
    case ID_CALENDAR_HOLIDAYS: EditHolidays(); return true;
    case ID_CALENDAR_STYLE: EditStyle(); return true;
    default: return false;
    }
}

// A click in the client area drags the window; one on its frame raises the calendars first.
LRESULT CCalendarWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: MoveByClientPress(m_hWnd, lParam); return 0;
    // Goes on to CDialog after raising, so the frame still drags and closes the window as usual.
    case WM_NCLBUTTONDOWN: RaiseToFront(); break;
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CCalendarWindow::OnTimer(UINT_PTR id) {
    if (id == IDT_CALENDAR_BUTTONS) return UpdateButtons();
    if (id == IDT_CALENDAR_BLINK) return panels_->Blink();
    CDialog::OnTimer(id);
}

void CCalendarWindow::UpdateButtons() const {
    toolBar_.EnableButton(ID_CALENDAR_CREATE, panels_ && panels_->InUseCount() > 0);
}

// The rank-1 calendar, then the window, in front.
void CCalendarWindow::RaiseToFront() const {
    if (CCalendarPanel* first = panels_ ? panels_->WithRank(1) : nullptr) first->RaiseWithoutActivating();
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// A calendar comes in front as it is placed, focused or aligned (under Wine
// even of this top-most window, a window owned by the same one); the window
// goes in front again so that its buttons stay in reach.
void CCalendarWindow::KeepInFrontOfCalendars() const {
    // SWP_NOACTIVATE leaves the focus with the calendar; RaiseToFront omits it and activates this
    // window.
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CCalendarWindow::OnCancel() {
    RaiseToFront();
    // Asks just when there are calendars to lose; answering no leaves the mode as it was.
    if (panels_ && panels_->InUseCount() > 0 && !AskYesNo(m_hWnd, text::kDiscardCalendars)) return;
    CloseMode();
}

void CCalendarWindow::CloseMode() {
    // closing_ lets the sequence run once, so the settings are not stored a second time from a
    // torn-down state.
    if (closing_) return;
    closing_ = true;
    KillTimer(IDT_CALENDAR_BUTTONS);
    KillTimer(IDT_CALENDAR_BLINK);
    // RemoveAll takes the calendars away but leaves the set itself, from which WriteSettings still
    // reads linkedMove.
    if (panels_) panels_->RemoveAll();
    background_.Release();
    WriteSettings();
    EndDialog(IDOK);
}

void CCalendarWindow::OnDestroy() {
    // Repeats part of CloseMode for ends that bypass it, such as the early EndDialog calls in
    // OnInitDialog.
    KillTimer(IDT_CALENDAR_BUTTONS);
    KillTimer(IDT_CALENDAR_BLINK);
    if (panels_) panels_->RemoveAll();
    CWinApp* app = AfxGetApp();
    // Hands the application's main window back just when this window holds that place, so
    // m_pMainWnd does not point to a window that is gone.
    if (app && app->m_pMainWnd == this) app->m_pMainWnd = handBack_;
    CDialog::OnDestroy();
}

UINT CCalendarWindow::ChooseFromMenu(HMENU menu, POINT at) {
    // TPM_RETURNCMD makes the chosen id the result, and TPM_NONOTIFY keeps Windows from sending
    // messages for it; 0 means the menu was dismissed.
    return static_cast<UINT>(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x,
                                            at.y, 0, m_hWnd, nullptr));
}

void CCalendarWindow::ShowFunctionMenu() {
    RaiseToFront();
    // Loaded anew each time, so PrepareMenu starts from the resource's state. The popup belongs to
    // menu, which must live until the choice is made.
    const fw::Menu menu(LoadMenuA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_CALENDAR_MENU)));
    const HMENU popup = menu ? GetSubMenu(menu.Get(), 0) : nullptr;
    if (!popup) return;
    PrepareMenu(popup);
    const RECT button = toolBar_.GetItemRect(kFunctionButton);
    // The popup opens under the button. Its rectangle is in the tool bar's coordinates, while
    // TrackPopupMenu wants screen ones.
    POINT at{button.left, button.bottom};
    ClientToScreen(toolBar_.m_hWnd, &at);
    const UINT chosen = ChooseFromMenu(popup, at);
    if (chosen != 0) OnMenuCommand(chosen);
}

// Month items of this year, the toggles' checks, the guide unavailable while frames are drawn.
void CCalendarWindow::PrepareMenu(HMENU menu) const {
    const int year = Now().year;
    for (int month = 1; month <= 12; ++month) {
        char label[32];
        std::snprintf(label, sizeof label, text::kMonthItemFormat, year, MonthItemDigits(month));
        const UINT id = ID_CALENDAR_MONTH_1 + static_cast<UINT>(month - 1);
        ModifyMenuA(menu, id, MF_BYCOMMAND | MF_STRING, id, label);
    }
    auto check = [menu](UINT id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
    check(ID_CALENDAR_GUIDE, guide_);
    check(ID_CALENDAR_LINKED_MOVE, panels_->linkedMove);
    check(ID_CALENDAR_AUTO_REFRESH, autoRefresh_);
    EnableMenuItem(menu, ID_CALENDAR_GUIDE, MF_BYCOMMAND | (style_.useFrame == 1 ? MF_GRAYED : MF_ENABLED));
}

// True means that the caller may go on with further months. For a month already open that depends
// on reportDuplicates: with false it counts as done without a word, with true it brings a message
// and false. So AddYear with March open passes over March and goes on to April, while the same
// month picked from the menu warns.
bool CCalendarWindow::AddCalendar(int year, int month, bool reportDuplicates) {
    for (int slot = 0; slot < kCalendarSlots; ++slot) {
        const CCalendarPanel* panel = panels_->InSlot(slot);
        if (!panel || panel->Style().year != year || panel->Style().month != month) continue;
        if (!reportDuplicates) return true;
        char message[128];
        std::snprintf(message, sizeof message, text::kCalendarAlreadyOpen, year, month);
        ShowMessage(m_hWnd, message, MessageKind::Warning);
        return false;
    }
    const int slot = panels_->FirstFreeSlot();
    if (slot < 0) {
        ShowMessage(m_hWnd, text::kCalendarSlotsFull, MessageKind::Warning);
        return false;
    }
    // RenderCalendar writes the measured size and the key colour into the style, so it gets a copy
    // and style_ stays as set. The panel receives that copy, and Align later reads width and
    // height from the panel's style.
    CalendarStyle style = style_;
    style.year = year;
    style.month = month;
    PackedDib block = RenderCalendar(m_hWnd, style, holidays_);
    if (!block) return false;
    // A panel that cannot be placed leaves its slot free; the addition still counts.
    panels_->Place(slot, background_, std::move(block), style, guide_, GetWindowRect());
    KeepInFrontOfCalendars();
    return true;
}

void CCalendarWindow::AddMonthOfThisYear(int month) { AddCalendar(Now().year, month, true); }

void CCalendarWindow::AddFromDialog() {
    const LocalTime now = Now();
    CYearMonthDialog dialog(m_hWnd, now.year, now.month);
    if (dialog.DoModal() == IDOK) AddCalendar(dialog.year, dialog.month, true);
}

void CCalendarWindow::AddYear(int year) {
    const CWaitCursor wait;
    // Stops at the first failure, so a lack of slots gives one message instead of one for each
    // month left.
    for (int month = 1; month <= 12; ++month)
        if (!AddCalendar(year, month, false)) return;
}

void CCalendarWindow::AddBatch() {
    CYearMonthBatchDialog dialog(m_hWnd, Now().year - 1, panels_->InUseCount());
    for (int slot = 0; slot < kCalendarSlots; ++slot) {
        const CCalendarPanel* panel = panels_->InSlot(slot);
        // With firstYear 2024, a calendar of March 2025 lands in column 1, row 2. Free slots get
        // -1 and fail the range test, as do years outside the table.
        const int column = panel ? panel->Style().year - dialog.firstYear : -1;
        if (column >= 0 && column < CYearMonthBatchDialog::kYears) dialog.open[column][panel->Style().month - 1] = true;
    }
    if (dialog.DoModal() != IDOK) return;
    for (int column = 0; column < CYearMonthBatchDialog::kYears; ++column) {
        for (int month = 0; month < CYearMonthBatchDialog::kMonths; ++month) {
            // Months already open are passed over here, since AddCalendar would warn and return
            // false, which would end the batch.
            if (!dialog.checked[column][month] || dialog.open[column][month]) continue;
            if (!AddCalendar(dialog.firstYear + column, month + 1, true)) return;
        }
    }
}

void CCalendarWindow::Align(AlignDirection direction, int perLine) {
    const CWaitCursor wait;
    // The slot number is the index in both arrays, and a free slot stays zeroed with its first
    // member false. All sizes are gathered before anything moves, so AlignCalendars sees the whole
    // set at once.
    AlignedCalendar calendars[kCalendarSlots] = {};
    PanelPoint places[kCalendarSlots] = {};
    for (int slot = 0; slot < kCalendarSlots; ++slot) {
        if (const CCalendarPanel* panel = panels_->InSlot(slot)) {
            const CalendarStyle& style = panel->Style();
            calendars[slot] = {true, style.year, style.month, style.width, style.height};
        }
    }
    // Spacing comes from the window's current style_, not from the calendars' own copies.
    AlignCalendars(calendars, kCalendarSlots, direction, perLine, style_.spacing, GetSystemMetrics(SM_CXSCREEN),
                   GetSystemMetrics(SM_CYSCREEN), places);
    for (int slot = 0; slot < kCalendarSlots; ++slot) {
        CCalendarPanel* panel = panels_->InSlot(slot);
        if (!panel) continue;
        const RECT now = panel->ScreenRect();
        SetWindowPos(panel->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // MoveBy takes a distance, so the present corner is subtracted: from left 150 to place 400
        // is a move of 250.
        panel->MoveBy(places[slot].x - now.left, places[slot].y - now.top);
    }
    KeepInFrontOfCalendars();
}
