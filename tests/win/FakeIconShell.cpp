/*
 * Imitates the desktop's window tree: a program manager window that is not shown, a view inside it
 * and a list view holding the icon captions' colours. Subclass procedures on the manager and the
 * list share the object's counters: a system colour change makes the shell restore its own
 * colours, and colours set on the list by others are counted.
 */
#include "tests/win/FakeIconShell.h"

#include <commctrl.h>

#include "services/ShellProbes.h"

namespace {

// Registers (once) a class of the name with the default behaviour.
const char* PlainClass(const char* name) {
    WNDCLASSA wc{};
    // Classes stay registered for the whole process, so a second shell finds them and skips a
    // registration that would fail.
    if (!GetClassInfoA(GetModuleHandleA(nullptr), name, &wc)) {
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = name;
        RegisterClassA(&wc);
    }
    return name;
}

HWND MakeChild(const char* className, HWND parent) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

FakeIconShell::FakeIconShell(COLORREF ownText, bool transparentBack)
    : ownText_(ownText), transparentBack_(transparentBack) {
    manager_ = CreateWindowExA(0, PlainClass(kProgramManagerClass), kProgramManagerTitle, WS_POPUP, 0, 0, 200, 100,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    view_ = MakeChild(PlainClass(kDesktopViewClass), manager_);
    list_ = MakeChild(WC_LISTVIEWA, view_);
    // Done before the list is subclassed, so the starting colours do not count as changes.
    GiveOwnColours();
    SetWindowSubclass(manager_, ManagerProc, 1, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(list_, ListProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

FakeIconShell::~FakeIconShell() {
    // Procedure and id must match those given when subclassing. Removed first, so the messages of
    // destruction no longer reach this object; destroying the manager takes the view and list with
    // it.
    RemoveWindowSubclass(list_, ListProc, 1);
    RemoveWindowSubclass(manager_, ManagerProc, 1);
    DestroyWindow(manager_);
}

iconcolours::CaptionColours FakeIconShell::Colours() const {
    // Read from the control itself, so this shows whatever was set last, by the shell or by
    // others.
    return {static_cast<iconcolours::Colour>(ListView_GetTextColor(list_)),
            static_cast<iconcolours::Colour>(ListView_GetTextBkColor(list_))};
}

iconcolours::CaptionColours FakeIconShell::OwnColours() const {
    // CLR_NONE means no background behind the text. Otherwise the system colour is read at each
    // call, so it follows a change of the desktop colour.
    return {ownText_, transparentBack_ ? CLR_NONE : GetSysColor(COLOR_BACKGROUND)};
}

void FakeIconShell::GiveOwnColours() const {
    const iconcolours::CaptionColours own = OwnColours();
    ListView_SetTextColor(list_, own.text);
    ListView_SetTextBkColor(list_, own.back);
}

LRESULT CALLBACK FakeIconShell::ManagerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self) {
    if (message == WM_SYSCOLORCHANGE) {
        // Not counted: these are the shell's own changes.
        auto* shell = reinterpret_cast<FakeIconShell*>(self);
        ++shell->systemColourChanges_;
        // Restoring sends two set messages through ListProc, so a count of 3 would become 5; it is
        // put back to 3 afterwards.
        const int counted = shell->colourSets_;
        shell->GiveOwnColours();
        shell->colourSets_ = counted;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK FakeIconShell::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR self) {
    // Text and background count separately: setting both adds two.
    if (message == LVM_SETTEXTCOLOR || message == LVM_SETTEXTBKCOLOR)
        ++reinterpret_cast<FakeIconShell*>(self)->colourSets_;
    return DefSubclassProc(window, message, wParam, lParam);
}

void DesktopColourGuard::Set(COLORREF colour) {
    const int element = COLOR_BACKGROUND;
    // The system tells top-level windows of the change with WM_SYSCOLORCHANGE, which is what
    // ManagerProc reacts to.
    SetSysColors(1, &element, &colour);
}
