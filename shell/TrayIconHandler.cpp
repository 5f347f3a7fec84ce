/*
 * Keeps one notification-area icon alive behind a hidden window and runs the timers that depend on
 * it. SetTrayIcon builds the record for the shell and remembers what it showed, so that a
 * restarted taskbar can get the same icon back. The shell's mouse callbacks are posted on as
 * ordinary messages, which WindowProc hands to the overridable handlers. The blink and changer
 * timers each stop at their tick, do their work and are set again. The window has to exist first,
 * because the record and the timers are tied to it.
 */
#include "shell/TrayIconHandler.h"

#include <cstring>
#include <utility>

#include "base/ShiftJis.h"
#include "changer/ChangerSettings.h"
#include "framework/Application.h"
#include "resources/resource.h"

namespace {

constexpr UINT kIconId = 200;
constexpr UINT kBlinkMilliseconds = 500;
constexpr UINT kChangerClockMilliseconds = 1000;
// The record of the first shell version: every shell takes it.
constexpr DWORD kRecordSize = NOTIFYICONDATAA_V1_SIZE;
static_assert(kRecordSize == 88, "the icon record is the 88-byte first version");

// Copies at most kTipBytes bytes of tip, never half a character, and its end into out.
void CopyTip(char* out, const char* tip) {
    const char* from = tip ? tip : "";
    sjis::CopyText(out, CTrayIconHandler::kTipBytes + 1, from, std::strlen(from));
}

HICON LoadTrayImage(int iconId) {
    // LR_SHARED leaves the handle to the system: it must not be destroyed here, and repeated blink
    // ticks do not pile up icons.
    return static_cast<HICON>(LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(iconId), IMAGE_ICON,
                                         GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
}

UINT TaskbarCreatedMessage() {
    // The number is given out at run time, so WindowProc has to compare it after the switch and
    // cannot use it as a case label.
    static const UINT message = RegisterWindowMessageA("TaskbarCreated");
    return message;
}

bool IsHandledMouseMessage(LPARAM message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONUP ||
           message == WM_RBUTTONDBLCLK;
}

}  // namespace

CTrayIconHandler::CTrayIconHandler(LocalClock clock) : clock_(std::move(clock)) {}

bool CTrayIconHandler::CreateHandlerWindow() {
    const RECT none{0, 0, 0, 0};
    return CreateEx(WS_EX_TOOLWINDOW, nullptr, kTrayWindowTitle, 0, none, nullptr);
}

bool CTrayIconHandler::SetTrayIcon(DWORD operation, int iconId, const char* tip) {
    // Each icon change ends a running blink, which is how the resting icon stops it. Callers that
    // want the blink to go on must set the timer again afterwards.
    KillTimer(IDT_TRAY_BLINK);
    NOTIFYICONDATAA record{};
    record.cbSize = kRecordSize;
    record.hWnd = m_hWnd;
    record.uID = kIconId;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = WM_TRAY_CALLBACK;
    record.hIcon = LoadTrayImage(iconId);
    CopyTip(record.szTip, tip);
    const bool done = NotifyShell(operation, iconId, record);
    // A delete forgets the icon even when the shell refuses it, so a later "TaskbarCreated" does
    // not bring it back. A refused modify leaves the remembered icon and tip as they were.
    if (operation == NIM_DELETE) {
        shownIcon_ = 0;
    } else if (done || operation == NIM_ADD) {
        // A refused add is kept too: the shell's "TaskbarCreated" then adds it.
        shownIcon_ = iconId;
        CopyTip(shownTip_, tip);
    }
    return done;
}

void CTrayIconHandler::StartBlink(int iconA, int iconB, const char* tip) {
    blinkIcons_[0] = iconA;
    blinkIcons_[1] = iconB;
    blinkPhase_ = 0;
    CopyTip(blinkTip_, tip);
    SetTimer(IDT_TRAY_BLINK, kBlinkMilliseconds);
}

bool CTrayIconHandler::NotifyShell(DWORD operation, int, NOTIFYICONDATAA& record) {
    return Shell_NotifyIconA(operation, &record) != FALSE;
}

LRESULT CTrayIconHandler::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TRAY_CALLBACK:
        OnTrayCallback(lParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnTrayLButtonDown();
        return 0;
    case WM_RBUTTONUP:
        OnTrayRButtonUp();
        return 0;
    case WM_LBUTTONDBLCLK:
        OnTrayLButtonDblClk();
        return 0;
    case WM_RBUTTONDBLCLK:
        return 0;
    default:
        break;
    }
    if (message == TaskbarCreatedMessage()) {
        OnTaskbarCreated();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CTrayIconHandler::OnTrayCallback(LPARAM mouseMessage) {
    // Posting lets the shell's callback return at once; a handler that opens a menu or dialog then
    // runs from a message of its own.
    if (IsHandledMouseMessage(mouseMessage)) PostMessage(static_cast<UINT>(mouseMessage), 0, 0);
}

void CTrayIconHandler::OnTaskbarCreated() {
    if (shownIcon_ == 0) return;
    char tip[kTipBytes + 1];
    // SetTrayIcon writes shownTip_ from the tip it is given, so it must not be given shownTip_
    // itself.
    CopyTip(tip, shownTip_);
    // Asked before SetTrayIcon, which stops the timer too and would hide that a blink was running.
    // The phase is untouched, so the blink goes on where it was.
    const bool blinking = KillTimer(IDT_TRAY_BLINK);
    SetTrayIcon(NIM_ADD, shownIcon_, tip);
    if (blinking) SetTimer(IDT_TRAY_BLINK, kBlinkMilliseconds);
}

void CTrayIconHandler::SetChangerRunning(bool running) {
    const int state = running ? 1 : 0;
    // Repeating true does not restart the step period or read changed settings. To apply those,
    // pass false and then true.
    if (state == changerStateApplied_) return;
    changerStateApplied_ = state;
    if (!running) {
        KillTimer(IDT_CHANGER_STEP);
        KillTimer(IDT_CHANGER_CLOCK);
        return;
    }
    stepPeriod_ = StepPeriod(settings_);
    if (stepPeriod_ != 0) SetTimer(IDT_CHANGER_STEP, stepPeriod_);
    nextEntryTime_ = NextEntryTime(settings_, SecondsNow(clock_));
    if (nextEntryTime_ != 0) SetTimer(IDT_CHANGER_CLOCK, kChangerClockMilliseconds);
}

void CTrayIconHandler::OnTimer(UINT_PTR id) {
    switch (id) {
    case IDT_TRAY_BLINK:
        ShowBlinkPhase();
        return;
    case IDT_CHANGER_STEP:
        OnChangerStep();
        return;
    case IDT_CHANGER_CLOCK:
        OnChangerClock();
        return;
    default:
        CWnd::OnTimer(id);
    }
}

void CTrayIconHandler::OnChangerStep() {
    // Stopped first because OnChangerTime may run a dialog that handles messages. The period
    // counts from the end of the change: with 60000 ms and a change of 5 s, changes start about 65
    // s apart.
    KillTimer(IDT_CHANGER_STEP);
    OnChangerTime();
    // The change may have switched the changer off meanwhile.
    if (changerStateApplied_ == 1) SetTimer(IDT_CHANGER_STEP, stepPeriod_);
}

void CTrayIconHandler::OnChangerClock() {
    KillTimer(IDT_CHANGER_CLOCK);
    // "At or after" lets a late tick count: an entry at 1000 is still due when the clock reads
    // 1001.
    if (nextEntryTime_ != 0 && SecondsNow(clock_) >= nextEntryTime_) {
        OnChangerTime();
        nextEntryTime_ = NextEntryTime(settings_, SecondsNow(clock_));
    }
    if (changerStateApplied_ == 1) SetTimer(IDT_CHANGER_CLOCK, kChangerClockMilliseconds);
}

void CTrayIconHandler::ShowBlinkPhase() {
    KillTimer(IDT_TRAY_BLINK);
    const int icon = blinkIcons_[blinkPhase_];
    char tip[kTipBytes + 1];
    CopyTip(tip, blinkTip_);
    SetTrayIcon(NIM_MODIFY, icon, tip);
    // Turns 0 into 1 and 1 into 0: the first tick shows blinkIcons_[0], the second blinkIcons_[1],
    // the third blinkIcons_[0] again.
    blinkPhase_ = 1 - blinkPhase_;
    SetTimer(IDT_TRAY_BLINK, kBlinkMilliseconds);
}
