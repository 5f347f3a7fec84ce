// Checks of a dialog's layout as the system draws it: every control inside
// the client area and every caption within its control in the control's own
// font. Wine's font metrics differ from Windows', and a text that does not
// fit is cut without a warning.
#pragma once

#include <windows.h>

#include <string>

#include "framework/Handles.h"
#include "tests/win/DialogDriver.h"

namespace dialog_layout {

inline std::string ClassOf(HWND window) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The width a control keeps for its caption: check boxes and radio buttons
// lose their box and its gap, push buttons and group boxes their edges.
inline int CaptionRoom(HWND control, int width) {
    if (ClassOf(control) != "Button") return width;
    switch (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return width - GetSystemMetrics(SM_CXMENUCHECK) - 4;
    case BS_GROUPBOX:
        return width - 16;
    default:
        return width - 8;
    }
}

// Whether the caption fits inside the control: a one-line caption within the
// room it has, a caption of several lines, wrapped to that room, within its height.
inline bool CaptionFits(HWND control, const RECT& place) {
    const std::string caption = WindowText(control);
    if (caption.empty()) return true;
    const fw::WindowDc dc(control);
    const fw::SelectedObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    const int room = CaptionRoom(control, place.right - place.left);
    RECT needed{0, 0, room, 0};
    if (caption.find('\n') == std::string::npos) {
        DrawTextA(dc.Get(), caption.c_str(), -1, &needed, DT_CALCRECT | DT_SINGLELINE);
        return needed.right <= room;
    }
    DrawTextA(dc.Get(), caption.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK);
    return needed.right <= room && needed.bottom <= place.bottom - place.top;
}

// The controls that lie outside the client area or cut their caption, one a
// line with their number and caption; empty when all fit.
inline std::string MisfitControls(HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    std::string misfits;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT place{};
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        const bool inside =
            place.left >= 0 && place.top >= 0 && place.right <= client.right && place.bottom <= client.bottom;
        if (!inside || !CaptionFits(child, place))
            misfits += std::to_string(GetDlgCtrlID(child)) + " " + WindowText(child) + "\n";
    }
    return misfits;
}

}  // namespace dialog_layout
