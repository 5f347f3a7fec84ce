// CTrayIconHandler: a hidden tool window owning one notification-area icon,
// its blink between two images, the mouse messages the shell relays, and the
// two timers that tell the wallpaper changer when to change.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "framework/Wnd.h"
#include "services/LocalClock.h"
#include "services/SettingIO.h"

// The hidden window's title, by which other programs (the installer, the tests) find it.
inline constexpr char kTrayWindowTitle[] = "TrayIconHandler";

class CTrayIconHandler : public CWnd {
public:
    // The icon's tip holds at most this many bytes before its terminating zero.
    static constexpr size_t kTipBytes = 63;

    // clock gives the time the daily change times are compared with.
    explicit CTrayIconHandler(LocalClock clock = {});

    // Stops the blink and gives the shell the operation (NIM_ADD, NIM_MODIFY,
    // NIM_DELETE) with icon resource iconId and the tip; false when the shell refused.
    bool SetTrayIcon(DWORD operation, int iconId, const char* tip);
    // Shows iconA and iconB in turn every 500 ms, from the first tick on, with the tip.
    void StartBlink(int iconA, int iconB, const char* tip);
    // Runs the changer's timers while running is true: the step timer at the
    // stored step period and a check of the next daily change time every
    // second. A request for the state last applied changes nothing.
    void SetChangerRunning(bool running);

protected:
    // The hidden tool window kTrayWindowTitle; false when it cannot be made.
    bool CreateHandlerWindow();
    // Passes one icon record to the shell.
    virtual bool NotifyShell(DWORD operation, int iconId, NOTIFYICONDATAA& record);

    // The relayed mouse messages, posted back to this window as they arrive.
    virtual void OnTrayLButtonDown() {}
    virtual void OnTrayRButtonUp() {}
    virtual void OnTrayLButtonDblClk() {}
    // The changer's step period ran out or its daily change time came.
    virtual void OnChangerTime() {}

    CSettingIO settings_;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;

private:
    // The shell's callback message: posts the mouse messages the tray handles.
    void OnTrayCallback(LPARAM mouseMessage);
    // A restarted shell has no icons: the last one shown is added again.
    void OnTaskbarCreated();
    void ShowBlinkPhase();
    void OnChangerStep();
    void OnChangerClock();

    const LocalClock clock_;
    int shownIcon_ = 0;  // 0 while no icon is in the notification area
    char shownTip_[kTipBytes + 1] = {};
    int blinkIcons_[2] = {};
    int blinkPhase_ = 0;
    char blinkTip_[kTipBytes + 1] = {};
    int changerStateApplied_ = -1;  // -1: none yet, so the first request always takes effect
    unsigned stepPeriod_ = 0;       // milliseconds
    std::int64_t nextEntryTime_ = 0;
};
