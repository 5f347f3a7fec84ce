// A stand-in for the shell's desktop: "Program Manager" holding the desktop
// view with its icon list view. Like the shell, it gives the list view its own
// colours back whenever the system colours change.
#pragma once

#include <windows.h>

#include <ostream>

#include "shell/core/IconColourRules.h"

class FakeIconShell {
public:
    // ownText: the shell's text colour; transparentBack: its own caption
    // background is transparent, else the desktop colour.
    FakeIconShell(COLORREF ownText, bool transparentBack);
    ~FakeIconShell();
    FakeIconShell(const FakeIconShell&) = delete;
    FakeIconShell& operator=(const FakeIconShell&) = delete;

    HWND ListView() const { return list_; }
    // What the list view holds now.
    iconcolours::CaptionColours Colours() const;
    // What the shell would give the list view now.
    iconcolours::CaptionColours OwnColours() const;
    // Gives the list view the shell's own colours, as the shell does now and then.
    void GiveOwnColours() const;

    // LVM_SETTEXTCOLOR and LVM_SETTEXTBKCOLOR messages received since the last reset.
    int ColourSets() const { return colourSets_; }
    void ResetColourSets() { colourSets_ = 0; }
    // System colour changes the shell has seen.
    int SystemColourChanges() const { return systemColourChanges_; }

private:
    static LRESULT CALLBACK ManagerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self);
    static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR self);

    COLORREF ownText_;
    bool transparentBack_;
    HWND manager_ = nullptr;
    HWND view_ = nullptr;
    HWND list_ = nullptr;
    int colourSets_ = 0;
    int systemColourChanges_ = 0;
};

// Puts the desktop colour back as it was when the guard was made.
class DesktopColourGuard {
public:
    DesktopColourGuard() : saved_(GetSysColor(COLOR_BACKGROUND)) {}
    ~DesktopColourGuard() { Set(saved_); }
    DesktopColourGuard(const DesktopColourGuard&) = delete;
    DesktopColourGuard& operator=(const DesktopColourGuard&) = delete;

    // Changes the desktop colour (the shell answers as it does to the user's change).
    static void Set(COLORREF colour);

private:
    COLORREF saved_;
};

// The colours the icon colour tests give the shell, the desktop and the user's choice.
constexpr COLORREF kShellText = RGB(255, 255, 255);
constexpr COLORREF kDesktop = RGB(0, 64, 128);
constexpr COLORREF kChosenText = RGB(255, 255, 0);
constexpr COLORREF kChosenBack = RGB(128, 0, 64);

namespace iconcolours {
// Failure messages show both colours in hexadecimal.
inline std::ostream& operator<<(std::ostream& out, const CaptionColours& c) {
    return out << std::hex << "{text " << c.text << ", back " << c.back << "}" << std::dec;
}
}  // namespace iconcolours
