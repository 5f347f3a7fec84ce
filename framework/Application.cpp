/*
 * Keeps one application object in g_app and routes the thread's messages through it. Run and
 * PumpWaitingMessages both hand messages to Process, while the loops of modal dialogs and menus
 * reach only PreTranslateMessage, through the filter hook. The object must exist before
 * AfxWinMain, which otherwise returns 1.
 */
#include "framework/Application.h"

#include <algorithm>

#include "framework/Wnd.h"

namespace {

CWinApp* g_app = nullptr;

}  // namespace

// Modal dialogs and menus run their own loops; the filter hook lets the pre-filter see them too.
CWinApp::CWinApp(const char* appName)
    : m_hInstance(GetModuleHandleA(nullptr)),
      m_pszAppName(appName),
      filterHook_(SetWindowsHookExA(WH_MSGFILTER, MessageFilterHook, nullptr, GetCurrentThreadId())) {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

// The common controls are loaded with the first window that needs them (framework/CommonControls.h).
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return exitCode_; }

BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }

void CWinApp::AddModeless(HWND dialog) { modeless_.push_back(dialog); }

void CWinApp::RemoveModeless(HWND dialog) {
    modeless_.erase(std::remove(modeless_.begin(), modeless_.end(), dialog), modeless_.end());
}

void CWinApp::Process(MSG& msg) {
    if (PreTranslateMessage(&msg)) return;
    // IsDialogMessageA has already dispatched a message it accepts, so going on would deliver it
    // twice.
    for (HWND dialog : modeless_)
        if (IsDialogMessageA(dialog, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

int CWinApp::Run() {
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) Process(msg);
    // The loop leaves on WM_QUIT, whose wParam carries the code given to PostQuitMessage.
    exitCode_ = static_cast<int>(msg.wParam);
    return ExitInstance();
}

LRESULT CALLBACK CWinApp::MessageFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    // A negative code must go straight to the next hook.
    if (code >= 0 && g_app) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        const auto filter = [msg] { return g_app->PreTranslateMessage(msg); };
        if (fw::CallGuarded("message filter hook", msg->message, FALSE, filter)) return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

void AfxQuitIfMainWindow(const CWnd* window) {
    if (!g_app || !window || g_app->m_pMainWnd != window) return;
    // Clearing the role first makes a second call for the same window return early, so only one
    // quit is posted.
    g_app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
}

HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : GetModuleHandleA(nullptr); }

void PumpWaitingMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PM_REMOVE took the quit off the queue, so it is posted again for the outer loop;
            // returning at once keeps this loop from fetching it again.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (g_app) {
            g_app->Process(msg);
        } else {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

int AfxWinMain(HINSTANCE) {
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
