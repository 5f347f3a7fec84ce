/*
 * Builds and paints the rows of the holiday list. Attach stores the control, font and table and
 * must come before the other calls. Rebuild then turns the used slots into rows, sorts them and
 * sizes the columns. A row's item data holds its slot, which ties the row to the table after
 * sorting has changed its index. AddRow copies the cell texts into the control, and both
 * SizeColumns and Draw read them back from there, so a changed table shows after a Rebuild.
 */
#include "calendar/HolidayList.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "framework/CommonControls.h"
#include "framework/Handles.h"
#include "framework/WaitCursor.h"
#include "resources/resource.h"

using holidayrows::ColumnRecord;

namespace {

constexpr int kImageWidth = 10;
constexpr int kImageHeight = 16;
// Pixels between a cell's edges and its text.
constexpr int kCellPadding = 3;

// What the comparison callback needs besides the two rows' slots.
struct SortContext {
    const HolidayTable* table;
    int column;
    bool descending;
};

// LVM_SORTITEMS hands over the two rows' item data, not their indexes, which is why AddRow must
// store the slot there.
int CALLBACK CompareRows(LPARAM slotA, LPARAM slotB, LPARAM context) {
    const auto* sort = reinterpret_cast<const SortContext*>(context);
    return holidayrows::CompareSlots(*sort->table, static_cast<int>(slotA), static_cast<int>(slotB), sort->column,
                                     sort->descending);
}

UINT AlignmentOf(int format) {
    switch (format) {
    case holidayrows::kFormatRight: return DT_RIGHT;
    case holidayrows::kFormatCentre: return DT_CENTER;
    default: return DT_LEFT;
    }
}

// The list-view column format of a column table's format.
int ColumnFormatOf(int format) {
    switch (format) {
    case holidayrows::kFormatRight: return LVCFMT_RIGHT;
    case holidayrows::kFormatCentre: return LVCFMT_CENTER;
    default: return LVCFMT_LEFT;
    }
}

}  // namespace

bool CHolidayList::Attach(HWND list, HFONT font, const HolidayTable& table) {
    list_ = CListCtrl(list);
    font_ = font;
    table_ = &table;
    if (!list) return false;
    ::SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    AddColumns();
    if (!images_.Create(kImageWidth, kImageHeight, ILC_COLOR32 | ILC_MASK, 1, 1)) return false;
    if (images_.AddIcon(IDI_HOLIDAY_ROW) < 0) return false;
    // The control shares the list (LVS_SHAREIMAGELISTS): it sets the rows' least height.
    list_.SetImageList(images_.GetSafeHandle(), LVSIL_SMALL);
    return true;
}

void CHolidayList::AddColumns() {
    const ColumnRecord* table = holidayrows::kHolidayColumns;
    const size_t count = holidayrows::ColumnCount(table, std::size(holidayrows::kHolidayColumns));
    columns_.assign(table, table + count);
    for (size_t i = 0; i < columns_.size(); ++i)
        list_.InsertColumn(static_cast<int>(i), columns_[i].heading, ColumnFormatOf(columns_[i].format),
                           columns_[i].width);
}

void CHolidayList::AddRow(int slot) const {
    const std::vector<std::string> texts = holidayrows::RowColumns((*table_)[slot]);
    // The first text goes in with the item, along with image 0 and the slot. The control decides
    // the final position, so the returned index is the one used for the other columns.
    const int row = list_.InsertItem(list_.GetItemCount(), texts[0].c_str(), 0, slot);
    if (row < 0) return;
    for (size_t column = 1; column < texts.size() && column < columns_.size(); ++column)
        list_.SetItemText(row, static_cast<int>(column), texts[column].c_str());
}

void CHolidayList::Rebuild(bool keepScroll) {
    const CWaitCursor wait;
    // The top row is read before the rows are deleted. If it was 5 and the rebuilt list of
    // 16-pixel rows starts at 0, the scroll below is (5 - 0) * 16 = 80 pixels; without keepScroll
    // the target is row 0.
    const int firstVisible = keepScroll ? TopRow() : 0;
    ::SendMessageA(list_.m_hWnd, WM_SETREDRAW, FALSE, 0);
    list_.DeleteAllItems();
    for (int slot : holidayrows::UsedSlots(*table_)) AddRow(slot);
    Sort(holidayrows::kDateColumn, false);
    ::SendMessageA(list_.m_hWnd, WM_SETREDRAW, TRUE, 0);
    SizeColumns();  // once the scroll bars fit the rows: the client width is final
    // Removing the rows need not scroll back to the top: scroll by the difference.
    ::SendMessageA(list_.m_hWnd, LVM_SCROLL, 0, (firstVisible - TopRow()) * RowHeight());
    InvalidateRect(list_.m_hWnd, nullptr, TRUE);
}

void CHolidayList::OnColumnClick(int column) {
    if (column == holidayrows::kIconColumn) {
        SizeColumns();
        return;
    }
    // After a Rebuild the date column is sorted ascending, so a click on its heading turns it
    // descending and the next click turns it back; a different column starts ascending.
    Sort(column, column == sortColumn_ && !sortDescending_);
}

void CHolidayList::Sort(int column, bool descending) {
    sortColumn_ = column;
    sortDescending_ = descending;
    // The context can live on the stack because SendMessage returns after the sort is done.
    SortContext context{table_, column, descending};
    ::SendMessageA(list_.m_hWnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&context),
                   reinterpret_cast<LPARAM>(&CompareRows));
}

