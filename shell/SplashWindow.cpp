/*
 * Paints a bitmap in a centred popup and removes it after a set time or at the first press. shown_
 * limits the program to one such picture and lets the static CloseOnInput find it from the message
 * loop. Timer, press and destructor all lead to DestroyWindow, after which PostNcDestroy clears
 * shown_ and frees the bitmap, so Show can run again.
 */
#include "shell/SplashWindow.h"

#include "framework/Application.h"
#include "resources/resource.h"

namespace {

constexpr UINT_PTR kCloseTimer = 1;

// The presses that end the start-up picture.
bool IsPress(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

}  // namespace

CSplashWindow* CSplashWindow::shown_ = nullptr;

// Destroying the window here, and not in the base destructor, lets this class's PostNcDestroy
// still run and clear shown_.
CSplashWindow::~CSplashWindow() { DestroyWindow(); }

bool CSplashWindow::Show(const CWnd* owner) {
    if (shown_ || m_hWnd) return false;
    bitmap_.Reset(LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDB_SPLASH)));
    BITMAP description{};
    if (!bitmap_ || !GetObjectA(bitmap_.Get(), sizeof description, &description)) return false;
    size_ = {description.bmWidth, description.bmHeight};
    owner_ = HandleOf(owner);
    // A picture 400 wide on a screen 1920 wide gives (1920 - 400) / 2 = 760.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - size_.cx) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - size_.cy) / 2;
    const RECT place{left, top, left + size_.cx, top + size_.cy};
    if (!CreateEx(0, nullptr, "", WS_POPUP, place, owner_)) return false;
    // Shown without taking the focus from what the user works in.
    ShowWindow(SW_SHOWNOACTIVATE);
    shown_ = this;
    SetTimer(kCloseTimer, kShowMilliseconds);
    return true;
}

void CSplashWindow::Close() {
    if (!m_hWnd) return;
    DestroyWindow();
    // owner_ is a plain handle, still usable after the picture is gone; the uncovered area is
    // painted at once and not when the queue runs empty.
    if (owner_) UpdateWindow(owner_);
}

bool CSplashWindow::CloseOnInput(const MSG& msg) {
    if (!shown_ || !IsPress(msg.message)) return false;
    shown_->Close();
    return true;
}

LRESULT CSplashWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        Paint();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CSplashWindow::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_hWnd, &paint);
    const fw::MemoryDc source(CreateCompatibleDC(dc));
    if (source) {
        // Declared after source and so destroyed before it, which takes the bitmap out of the DC
        // before the DC goes.
        const fw::SelectedObject picture(source.Get(), bitmap_.Get());
        BitBlt(dc, 0, 0, size_.cx, size_.cy, source.Get(), 0, 0, SRCCOPY);
    }
    // Needed even when nothing was drawn: without it the area stays invalid and WM_PAINT keeps
    // coming.
    EndPaint(m_hWnd, &paint);
}

void CSplashWindow::OnTimer(UINT_PTR id) {
    if (id != kCloseTimer) return CWnd::OnTimer(id);
    Close();
}

void CSplashWindow::PostNcDestroy() {
    if (shown_ == this) shown_ = nullptr;
    bitmap_.Reset();
}
