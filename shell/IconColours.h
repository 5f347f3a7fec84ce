// The desktop icon captions' colours: the icon list view of the shell, and
// CIconColours, the colour state the tray window keeps applied.
#pragma once

#include <windows.h>

#include "services/SettingIO.h"
#include "shell/core/IconColourRules.h"

// The shell's icon list view: "SysListView32" in the desktop view of
// "Program Manager"; null when there is no such shell.
HWND FindIconListView();
// The list view's text and text background colours ({0, 0} for no window).
iconcolours::CaptionColours ReadCaptionColours(HWND listView);
// Sends both colours and has the whole list view repainted.
void SendCaptionColours(HWND listView, const iconcolours::CaptionColours& colours);
// The desktop background colour (COLOR_BACKGROUND).
iconcolours::Colour DesktopColour();
// Sets COLOR_BACKGROUND to its value: the shell then gives the list view its own colours back.
void ResetShellColours(iconcolours::Colour desktop);

class CIconColours {
public:
    // The icon-transparency flag: 1 applies the chosen colours.
    bool IsEnabled() const { return enabled_; }
    // Sets the flag in memory only.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // The flag as stored in "DISettingFlag".
    void ReadStoredFlag();

    // At start: the shell's colours become the base colours and the last applied ones.
    void LearnBaseColours();
    // Brings the list view in line with the flag and the stored choice.
    void ApplyIconColours();
    // Tray command "icon transparency": flips the flag, stores it and applies;
    // false when the flag could not be stored (it is flipped and applied all the same).
    bool ToggleStoredFlag();
    // After OK in the colour dialog: on for this run (not stored), applied.
    void EnableForThisRun();
    // As the process ends: the shell gets its own colours back; the stored flag stays.
    void RestoreShellColours();

    const iconcolours::CaptionColours& BaseColours() const { return base_; }
    const iconcolours::CaptionColours& LastApplied() const { return lastApplied_; }
    iconcolours::Colour LastDesktopColour() const { return lastDesktop_; }

private:
    void LearnShell(HWND listView, iconcolours::Colour desktop);
    void ReturnShellColours(HWND listView, iconcolours::Colour desktop);
    iconcolours::IconColourChoice ReadChoice() const;
    void Correct(HWND listView, const iconcolours::CaptionColours& wanted);

    CSettingIO settings_;
    bool enabled_ = false;
    iconcolours::CaptionColours base_{};
    // The list view's colours as the shell last gave them, to see whether they are still its own.
    iconcolours::CaptionColours shellAsRead_{};
    iconcolours::Colour lastDesktop_ = 0;
    iconcolours::CaptionColours lastApplied_{};
};
