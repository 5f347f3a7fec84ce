#include "framework/Wnd.h"

#include <commctrl.h>

#include <exception>
#include <vector>

#include "framework/Application.h"

namespace {

// The window property that ties a window to its object.
constexpr char kObjectProperty[] = "PinboardWall.Object";

}  // namespace

CWnd::~CWnd() {
    // Detach first so that no message of the destruction reaches a half-destroyed object.
    CWinApp* app = AfxGetApp();
    const bool wasMain = app && app->m_pMainWnd == this;
    if (m_hWnd) {
        HWND window = m_hWnd;
        const bool owned = route_ == Route::OwnClass || route_ == Route::Dialog;
        Detach();
        if (owned) ::DestroyWindow(window);
    }
    if (wasMain) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
}

const char* CWnd::OwnClassName() {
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
    HWND window = CreateWindowExA(exStyle, own ? OwnClassName() : className, title, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent, menuOrId,
                                  AfxGetInstanceHandle(), own ? this : nullptr);
    if (!window) return false;
    if (!own) return SubclassWindow(window);
    return true;
}

bool CWnd::SubclassWindow(HWND window) {
    if (m_hWnd || !window || FromHandlePermanent(window)) return false;
    if (!SetWindowSubclass(window, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this))) return false;
    Attach(window, Route::Subclass);
    return true;
}

bool CWnd::SubclassDlgItem(int id, const CWnd& parent) { return SubclassWindow(parent.GetDlgItem(id)); }

HWND CWnd::UnsubclassWindow() {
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
    SetPropA(window, kObjectProperty, this);
}

void CWnd::Detach() {
    if (!m_hWnd) return;
    RemovePropA(m_hWnd, kObjectProperty);
    if (route_ == Route::Subclass) RemoveWindowSubclass(m_hWnd, SubclassProc, 0);
    if (route_ == Route::Dialog) SetWindowLongPtrA(m_hWnd, DWLP_USER, 0);
    m_hWnd = nullptr;
    route_ = Route::None;
}

LRESULT CALLBACK CWnd::OwnClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<CWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (self) self->Attach(window, Route::OwnClass);
    }
    if (CWnd* self = FromHandlePermanent(window)) return self->Dispatch(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self) {
    auto* object = reinterpret_cast<CWnd*>(self);
    if (object && object->m_hWnd == window) return object->Dispatch(message, wParam, lParam);
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool* defaulted) {
    Message current{message, wParam, lParam, false};
    Message* outer = current_;
    current_ = &current;
    HWND window = m_hWnd;
    LRESULT result = 0;
    try {
        result = WindowProc(message, wParam, lParam);
    } catch (const std::exception&) {
        result = 0;
    } catch (...) {
        result = 0;
    }
    current_ = outer;
    if (defaulted) *defaulted = current.defaulted;

    if (message == WM_NCDESTROY && m_hWnd == window) {
        CWinApp* app = AfxGetApp();
        const bool wasMain = app && app->m_pMainWnd == this;
        Detach();
        if (wasMain) {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::Default() {
    if (!current_) return 0;
    return DefaultProc(current_->message, current_->wParam, current_->lParam);
}

LRESULT CWnd::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_hWnd) return 0;
    if (current_) current_->defaulted = true;
    switch (route_) {
    case Route::OwnClass: return DefWindowProcA(m_hWnd, message, wParam, lParam);
    case Route::Subclass: return DefSubclassProc(m_hWnd, message, wParam, lParam);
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
    const int copied = GetWindowTextA(window, buffer.data(), length + 1);
    return std::string(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

}  // namespace

std::string CWnd::GetDlgItemText(int id) const { return TextOf(GetDlgItem(id)); }

std::string CWnd::GetWindowText() const { return TextOf(m_hWnd); }

RECT CWnd::GetWindowRect() const {
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    return r;
}

RECT CWnd::GetClientRect() const {
    RECT r{};
    ::GetClientRect(m_hWnd, &r);
    return r;
}

void CWnd::BringToFront() const {
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    constexpr UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, keep);
    SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
}
