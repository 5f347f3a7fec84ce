/*
 * Turns the tray icon's clicks, menu, hotkeys and timers into commands and runs the modes as modal
 * dialogs, one at a time. Menu choices, hotkeys and double-clicks meet in OnCommand; modes from
 * the mode table go on to RunMode, which blinks the icon, lends the dialog the main-window role
 * and puts the resting icon back. modes_ tells whether a mode runs, while busy_ also covers the
 * open menu and work done without a dialog. changerRunning_ is the wanted changer state, and
 * SetChangerRunning applies it to the timers, which are paused around the changer's dialogs.
 */
#include "shell/TrayWindow.h"

#include <shellapi.h>

#include <iterator>
#include <string>

#include "album/AlbumListDlg.h"
#include "album/LayoutEditor.h"
#include "calendar/CalendarWindow.h"
#include "catalogue/CatalogueSet.h"
#include "changer/ChangerDlg.h"
#include "changer/ChangerSettings.h"
#include "direct/WallpaperDirectDlg.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/ProgramFolder.h"
#include "shell/Hotkeys.h"
#include "shell/IconColourDlg.h"
#include "shell/SettingsSheet.h"

namespace {

constexpr UINT kIconColourMilliseconds = 500;
// The dialog result that counts as success. Another value brings up the mode's failure message, if
// it has one, and keeps follow-up steps such as EnableForThisRun from running.
constexpr int kModeRanNormally = 1;

// The commands a double-click runs, by the value of "DoubleClickModeL".
constexpr int kDoubleClickCommands[] = {ID_TRAY_ALBUM_CREATE, ID_TRAY_ALBUM_LIST, ID_TRAY_DIRECT, ID_TRAY_CALENDAR};

void EnableItem(HMENU menu, UINT command, bool enabled) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void CheckItem(HMENU menu, UINT command, bool checked) {
    CheckMenuItem(menu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

CTrayWindow::CTrayWindow(LocalClock clock) : CTrayIconHandler(clock), calendarRefresh_(StoreLocation(), clock) {
    changerRunning_ = settings_.Read(settings::kChangerRunning) == 1;
    iconColours_.ReadStoredFlag();
    // Learnt before Create first applies the icon colours, so these are the colours the view had
    // before this object changed them.
    iconColours_.LearnBaseColours();
}

// The window has to go while this is still a CTrayWindow: once the base destructor runs, the
// OnDestroy override that removes the icon and frees the hotkeys would no longer be reached.
CTrayWindow::~CTrayWindow() { DestroyWindow(); }

bool CTrayWindow::Create() {
    if (!CreateHandlerWindow()) return false;
    // The icon has to be added before the later calls can modify it. A refusal does not fail
    // Create, since the base class adds the icon again when the taskbar is created.
    SetTrayIcon(NIM_ADD, IDI_TRAY, text::kAppCaption);
    RegisterStoredHotkeys();
    SetChangerRunning(changerRunning_);
    // The change runs its dialog inside this call, so Create goes on only after it has ended.
    // RunChangerChange restarts the timers then, and the first step period counts from that
    // moment.
    if (changerRunning_) StartChangeIfAsked();
    SetRestingIcon();
    iconColours_.ApplyIconColours();
    StartIconColourTimer();
    calendarRefresh_.RefreshIfDue(m_hWnd);
    return true;
}

int CTrayWindow::RestingIcon() const { return changerRunning_ ? IDI_TRAY_CHANGER : IDI_TRAY; }

void CTrayWindow::SetRestingIcon() { SetTrayIcon(NIM_MODIFY, RestingIcon(), text::kAppCaption); }

void CTrayWindow::StartIconColourTimer() { SetTimer(IDT_ICON_COLOURS, kIconColourMilliseconds); }

void CTrayWindow::BringModeToFront() const {
    if (IsIdle()) return;
    if (const CWnd* modeWindow = AfxGetMainWnd()) modeWindow->BringToFront();
}

// Some modes share a window class: the changer commands differ by entry.changerOperation, Settings
// and Version by the pages they show. The caller owns the window and destroys it after its modal
// run.
std::unique_ptr<CDialog> CTrayWindow::MakeModeWindow(const ModeCommand& entry, CWnd* handBack) {
    if (entry.mode == Mode::IconColours) return std::make_unique<CIconColourDlg>(handBack);
    if (entry.mode == Mode::AlbumList) return std::make_unique<CAlbumListDlg>(handBack);
    if (entry.mode == Mode::Calendar) return std::make_unique<CCalendarWindow>(handBack);
    if (entry.mode == Mode::Direct) return std::make_unique<CWallpaperDirectDlg>(MakeCatalogueSet, nullptr, handBack);
    if (entry.mode == Mode::ChangerWork) return std::make_unique<CChangerDlg>(entry.changerOperation, handBack);
    if (entry.mode == Mode::Settings) return std::make_unique<CSettingsModeWindow>(handBack, SheetPages::All);
    if (entry.mode == Mode::Version) return std::make_unique<CSettingsModeWindow>(handBack, SheetPages::VersionOnly);
    if (entry.mode == Mode::AlbumCreation) return std::make_unique<CLayoutEditor>(MakeCatalogueSet, handBack);
    return nullptr;
}

bool CTrayWindow::RunModeWindow(const ModeCommand& entry, INT_PTR& result) {
    CWinApp* app = AfxGetApp();
    CWnd* handBack = app ? app->m_pMainWnd : nullptr;
    std::unique_ptr<CDialog> window = MakeModeWindow(entry, handBack);
    if (!window) return false;
    // Set only after the window is built, because its constructor needs the former main window as
    // handBack. While the dialog has this role, BringModeToFront finds it through AfxGetMainWnd.
    if (app) app->m_pMainWnd = window.get();
    result = window->DoModal();
    // A window that could not be made never handed its role back; it must not
    // hold it as it goes, or its end would end the program.
    if (app && app->m_pMainWnd == window.get()) app->m_pMainWnd = handBack;
    return true;
}

bool CTrayWindow::RunMode(const ModeCommand& entry, INT_PTR* result) {
    // A second mode is refused, not queued, and *result stays untouched, so callers set their
    // result to 0 beforehand.
    if (!IsIdle()) return false;
    busy_ = true;
    const CWaitCursor wait;
    // The flag is set before the window opens and cleared after the last step. Messages handled
    // meanwhile, even under the failure message, therefore find the window not idle and start no
    // second mode.
    modes_.Set(entry.mode, true);
    StartBlink(IDI_TRAY, IDI_TRAY_BUSY, entry.tip);
    BeforeModeWindow(entry.mode);
    INT_PTR modalResult = 0;
    const bool ran = RunModeWindow(entry, modalResult);
    if (ran && entry.failureMessage && modalResult != kModeRanNormally)
        ShowMessage(m_hWnd, entry.failureMessage, MessageKind::Warning);
    AfterModeWindow(entry, ran && modalResult == kModeRanNormally);
    // Besides showing the image, this ends the blink, because SetTrayIcon stops its timer.
    SetRestingIcon();
    modes_.Set(entry.mode, false);
    busy_ = false;
    if (result) *result = modalResult;
    return ran;
}

bool CTrayWindow::RunModeCommand(int command, INT_PTR* result) {
    const ModeCommand* entry = FindModeCommand(command);
    return entry && RunMode(*entry, result);
}

void CTrayWindow::BeforeModeWindow(Mode mode) {
    if (mode == Mode::IconColours) KillTimer(IDT_ICON_COLOURS);
    // Has to come before RegisterStoredHotkeys, which overwrites hotkeys_: the table must still
    // hold the combinations that were registered.
    if (mode == Mode::Settings) UnregisterHotkeys(m_hWnd, hotkeys_);
}

void CTrayWindow::AfterModeWindow(const ModeCommand& entry, bool ranNormally) {
    if (entry.mode == Mode::Settings) RegisterStoredHotkeys();
    // The timed change leaves the icon colours to their own timer.
    if (entry.command == kTimedChangeCommand) return;
    // Other modes leave the colour timer running and only need the colours put back at once. The
    // colour dialog had it stopped, so its path ends by starting it again.
    if (entry.mode != Mode::IconColours) {
        iconColours_.ApplyIconColours();
        return;
    }
    // The colour dialog's OK switches the colours on for this run; otherwise
    // they stay as the dialog left them.
    if (ranNormally) iconColours_.EnableForThisRun();
    StartIconColourTimer();
}

// The sheet may have changed the stored combinations: read them again.
void CTrayWindow::RegisterStoredHotkeys() {
    LoadHotkeys(settings_, hotkeys_);
    RegisterHotkeys(m_hWnd, hotkeys_);
}

// Hotkeys come before any other handling and run their command only while idle.
LRESULT CTrayWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY && IsIdle()) {
        const int command = HotkeyCommand(static_cast<int>(wParam));
        // Zero means the hotkey has no command; the message counts as handled all the same.
        if (command != 0) OnCommand(static_cast<UINT>(command), 0, nullptr);
        return 0;
    }
    return CTrayIconHandler::WindowProc(message, wParam, lParam);
}

bool CTrayWindow::OnCommand(UINT id, UINT code, HWND control) {
    switch (id) {
    case ID_TRAY_ERASE_WALLPAPER:
        EraseWallpaper();
        return true;
    case ID_TRAY_ICON_COLOURS_ON:
        iconColours_.ToggleStoredFlag();
        return true;
    case ID_TRAY_HELP:
        OpenHelp();
        return true;
    case ID_TRAY_EXIT:
        // Posted, so this command returns before the window is closed.
        PostMessage(WM_CLOSE);
        return true;
    case ID_TRAY_ICON_COLOURS:
    case ID_TRAY_ALBUM_CREATE:
    case ID_TRAY_ALBUM_LIST:
    case ID_TRAY_DIRECT:
    case ID_TRAY_CALENDAR:
    case ID_TRAY_VERSION:
    case ID_TRAY_SETTINGS:
        RunModeCommand(static_cast<int>(id));
        return true;
    case ID_TRAY_CHANGER_NEXT:
    case ID_TRAY_CHANGER_PREVIOUS:
    case ID_TRAY_CHANGER_RANDOM:
        RunChangerChange(static_cast<int>(id));
        return true;
    case ID_TRAY_CHANGER_REBUILD:
        RebuildChangerList();
        return true;
    case ID_TRAY_CHANGER_SETTINGS:
        RunChangerSettings();
        return true;
    case ID_TRAY_CHANGER_ON_OFF:
        ToggleChanger();
        return true;
    default:
        return CTrayIconHandler::OnCommand(id, code, control);
    }
}

// The changer's own timers must not fire while one of its dialogs runs.
void CTrayWindow::RunChangerChange(int command) {
    // Checked before the timers are touched: a command refused during another mode would otherwise
    // still restart the step period from zero.
    if (!IsIdle()) return;
    SetChangerRunning(false);
    RunModeCommand(command);
    SetChangerRunning(changerRunning_);
}

void CTrayWindow::RebuildChangerList() {
    INT_PTR result = 0;
    // False means no dialog ran, for example because another mode is open, so there is nothing to
    // report.
    if (!RunModeCommand(ID_TRAY_CHANGER_REBUILD, &result)) return;
    const bool listExists = ChangerListExists();
    if (result != kModeRanNormally) {
        ShowMessage(m_hWnd, text::kSettingsNotStored, MessageKind::Warning);
    } else {
        std::string report = text::kChangerListRebuilt;
        report += listExists ? text::kChangerReady : text::kChangerNoPictures;
        ShowMessage(m_hWnd, report.c_str(), MessageKind::Information);
    }
    // Without a list the changer has nothing to show, so it is switched off in the stored setting
    // as well.
    if (!listExists && changerRunning_) SwitchChanger(false);
    iconColours_.ApplyIconColours();
    SetRestingIcon();
}

void CTrayWindow::RunChangerSettings() {
    if (!IsIdle()) return;
    // Going off and on again also makes SetChangerRunning read the step period and daily times the
    // dialog may have changed.
    SetChangerRunning(false);
    INT_PTR result = 0;
    RunModeCommand(ID_TRAY_CHANGER_SETTINGS, &result);
    const bool switchOn = result == kModeRanNormally &&
                          settings_.Read(settings::kChangerRunAfterSettings) == 1;
    if (switchOn) {
        // With result 1 and the stored flag 1, the list decides: if it exists the changer goes on,
        // if not it is switched off and stored as off, even if it ran before.
        SwitchChanger(ChangerListExists());
        if (changerRunning_) StartChangeIfAsked();
    } else {
        SetChangerRunning(changerRunning_);
    }
    // The mode's end showed the state from before the dialog.
    SetRestingIcon();
    iconColours_.ApplyIconColours();
}

void CTrayWindow::ToggleChanger() {
    // The list is not looked for here; EnableMenuItems offers the command only when a list exists
    // or the changer already runs.
    SwitchChanger(!changerRunning_);
    if (changerRunning_) StartChangeIfAsked();
    SetRestingIcon();
    iconColours_.ApplyIconColours();
}

// Switches the changer on or off for this run and for the next start; a next
// start that would not know is told as every setting not stored is.
void CTrayWindow::SwitchChanger(bool running) {
    changerRunning_ = running;
    SetChangerRunning(running);
    if (!settings_.Write(settings::kChangerRunning, running ? 1 : 0))
        ShowMessage(m_hWnd, text::kSettingsNotStored, MessageKind::Warning);
}

void CTrayWindow::StartChangeIfAsked() {
    // Goes through OnCommand to get the same idle check and timer pause as the menu command.
    if (settings_.Read(settings::kChangerChangeAtStart) == 1)
        OnCommand(ID_TRAY_CHANGER_NEXT, 0, nullptr);
}

bool CTrayWindow::ChangerListExists() const {
    char listPath[kPathBytes];
    // A negative size means there is no such file; an empty file of 0 bytes counts as a list.
    return ProgramFilePath(settings::kChangerListFileName, listPath) && tools_.FileSize(listPath) >= 0;
}

// The timed change waits while the menu is open or a command runs.
void CTrayWindow::OnChangerTime() {
    // Returning drops this tick. With a step period of 10 minutes and the menu open at the tenth,
    // the next try comes about 10 minutes later, because OnChangerStep sets the whole period
    // again.
    if (busy_ || !IsIdle()) return;
    RunModeCommand(kTimedChangeCommand);
}

void CTrayWindow::EraseWallpaper() {
    busy_ = true;
    const CWaitCursor wait;
    tools_.EraseWallpaper();
    iconColours_.ApplyIconColours();
    busy_ = false;
}

void CTrayWindow::OpenHelp() {
    // No mode is set here, so IsIdle stays true; busy_ alone keeps the timed change away while the
    // message box below handles messages.
    busy_ = true;
    const CWaitCursor wait;
    // Beside the program, whatever the current folder is.
    char path[kPathBytes];
    const bool opened = ProgramFilePath("PinWall.chm", path) && OpenDocument(path);
    if (!opened) ShowMessage(m_hWnd, text::kHelpMissing, MessageKind::Warning);
    iconColours_.ApplyIconColours();
    busy_ = false;
}

bool CTrayWindow::OpenDocument(const char* path) {
    // The returned handle is really a number: values up to 32 are error codes, such as 2 for a
    // file not found.
    return reinterpret_cast<INT_PTR>(ShellExecuteA(m_hWnd, "open", path, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

void CTrayWindow::OnTimer(UINT_PTR id) {
    if (id != IDT_ICON_COLOURS) return CTrayIconHandler::OnTimer(id);
    // Stopped during the work and set again at the end, so a slow calendar refresh is still
    // followed by a full 500 ms pause.
    KillTimer(IDT_ICON_COLOURS);
    iconColours_.ApplyIconColours();
    // A baked calendar wallpaper follows the month while no mode runs.
    if (IsIdle()) calendarRefresh_.RefreshIfDue(m_hWnd);
    StartIconColourTimer();
}

void CTrayWindow::OnDestroy() {
    // Stopped before the shell's colours are restored, so no later tick applies the program's
    // colours over them. The window still exists during this call, as the hotkeys, timers and icon
    // need its handle.
    KillTimer(IDT_ICON_COLOURS);
    if (iconColours_.IsEnabled()) iconColours_.RestoreShellColours();
    UnregisterHotkeys(m_hWnd, hotkeys_);
    SetChangerRunning(false);
    SetTrayIcon(NIM_DELETE, IDI_TRAY, nullptr);
    CTrayIconHandler::OnDestroy();
}

void CTrayWindow::OnTrayLButtonDown() { BringModeToFront(); }

void CTrayWindow::OnTrayRButtonUp() {
    BringModeToFront();
    // While a mode runs, a right click only brings that mode's window forward.
    if (IsIdle()) ShowTrayMenu();
}

void CTrayWindow::OnTrayLButtonDblClk() {
    if (IsIdle()) RunDoubleClickAction();
}

void CTrayWindow::RunDoubleClickAction() {
    const int choice = settings_.Read(settings::kDoubleClickMode);
    // Guards the table against a stored value outside it: 2 runs ID_TRAY_DIRECT, while -1 or 4
    // does nothing.
    if (choice < 0 || choice >= static_cast<int>(std::size(kDoubleClickCommands))) return;
    OnCommand(static_cast<UINT>(kDoubleClickCommands[choice]), 0, nullptr);
}

void CTrayWindow::ShowTrayMenu() {
    POINT at{};
    GetCursorPos(&at);
    // The popup below belongs to this menu and goes with it, so it must not be destroyed
    // separately.
    const fw::Owned<HMENU, DestroyMenu> menu(LoadMenuA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_TRAY_MENU)));
    if (!menu.Get()) return;
    HMENU popup = GetSubMenu(menu.Get(), 0);
    busy_ = true;
    EnableMenuItems(popup);
    // Without the foreground, the menu would stay open when the user clicks elsewhere. The message
    // posted after it makes the task switch that lets the menu open properly the next time.
    SetForegroundWindow(m_hWnd);
    ShowMenu(popup, at);
    PostMessage(WM_USER);
    busy_ = false;
}

void CTrayWindow::EnableMenuItems(HMENU menu) const {
    const bool listExists = ChangerListExists();
    // Stays enabled without a list while the changer runs, so that it can still be switched off.
    EnableItem(menu, ID_TRAY_CHANGER_ON_OFF, listExists || changerRunning_);
    for (UINT command : {ID_TRAY_CHANGER_NEXT, ID_TRAY_CHANGER_PREVIOUS, ID_TRAY_CHANGER_RANDOM})
        EnableItem(menu, command, listExists);
    CheckItem(menu, ID_TRAY_CHANGER_ON_OFF, changerRunning_);
    CheckItem(menu, ID_TRAY_ICON_COLOURS_ON, iconColours_.IsEnabled());
}

void CTrayWindow::ShowMenu(HMENU menu, POINT at) {
    // Without TPM_RETURNCMD the choice is posted as WM_COMMAND, so it is handled after
    // ShowTrayMenu has cleared busy_.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
}
