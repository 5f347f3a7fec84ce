/*
 * Answers dialogs from inside their own modal loops, while the test that opened them is blocked. A
 * hook on the thread notices a dialog window being activated and queues it; a timer message,
 * delivered by the dialog's own loop, then records the window and runs the oldest queued script on
 * it. Hook and timer callbacks get no object pointer, so they find the driver through one
 * file-wide pointer. Scripts are matched to dialogs by order of appearance, so they have to be
 * queued before the dialog opens.
 */
#include "tests/win/DialogDriver.h"

#include <colordlg.h>

#include <vector>

#include "framework/Application.h"

namespace {

// The driver constructed last. Null once that one is gone, which makes a timer still on its way
// return without doing anything.
DialogDriver* g_driver = nullptr;

bool IsDialogWindow(HWND window) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // "#32770" is the system's class for dialogs, message boxes included. The WS_CHILD test leaves
    // out dialogs embedded in another window.
    return std::string(name) == "#32770" && !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD);
}

bool IsStatic(HWND window) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    return std::string(name) == "Static";
}

// The type is a number in the low bits, not a flag, hence the mask: SS_ICON is 3, so a bare &
// would also match centred (1) and right-aligned (2) text.
bool IsIcon(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & SS_TYPEMASK) == SS_ICON; }

HWND IconStatic(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsStatic(child) && IsIcon(child)) return child;
    return nullptr;
}

// Which standard icon the box's icon control shows. The system loads them
// shared, so the icon handle is the one LoadIcon gives for the same name.
DialogDriver::Icon ShownIcon(HWND dialog) {
    using Icon = DialogDriver::Icon;
    HWND control = IconStatic(dialog);
    if (!control || !IsWindowVisible(control)) return Icon::None;
    const auto shown = reinterpret_cast<HICON>(SendMessageA(control, STM_GETICON, 0, 0));
    if (!shown) return Icon::None;
    const struct {
        LPCSTR name;
        Icon icon;
    } standard[] = {
        {IDI_WARNING, Icon::Warning},
        {IDI_INFORMATION, Icon::Information},
        {IDI_QUESTION, Icon::Question},
        {IDI_ERROR, Icon::Error},
    };
    for (const auto& s : standard)
        if (LoadIconA(nullptr, s.name) == shown) return s.icon;
    return Icon::Other;
}

// The text of a message box: its longest static text (the text control's
// number differs between Windows and Wine).
std::string MessageText(HWND dialog) {
    std::string longest;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsStatic(child) || IsIcon(child)) continue;
        std::string text = WindowText(child);
        // Strictly longer, so of two equally long texts the first in window order stays; a dialog
        // without text statics gives an empty string.
        if (text.size() > longest.size()) longest = text;
    }
    return longest;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, DialogDriver::Icon icon) {
    using Icon = DialogDriver::Icon;
    switch (icon) {
    case Icon::None: return out << "no icon";
    case Icon::Warning: return out << "warning";
    case Icon::Information: return out << "information";
    case Icon::Question: return out << "question";
    case Icon::Error: return out << "error";
    case Icon::Other: return out << "another icon";
    }
    return out << "icon " << static_cast<int>(icon);
}

std::string WindowText(HWND window) {
    // One more for the closing zero, so an untitled window still has a buffer. The reported length
    // may be larger than the text, and returning data() ends the string at its first zero.
    std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// Sent, not posted: the button's handler has finished when this returns, including any message box
// it opened.
void ClickButton(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void PickInColourChooser(HWND chooser, COLORREF colour) {
    SetDlgItemInt(chooser, COLOR_RED, GetRValue(colour), FALSE);
    SetDlgItemInt(chooser, COLOR_GREEN, GetGValue(colour), FALSE);
    SetDlgItemInt(chooser, COLOR_BLUE, GetBValue(colour), FALSE);
    ClickButton(chooser, IDOK);
}

bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        PumpWaitingMessages();
        Sleep(10);
    }
    // One last look, because the final pump may have been what completed the work.
    return done();
}

DialogDriver::DialogDriver() {
    g_driver = this;
    // Limited to this thread, with the procedure in this process, so no module handle is needed.
    hook_ = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
}

DialogDriver::~DialogDriver() {
    UnhookWindowsHookEx(hook_);
    // Only clears its own registration, so a newer driver stays in place when an older one goes.
    if (g_driver == this) g_driver = nullptr;
}

void DialogDriver::ThenClick(int id) {
    Then([id](HWND dialog) { ClickButton(dialog, id); });
}

void DialogDriver::Record(HWND dialog) {
    const DWORD exStyle = GetWindowLongA(dialog, GWL_EXSTYLE);
    seen_.push_back({WindowText(dialog), MessageText(dialog), (exStyle & WS_EX_TOPMOST) != 0,
                     GetDlgItem(dialog, IDYES) != nullptr, IconStatic(dialog) != nullptr, ShownIcon(dialog)});
}

LRESULT CALLBACK DialogDriver::CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && g_driver) {
        HWND window = reinterpret_cast<HWND>(wParam);
        // A dialog is activated again when a box above it closes; the set lets only the first
        // activation through, so it is recorded once.
        if (IsDialogWindow(window) && g_driver->known_.insert(window).second) {
            g_driver->pending_.push_back(window);
            // The script runs once the dialog is up and its own loop is running.
            SetTimer(nullptr, 0, 20, RunPending);
        }
    }
    // The result has to be passed on: a nonzero value would stop the window from being activated.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK DialogDriver::RunPending(HWND, UINT, UINT_PTR timer, DWORD) {
    // Timers repeat until killed, so every firing ends its own and a new one is set if more
    // waiting is needed.
    KillTimer(nullptr, timer);
    if (!g_driver || g_driver->pending_.empty()) return;
    HWND dialog = g_driver->pending_.front();
    // Activation comes while the dialog is being shown: wait until it is up.
    if (IsWindow(dialog) && !IsWindowVisible(dialog)) {
        SetTimer(nullptr, 0, 20, RunPending);
        return;
    }
    // Taken off before the script runs: the script may open another dialog, and the nested call of
    // this function must find that one at the front.
    g_driver->pending_.pop_front();
    if (!IsWindow(dialog)) return;
    g_driver->Record(dialog);
    if (g_driver->scripts_.empty()) return;
    // Moved out and removed before the call for the same reason. With two scripts queued, the
    // first can click a button that opens a message box, and the second answers it while the first
    // is still running.
    Script script = std::move(g_driver->scripts_.front());
    g_driver->scripts_.pop_front();
    script(dialog);
}
