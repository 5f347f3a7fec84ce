// CTrayWindow: the tray-resident window. Its icon's menu and double-click
// start the modes one at a time, and it keeps the desktop icon colours applied.
#pragma once

#include <memory>

#include "calendar/CalendarRefresh.h"
#include "framework/Dialog.h"
#include "services/DesktopTools.h"
#include "services/SettingIO.h"
#include "shell/core/HotkeyTable.h"
#include "shell/core/ModeTable.h"
#include "shell/IconColours.h"
#include "shell/TrayIconHandler.h"

class CTrayWindow : public CTrayIconHandler {
public:
    // Clears the flags, reads the changer and icon-transparency flags and
    // learns the desktop icon view's colours as they are now. The changer's
    // daily times and the calendar's monthly refresh go by clock.
    explicit CTrayWindow(LocalClock clock = {});
    ~CTrayWindow() override;

    // Makes the window, adds the icon and starts keeping the icon colours.
    bool Create();

    // No mode is running.
    bool IsIdle() const { return modes_.IsIdle(); }
    // The menu is open or a command started from the tray still runs.
    bool IsBusy() const { return busy_; }
    bool IsModeRunning(Mode mode) const { return modes_.IsSet(mode); }
    bool IsChangerRunning() const { return changerRunning_; }
    bool IsIconTransparencyOn() const { return iconColours_.IsEnabled(); }
    // The icon shown while no mode runs: 186 while the changer runs, else 138.
    int RestingIcon() const;

    // Shows the running mode's window (the main window) in front; nothing while idle.
    void BringModeToFront() const;

protected:
    // The window of a mode command, handing the main-window role back to
    // handBack as it goes; null for a mode whose window the program does not have yet.
    virtual std::unique_ptr<CDialog> MakeModeWindow(const ModeCommand& entry, CWnd* handBack);
    // Shows the tray menu at the point; a chosen command arrives as WM_COMMAND.
    virtual void ShowMenu(HMENU menu, POINT at);
    // Opens a file with the program the shell has for it; false when the shell could not.
    virtual bool OpenDocument(const char* path);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void OnTrayLButtonDown() override;
    void OnTrayRButtonUp() override;
    void OnTrayLButtonDblClk() override;
    void OnChangerTime() override;

private:
    // Runs a mode of the mode table as its common steps say; true when its
    // window ran, with the window's result.
    bool RunMode(const ModeCommand& entry, INT_PTR* result = nullptr);
    bool RunModeCommand(int command, INT_PTR* result = nullptr);
    // Builds and runs the mode's window; true when a window ran, with its result.
    bool RunModeWindow(const ModeCommand& entry, INT_PTR& result);
    // What a mode changes around its window: the icon colour timer stops for
    // the colour dialog, the hotkeys are let go while the settings sheet is open.
    void BeforeModeWindow(Mode mode);
    void AfterModeWindow(const ModeCommand& entry, bool ranNormally);
    // The changer commands: a change, the list rebuilt, the settings, on and off.
    void RunChangerChange(int command);
    void RebuildChangerList();
    void RunChangerSettings();
    void ToggleChanger();
    void SwitchChanger(bool running);
    void StartChangeIfAsked();
    bool ChangerListExists() const;
    void RegisterStoredHotkeys();
    void ShowTrayMenu();
    void EnableMenuItems(HMENU menu) const;
    void RunDoubleClickAction();
    void EraseWallpaper();
    void OpenHelp();
    void SetRestingIcon();
    void StartIconColourTimer();

    CDesktopTools tools_;
    CIconColours iconColours_;
    CCalendarRefresh calendarRefresh_;
    ModeFlags modes_;
    HotkeyTable hotkeys_{};
    bool busy_ = false;
    bool changerRunning_ = false;
};
