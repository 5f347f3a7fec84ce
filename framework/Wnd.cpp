/*
 * Ties window handles to C++ objects and routes their messages to virtual handlers. A window gets
 * its object either during WM_NCCREATE, for the framework's own class, or by subclassing; both
 * procedures lead to Dispatch, which runs WindowProc under an exception guard. What the handlers
 * leave goes through Default to the procedure that fits the route. The handle, the route and the
 * window property are set and cleared together by Attach and Detach, and WM_NCDESTROY ends the tie
 * before PostNcDestroy runs.
 */
#include "framework/Wnd.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "base/ShiftJis.h"
#include "framework/Application.h"
#include "framework/CommonControls.h"

namespace {

// The window property that ties a window to its object.
constexpr char kObjectProperty[] = "PinboardWall.Object";

fw::ExceptionReporter g_exceptionReporter;

// What the exception being handled says.
const char* CaughtWhat() noexcept {
    // Rethrows the exception in flight to learn its type, so this may run only inside a catch
    // block; elsewhere the bare throw ends the process. The text stays valid because the outer
    // handler still holds the exception.
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

namespace fw {

ExceptionReporter SetExceptionReporter(ExceptionReporter reporter) {
    return std::exchange(g_exceptionReporter, std::move(reporter));
}

void ReportCaughtException(const char* where, UINT message) noexcept {
    char report[512];
    const int prefix = std::snprintf(report, sizeof report, "Pinboard Wall: exception in the %s, message 0x%04X: ",
                                     where, message);
    if (prefix < 0) return;
    // snprintf returns the length it wanted, not what it wrote: a prefix of 600 gives used = 511,
    // leaving one byte for the terminator.
    const size_t used = std::min(static_cast<size_t>(prefix), sizeof report - 1);
    const char* what = CaughtWhat();
    sjis::CopyText(report + used, sizeof report - used, what, std::strlen(what));
    OutputDebugStringA(report);
    OutputDebugStringA("\n");
    if (!g_exceptionReporter) return;
    // An exception leaving this noexcept function would end the process, so a failing reporter is
    // stopped here.
    try {
        g_exceptionReporter(report);
    } catch (...) {
        OutputDebugStringA("Pinboard Wall: the exception reporter failed\n");
    }
}

}  // namespace fw

CWnd::~CWnd() {
    // Detach first so that no message of the destruction reaches a half-destroyed object.
    if (m_hWnd) {
        // Copied first because Detach clears both members.
        HWND window = m_hWnd;
        const bool owned = ownsWindow_;
        Detach();
        if (owned) ::DestroyWindow(window);
    }
    AfxQuitIfMainWindow(this);
}

const char* CWnd::OwnClassName() {
    // The static's initializer registers the class once, at the first window that needs it.
    static const char* name = [] {
        WNDCLASSEXA wc{sizeof wc};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = OwnClassProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = "PinboardWallWindow";
        RegisterClassExA(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

bool CWnd::CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& rect,
                    HWND parent, HMENU menuOrId) {
    if (m_hWnd) return false;
    const bool own = className == nullptr;
    // A class of another library may be a common control's.
    if (!own) fw::LoadCommonControls();
    // Only the framework's own class gets this as its creation parameter; OwnClassProc picks it up
    // in WM_NCCREATE. A foreign class would not know what to do with it.
    HWND window = CreateWindowExA(exStyle, own ? OwnClassName() : className, title, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent, menuOrId,
                                  AfxGetInstanceHandle(), own ? this : nullptr);
    if (!window) return false;
    if (own) return true;
    if (!SubclassWindow(window)) {
        ::DestroyWindow(window);
        return false;
    }
    // Attach marks a subclassed window as not owned, but this one was made here and has to go with
    // the object. The own class needs no such step, since its Attach already claimed the window.
    ownsWindow_ = true;
    return true;
}

bool CWnd::SubclassWindow(HWND window) {
    // Keeps the tie one to one: an object holds one window at most, and a window that already has
    // an object is refused.
    if (m_hWnd || !window || FromHandlePermanent(window)) return false;
    if (!fw::SetWindowSubclass(window, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this))) return false;
    Attach(window, Route::Subclass);
    return true;
}

bool CWnd::SubclassDlgItem(int id, const CWnd& parent) { return SubclassWindow(parent.GetDlgItem(id)); }

HWND CWnd::UnsubclassWindow() {
    // Only a subclassed window can be released; for other routes the result is null and the window
    // stays attached.
    if (route_ != Route::Subclass) return nullptr;
    HWND window = m_hWnd;
    Detach();
    return window;
}

bool CWnd::DestroyWindow() { return m_hWnd && ::DestroyWindow(m_hWnd); }

CWnd* CWnd::FromHandlePermanent(HWND window) {
    return window ? static_cast<CWnd*>(GetPropA(window, kObjectProperty)) : nullptr;
}

void CWnd::Attach(HWND window, Route route) {
    m_hWnd = window;
    route_ = route;
    ownsWindow_ = route != Route::Subclass;
    SetPropA(window, kObjectProperty, this);
}

void CWnd::Detach() {
    if (!m_hWnd) return;
    RemovePropA(m_hWnd, kObjectProperty);
    if (route_ == Route::Subclass) fw::RemoveWindowSubclass(m_hWnd, SubclassProc, 0);
    if (route_ == Route::Dialog) SetWindowLongPtrA(m_hWnd, DWLP_USER, 0);
    m_hWnd = nullptr;
    route_ = Route::None;
    ownsWindow_ = false;
}

LRESULT CALLBACK CWnd::OwnClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<CWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (self) self->Attach(window, Route::OwnClass);
    }
    // Messages that arrive before WM_NCCREATE find no object yet and take the default procedure.
    if (CWnd* self = FromHandlePermanent(window)) return self->Dispatch(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self) {
    auto* object = reinterpret_cast<CWnd*>(self);
    // After Detach the handle no longer matches, so a late message passes on down the subclass
    // chain.
    if (object && object->m_hWnd == window) return object->Dispatch(message, wParam, lParam);
    return fw::DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool* defaulted) {
    Message current{message, wParam, lParam, false};
    // Handlers can cause nested messages. If one sets the window text while handling WM_COMMAND,
    // WM_SETTEXT is dispatched inside it; restoring the outer record lets a later Default() still
    // forward the WM_COMMAND.
    Message* outer = current_;
    current_ = &current;
    HWND window = m_hWnd;
    const LRESULT result =
        fw::CallGuarded(ProcedureName(), message, LRESULT{0}, [&] { return WindowProc(message, wParam, lParam); });
    // Touches the object after WindowProc, so no handler may delete it. PostNcDestroy can, as
    // nothing of the object is used after that call.
    current_ = outer;
    if (defaulted) *defaulted = current.defaulted;

    // Skipped when a handler has already detached the object from this window.
    if (message == WM_NCDESTROY && m_hWnd == window) {
        Detach();
        AfxQuitIfMainWindow(this);
        fw::CallGuarded(ProcedureName(), message, 0, [this] {
            PostNcDestroy();
            return 0;
        });
    }
    return result;
}

LRESULT CWnd::Default() {
    if (!current_) return 0;
    return DefaultProc(current_->message, current_->wParam, current_->lParam);
}

LRESULT CWnd::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A handler may have destroyed or released the window before asking for the default.
    if (!m_hWnd) return 0;
    if (current_) current_->defaulted = true;
    switch (route_) {
    case Route::OwnClass: return DefWindowProcA(m_hWnd, message, wParam, lParam);
    case Route::Subclass: return fw::DefSubclassProc(m_hWnd, message, wParam, lParam);
    default: return 0;  // a dialog: the dialog manager does the rest
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return 0;
        break;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(reinterpret_cast<NMHDR*>(lParam), result)) return result;
        break;
    }
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    // Unlike a timer message, this one still goes on to the default procedure after its handler.
    case WM_DESTROY:
        OnDestroy();
        break;
    default:
        break;
    }
    return Default();
}

