// CTrayIconHandler: a hidden tool window owning one notification-area icon,
// its blink between two images, and the mouse messages the shell relays.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "framework/Wnd.h"

class CTrayIconHandler : public CWnd {
public:
    // The icon's tip holds at most this many bytes before its terminating zero.
    static constexpr size_t kTipBytes = 63;

    CTrayIconHandler() = default;

    // Stops the blink and gives the shell the operation (NIM_ADD, NIM_MODIFY,
    // NIM_DELETE) with icon resource iconId and the tip; false when the shell refused.
    bool SetTrayIcon(DWORD operation, int iconId, const char* tip);
    // Shows iconA and iconB in turn every 500 ms, from the first tick on, with the tip.
    void StartBlink(int iconA, int iconB, const char* tip);

protected:
    // The hidden tool window "TrayIconHandler"; false when it cannot be made.
    bool CreateHandlerWindow();
    // Passes one icon record to the shell.
    virtual bool NotifyShell(DWORD operation, int iconId, NOTIFYICONDATAA& record);

    // The relayed mouse messages, posted back to this window as they arrive.
    virtual void OnTrayLButtonDown() {}
    virtual void OnTrayRButtonUp() {}
    virtual void OnTrayLButtonDblClk() {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;

private:
    // The shell's callback message: posts the mouse messages the tray handles.
    void OnTrayCallback(LPARAM mouseMessage);
    // A restarted shell has no icons: the last one shown is added again.
    void OnTaskbarCreated();
    void ShowBlinkPhase();

    int shownIcon_ = 0;  // 0 while no icon is in the notification area
    char shownTip_[kTipBytes + 1] = {};
    int blinkIcons_[2] = {};
    int blinkPhase_ = 0;
    char blinkTip_[kTipBytes + 1] = {};
};