int CHolidayList::TextWidth(const char* text) const {
    return static_cast<int>(::SendMessageA(list_.m_hWnd, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text)));
}

// Measures the headings and the cell texts and passes the widest of each column to ColumnWidths
// with the client width. The cells of column 0 are not measured: the loop starts at 1, and that
// column's width from the column table is passed on as well.
void CHolidayList::SizeColumns() {
    std::vector<int> widest;
    for (const ColumnRecord& column : columns_) widest.push_back(TextWidth(column.heading));
    const int rows = list_.GetItemCount();
    for (int row = 0; row < rows; ++row)
        for (size_t column = 1; column < columns_.size(); ++column) {
            const std::string text = list_.GetItemText(row, static_cast<int>(column));
            widest[column] = std::max(widest[column], TextWidth(text.c_str()));
        }
    RECT client{};
    ::GetClientRect(list_.m_hWnd, &client);
    const std::vector<int> widths =
        holidayrows::ColumnWidths(widest, columns_.empty() ? 0 : columns_[0].width, client.right);
    for (size_t column = 0; column < widths.size(); ++column)
        list_.SetColumnWidth(static_cast<int>(column), widths[column]);
}

int CHolidayList::SelectedRow() const { return list_.GetNextItem(-1, LVNI_SELECTED); }

int CHolidayList::SelectedSlot() const {
    const int row = SelectedRow();
    return row < 0 ? -1 : static_cast<int>(list_.GetItemData(row));
}

// Searches by item data, so it finds the row wherever sorting put it. The start of -1 includes the
// first row, and -1 comes back when the slot has no row.
int CHolidayList::RowOfSlot(int slot) const {
    LVFINDINFOA find{};
    find.flags = LVFI_PARAM;
    find.lParam = slot;
    return static_cast<int>(::SendMessageA(list_.m_hWnd, LVM_FINDITEMA, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(&find)));
}

void CHolidayList::SelectRow(int row) const {
    if (row >= 0) list_.SelectItem(row);
}

void CHolidayList::RemoveRow(int row) const { list_.DeleteItem(row); }

int CHolidayList::TopRow() const { return static_cast<int>(::SendMessageA(list_.m_hWnd, LVM_GETTOPINDEX, 0, 0)); }

int CHolidayList::RowHeight() const {
    RECT row{};
    // LVM_GETITEMRECT reads left as the part of the row to measure before it overwrites the
    // rectangle. With no rows the height is 0, which makes Rebuild's scroll distance 0 too.
    row.left = LVIR_BOUNDS;
    if (list_.GetItemCount() == 0 ||
        !::SendMessageA(list_.m_hWnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)))
        return 0;
    return row.bottom - row.top;
}

void CHolidayList::Draw(const DRAWITEMSTRUCT& draw) const {
    // Disabled wins over selected, so a disabled list shows no highlight.
    const bool disabled = !IsWindowEnabled(draw.hwndItem) || (draw.itemState & ODS_DISABLED);
    const bool selected = !disabled && (draw.itemState & ODS_SELECTED);
    const COLORREF text = GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    const COLORREF back = GetSysColor(disabled ? COLOR_MENU : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    HDC dc = draw.hDC;
    const fw::Brush rowBrush(CreateSolidBrush(back));
    FillRect(dc, &draw.rcItem, rowBrush.Get());
    const fw::SelectedObject selectedFont(dc, font_);
    SetBkMode(dc, TRANSPARENT);

    RECT cell = draw.rcItem;
    const int row = static_cast<int>(draw.itemID);
    for (size_t column = 0; column < columns_.size(); ++column) {
        // Widths come from the control, not from columns_, since SizeColumns and dragged headings
        // change them there.
        cell.right = cell.left + static_cast<int>(::SendMessageA(draw.hwndItem, LVM_GETCOLUMNWIDTH, column, 0));
        // Set again for each column, since a coloured cell before it may have changed the text
        // colour.
        SetTextColor(dc, text);
        if (column == holidayrows::kIconColumn) {
            // Centres the image: in a row 20 pixels high it starts (20 - 16) / 2 = 2 pixels down.
            const int top = cell.top + (cell.bottom - cell.top - kImageHeight) / 2;
            fw::DrawFromImageList(images_.GetSafeHandle(), 0, dc, cell.left + 2, top, ILD_TRANSPARENT);
            RECT rest = cell;
            rest.left += 2 + kImageWidth;
            DrawTextA(dc, list_.GetItemText(row, 0).c_str(), -1, &rest,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        } else {
            // A column's own colours are dropped in a selected or disabled row, so that state
            // shows across the columns.
            const bool ownColours = !disabled && !selected && columns_[column].colourMark == holidayrows::kColourColumn;
            if (ownColours) {
                const fw::Brush cellBrush(CreateSolidBrush(columns_[column].backColour));
                FillRect(dc, &cell, cellBrush.Get());
                SetTextColor(dc, columns_[column].textColour);
            }
            RECT inner = cell;
            InflateRect(&inner, -kCellPadding, 0);
            DrawTextA(dc, list_.GetItemText(row, static_cast<int>(column)).c_str(), -1, &inner,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                          AlignmentOf(columns_[column].format));
        }
        cell.left = cell.right;
    }
}
