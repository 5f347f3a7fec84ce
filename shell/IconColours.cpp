/*
 * Recolours the captions of the desktop icons by sending list-view messages to the shell's window,
 * and has the shell put its own colours back when the flag is off. LearnBaseColours has to run
 * first: ApplyIconColours compares with, and falls back on, the colours and desktop colour it
 * leaves in base_, shellAsRead_ and lastDesktop_. Applying reads the window afresh and sends only
 * what differs, so it can be repeated often without needless repainting.
 */
#include "shell/IconColours.h"

#include <commctrl.h>

#include "services/ShellProbes.h"

using iconcolours::CaptionColours;
using iconcolours::Colour;

namespace {

constexpr char kListViewClass[] = "SysListView32";

}  // namespace

HWND FindIconListView() {
    HWND view = FindDesktopView();
    // A view equal to the desktop window counts as no shell, so the root window's children are not
    // searched.
    if (view == GetDesktopWindow()) return nullptr;
    return FindChildByClass(view, kListViewClass);
}

CaptionColours ReadCaptionColours(HWND listView) {
    if (!listView) return {};
    return {static_cast<Colour>(SendMessageA(listView, LVM_GETTEXTCOLOR, 0, 0)),
            static_cast<Colour>(SendMessageA(listView, LVM_GETTEXTBKCOLOR, 0, 0))};
}

void SendCaptionColours(HWND listView, const CaptionColours& colours) {
    if (!listView) return;
    SendMessageA(listView, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(colours.text));
    SendMessageA(listView, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(colours.back));
    InvalidateRect(listView, nullptr, TRUE);
}

Colour DesktopColour() { return GetSysColor(COLOR_BACKGROUND); }

void ResetShellColours(Colour desktop) {
    const int element = COLOR_BACKGROUND;
    const COLORREF value = desktop;
    SetSysColors(1, &element, &value);
}

void CIconColours::ReadStoredFlag() {
    enabled_ = settings_.Read(settings::kIconColoursOn) == 1;
}

void CIconColours::LearnBaseColours() {
    lastDesktop_ = DesktopColour();
    LearnShell(FindIconListView(), lastDesktop_);
    lastApplied_ = base_;
}

void CIconColours::LearnShell(HWND listView, Colour desktop) {
    // With no list view this reads {0, 0}, and the base colours are then derived from that.
    shellAsRead_ = ReadCaptionColours(listView);
    base_ = iconcolours::LearnedShellColours(shellAsRead_, desktop);
}

void CIconColours::ApplyIconColours() {
    HWND listView = FindIconListView();
    if (!listView) return;
    const Colour desktop = DesktopColour();
    if (!enabled_) {
        ReturnShellColours(listView, desktop);
        return;
    }
    // A new desktop colour makes the learned colours stale. The reset has to come before
    // LearnShell, which would otherwise read back the colours sent by Correct and take them for
    // the shell's own.
    if (desktop != lastDesktop_) {
        lastDesktop_ = desktop;
        ResetShellColours(desktop);
        LearnShell(listView, desktop);
    }
    Correct(listView, iconcolours::WantedColours(ReadChoice(), base_, desktop));
}

// Off: when the list view no longer shows what the shell gave it, the shell is
// asked for its own colours again. Compared as read, so that a transparent
// shell background is not taken for a change on every tick.
void CIconColours::ReturnShellColours(HWND listView, Colour desktop) {
    if (ReadCaptionColours(listView) == shellAsRead_) return;
    ResetShellColours(desktop);
    // This also renews shellAsRead_, so the next call finds a match and returns without another
    // system-wide colour change.
    LearnShell(listView, desktop);
}

iconcolours::IconColourChoice CIconColours::ReadChoice() const {
    return {settings_.Read(settings::kIconTextMode),
            settings_.Read(settings::kIconBackMode),
            static_cast<Colour>(settings_.Read(settings::kIconTextColour, static_cast<int>(base_.text))),
            static_cast<Colour>(settings_.Read(settings::kIconBackColour, static_cast<int>(base_.back)))};
}

void CIconColours::Correct(HWND listView, const CaptionColours& wanted) {
    const iconcolours::ColourUpdate update = iconcolours::PlanUpdate(ReadCaptionColours(listView), wanted);
    if (!update.Any()) return;
    if (update.sendText) SendMessageA(listView, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(wanted.text));
    if (update.sendBack) SendMessageA(listView, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(wanted.back));
    // Reached only when something was sent. The colour messages do not redraw the captions by
    // themselves, hence the repaint that follows.
    lastApplied_ = wanted;
    InvalidateRect(listView, nullptr, TRUE);
}

bool CIconColours::ToggleStoredFlag() {
    enabled_ = !enabled_;
    const bool stored = settings_.Write(settings::kIconColoursOn, enabled_ ? 1 : 0);
    ApplyIconColours();
    return stored;
}

void CIconColours::EnableForThisRun() {
    enabled_ = true;
    ApplyIconColours();
}

void CIconColours::RestoreShellColours() {
    // With the flag down, ApplyIconColours takes the ReturnShellColours path, which does nothing
    // if the captions already look as the shell left them.
    enabled_ = false;
    ApplyIconColours();
}
