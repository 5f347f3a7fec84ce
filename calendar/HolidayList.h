// CHolidayList: the holiday dialog's owner-drawn report list. It takes its
// columns from a column table, shows one row per used slot of a holiday table
// (each row's data is its slot), draws the rows itself and sorts them by the
// column whose heading is clicked.
#pragma once

#include <windows.h>

#include <vector>

#include "calendar/core/CalendarModel.h"
#include "calendar/core/HolidayRows.h"
#include "framework/ImageList.h"
#include "framework/ListView.h"

class CHolidayList {
public:
    // Takes over the dialog's list control (created with LVS_OWNERDRAWFIXED):
    // its font, the columns of the holiday table and the row image. The table
    // is the one shown; it must outlive the list.
    bool Attach(HWND list, HFONT font, const HolidayTable& table);

    // Shows the table's used slots again, sized and sorted by the date column;
    // with keepScroll the row first visible before stays first visible,
    // otherwise the first row is.
    void Rebuild(bool keepScroll);
    // A heading was clicked: the first re-sizes the columns, another sorts by
    // itself, ascending and descending in turn.
    void OnColumnClick(int column);
    void SizeColumns();
    void Sort(int column, bool descending);

    int SelectedRow() const;
    // The slot of the selected row, or -1.
    int SelectedSlot() const;
    int RowOfSlot(int slot) const;
    void SelectRow(int row) const;
    void RemoveRow(int row) const;
    int RowCount() const { return list_.GetItemCount(); }
    HWND Handle() const { return list_.m_hWnd; }

    // The dialog's WM_DRAWITEM for this control. The rows are as high as the
    // row image or the font, whichever is higher.
    void Draw(const DRAWITEMSTRUCT& draw) const;

private:
    void AddColumns();
    void AddRow(int slot) const;
    int TextWidth(const char* text) const;
    int TopRow() const;
    int RowHeight() const;

    CListCtrl list_;
    HFONT font_ = nullptr;
    const HolidayTable* table_ = nullptr;
    std::vector<holidayrows::ColumnRecord> columns_;
    CImageList images_;
    int sortColumn_ = holidayrows::kDateColumn;
    bool sortDescending_ = false;
};
