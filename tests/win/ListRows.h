// The texts a report list view shows, row by row, for the tests of its dialogs.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ListView.h"

// Each row's texts of the columns firstColumn to lastColumn.
inline std::vector<std::vector<std::string>> ListRowTexts(HWND listView, int firstColumn, int lastColumn) {
    const CListCtrl list(listView);
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::vector<std::string> texts;
        for (int column = firstColumn; column <= lastColumn; ++column) texts.push_back(list.GetItemText(row, column));
        rows.push_back(texts);
    }
    return rows;
}

// The first column's texts.
inline std::vector<std::string> ItemNames(HWND listView) {
    std::vector<std::string> names;
    for (const auto& row : ListRowTexts(listView, 0, 0)) names.push_back(row[0]);
    return names;
}

// The first item whose first column reads name, or -1.
inline int ItemNamed(HWND listView, const std::string& name) {
    const std::vector<std::string> names = ItemNames(listView);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// Selects the item and double-clicks its icon, as the mouse would.
inline void DoubleClickItem(HWND listView, int item) {
    ListView_SetItemState(listView, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    RECT rect{};
    ListView_GetItemRect(listView, item, &rect, LVIR_ICON);
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageA(listView, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(listView, WM_LBUTTONUP, 0, at);
    SendMessageA(listView, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(listView, WM_LBUTTONUP, 0, at);
}

// A click on the heading of a column, at the middle of its visible part: the
// last heading may reach past the list's right edge.
inline void ClickHeading(HWND listView, int column) {
    HWND header = ListView_GetHeader(listView);
    RECT rect{}, client{};
    Header_GetItemRect(header, column, &rect);
    GetClientRect(header, &client);
    const LPARAM at = MAKELPARAM((rect.left + std::min(rect.right, client.right)) / 2, (rect.top + rect.bottom) / 2);
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(header, WM_LBUTTONUP, 0, at);
}