bool CWnd::OnCommand(UINT, UINT, HWND) { return false; }
bool CWnd::OnNotify(NMHDR*, LRESULT&) { return false; }
void CWnd::OnTimer(UINT_PTR) {}
void CWnd::OnDestroy() {}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT milliseconds) { return ::SetTimer(m_hWnd, id, milliseconds, nullptr); }

bool CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id) != FALSE; }

namespace {

std::string TextOf(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    // The length asked for beforehand can exceed the real text, so the string is cut to the count
    // actually copied. A null window gives an empty string.
    const int copied = GetWindowTextA(window, buffer.data(), length + 1);
    return std::string(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

}  // namespace

std::string CWnd::GetDlgItemText(int id) const { return TextOf(GetDlgItem(id)); }

std::string CWnd::GetWindowText() const { return TextOf(m_hWnd); }

RECT CWnd::GetWindowRect() const {
    // Stays all zero when there is no window to measure.
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    return r;
}

RECT CWnd::GetClientRect() const {
    RECT r{};
    ::GetClientRect(m_hWnd, &r);
    return r;
}

namespace {

// Top-most and at once not top-most again: in front of every window that is
// not top-most, wherever it stood among them.
void RaiseThroughTopMost(HWND window, UINT flags) {
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | flags;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, keep);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
}

}  // namespace

void CWnd::BringToFront() const {
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    RaiseThroughTopMost(m_hWnd, 0);
}

void CWnd::RaiseWithoutActivating() const { RaiseThroughTopMost(m_hWnd, SWP_NOACTIVATE); }

void CWnd::SetIcons(UINT iconId) const {
    // LoadIconA gives a shared icon, which must not be destroyed.
    const HICON icon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(iconId));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// A dialog's own procedure has no default for the caption press: the system's
// is called directly, with the point in screen coordinates it expects.
void MoveByClientPress(HWND window, LPARAM lParam) {
    // The casts keep the sign: 0xFFFB becomes -5, not 65531.
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(window, &at);
    // The system's move loop needs the mouse for itself, so any capture is given up first.
    ReleaseCapture();
    DefWindowProcA(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
}

void TakeForeground(HWND window) {
    const HWND foreground = GetForegroundWindow();
    const DWORD ownThread = GetCurrentThreadId();
    // Zero when no window holds the foreground; the input queues are then left alone.
    const DWORD foregroundThread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    const bool attached =
        foregroundThread && foregroundThread != ownThread && AttachThreadInput(ownThread, foregroundThread, TRUE);
    SetForegroundWindow(window);
    // Undone only if the join succeeded; otherwise both threads would go on sharing input state.
    if (attached) AttachThreadInput(ownThread, foregroundThread, FALSE);
}

bool AnswerPaint(HWND window, UINT message, WPARAM wParam, const std::function<void(HDC)>& paint) {
    if (message == WM_PRINTCLIENT) {
        paint(reinterpret_cast<HDC>(wParam));
        return true;
    }
    if (message != WM_PAINT) return false;
    PAINTSTRUCT painting{};
    const HDC dc = BeginPaint(window, &painting);
    if (dc) paint(dc);
    // Needed even when no context was obtained, since it closes the BeginPaint above.
    EndPaint(window, &painting);
    return true;
}
