// The texts a report list view shows, row by row, for the tests of its dialogs.
#pragma once

#include <windows.h>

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
