// The application object: process entry, the main-window role and the message loop.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/Handles.h"

class CWnd;

class CWinApp {
public:
    explicit CWinApp(const char* appName);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // TRUE enters the message loop; FALSE ends the process.
    virtual BOOL InitInstance();
    // The process's exit code; by default the code the message loop ended with.
    virtual int ExitInstance();
    // Sees every message of the main loop, of modal dialogs and of message pumps
    // before it is dispatched; TRUE consumes it.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Runs the message loop until the main window is destroyed; the exit code.
    int Run();

    // The window whose destruction ends the message loop.
    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance;
    const char* m_pszAppName;

    // Modeless dialogs get Tab, Enter and Escape through IsDialogMessage.
    void AddModeless(HWND dialog);
    void RemoveModeless(HWND dialog);

    // Pre-filter, modeless dialogs, then translate and dispatch.
    void Process(MSG& msg);

private:
    static LRESULT CALLBACK MessageFilterHook(int code, WPARAM wParam, LPARAM lParam);

    std::vector<HWND> modeless_;
    fw::Owned<HHOOK, UnhookWindowsHookEx> filterHook_;
    int exitCode_ = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The one quit rule: when window holds the main-window role, the role is
// cleared and the message loop is told to end. Called as a window object
// loses its window for good, and as the object itself goes.
void AfxQuitIfMainWindow(const CWnd* window);
HINSTANCE AfxGetInstanceHandle();

// Takes and dispatches every waiting message, so that windows repaint and
// buttons respond while a long step runs on this thread. A quit request stays queued.
void PumpWaitingMessages();

// WinMain's body: InitInstance, then the loop when it succeeded, then ExitInstance.
int AfxWinMain(HINSTANCE instance);
