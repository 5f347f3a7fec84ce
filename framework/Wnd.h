// CWnd: one object owning one window. Messages reach virtual handlers; whatever
// a handler leaves goes to Default(), the window's previous or default procedure.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace fw {

// Receives one line for each exception that a handler let escape to a boundary
// with system code: where it stopped, the message, and what it said.
using ExceptionReporter = std::function<void(const char* report)>;
// Installs the reporter (an empty one: none) and gives back the one before.
ExceptionReporter SetExceptionReporter(ExceptionReporter reporter);
// For a catch block at such a boundary: writes the exception being handled to
// the debugger output and gives it to the reporter.
void ReportCaughtException(const char* where, UINT message) noexcept;

// Runs body and gives its result; an exception it throws stops here, is
// reported, and the result is fallback. Nothing may unwind through system frames.
template <typename Result, typename Body>
Result CallGuarded(const char* where, UINT message, Result fallback, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        ReportCaughtException(where, message);
        return fallback;
    }
}

}  // namespace fw

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // Creates a window of the framework's own class (className null) or of a
    // registered class, attached to this object (from its first message for the
    // own class, from its creation for others) and destroyed with it.
    bool CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& rect,
                  HWND parent, HMENU menuOrId = nullptr);
    // Attaches an existing window (a dialog control, say) to this object; it
    // stays when the object goes.
    bool SubclassWindow(HWND window);
    bool SubclassDlgItem(int id, const CWnd& parent);
    HWND UnsubclassWindow();
    bool DestroyWindow();

    // The object attached to a window, if any.
    static CWnd* FromHandlePermanent(HWND window);

    UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds);
    bool KillTimer(UINT_PTR id);

    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const char* text) const { ::SetDlgItemTextA(m_hWnd, id, text); }
    std::string GetWindowText() const;
    void SetWindowText(const char* text) const { ::SetWindowTextA(m_hWnd, text); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    RECT GetWindowRect() const;
    RECT GetClientRect() const;
    bool IsWindowVisible() const { return ::IsWindowVisible(m_hWnd) != FALSE; }
    void ShowWindow(int command) const { ::ShowWindow(m_hWnd, command); }

    // Brings the window to the front without moving or sizing it: shown
    // normally, made top-most and at once not top-most, and activated.
    void BringToFront() const;
    // Raises the window above every window that is not top-most, neither
    // moved nor shown nor activated, so that the focus stays where it is.
    void RaiseWithoutActivating() const;
    // The module's icon iconId as the window's big and small icon.
    void SetIcons(UINT iconId) const;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Lets the previous or default procedure handle the message being processed.
    LRESULT Default();
    // The same with other parameters (a handler that changes the message first).
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Handlers called by WindowProc. OnCommand and OnNotify return true when
    // they handled the message; the others fall through to Default().
    virtual bool OnCommand(UINT id, UINT code, HWND control);
    virtual bool OnNotify(NMHDR* header, LRESULT& result);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnDestroy();
    // Called after the last message, when the object no longer has a window.
    virtual void PostNcDestroy() {}

private:
    friend class CDialog;
    enum class Route { None, OwnClass, Subclass, Dialog };

    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool defaulted;
    };

    static LRESULT CALLBACK OwnClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR self);
    static const char* OwnClassName();

    void Attach(HWND window, Route route);
    void Detach();
    // Runs WindowProc for one message; nothing may unwind through system frames.
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool* defaulted = nullptr);
    // Names the procedure that caught an exception, in its report.
    virtual const char* ProcedureName() const { return "window procedure"; }

    Route route_ = Route::None;
    // The window is destroyed with the object (made by it, not merely attached).
    bool ownsWindow_ = false;
    Message* current_ = nullptr;
};

// Answers WM_PAINT (between BeginPaint and EndPaint) and WM_PRINTCLIENT (on
// the context it brings) by calling paint; false for any other message.
bool AnswerPaint(HWND window, UINT message, WPARAM wParam, const std::function<void(HDC)>& paint);

// Starts the system's move loop as if the window's caption had been pressed
// where the client-area press of lParam (WM_LBUTTONDOWN) was.
void MoveByClientPress(HWND window, LPARAM lParam);

// Brings window to the foreground. The system lets a thread do so only while
// it shares the input of the thread whose window holds the foreground, so it
// joins that input for the moment.
void TakeForeground(HWND window);

// The window of an object that may be absent.
inline HWND HandleOf(const CWnd* window) { return window ? window->m_hWnd : nullptr; }
