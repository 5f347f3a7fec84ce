/*
 * Turns each call into list-view messages for the control in m_hWnd, mostly by filling an item or
 * column structure and sending its address. Results come straight from the control, so nothing is
 * cached here. Two methods do more: GetItemText retries with larger buffers, and FitColumnsToTexts
 * reads every cell of the chosen columns through it to measure them.
 */
#include "framework/ListView.h"

#include <algorithm>
#include <vector>

#include "framework/Handles.h"

namespace {

// Where GetItemText starts; it doubles the buffer until the text fits.
constexpr size_t kFirstTextBuffer = 256;

}  // namespace

DWORD CListCtrl::SetExtendedStyle(DWORD styles) const {
    // The zero mask makes the message apply to all extended styles, so those missing from styles
    // are switched off.
    return static_cast<DWORD>(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, styles));
}

int CListCtrl::InsertColumn(int index, const char* heading, int format, int width) const {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = width;
    column.pszText = const_cast<char*>(heading);
    column.iSubItem = index;
    return static_cast<int>(Send(LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
}

bool CListCtrl::SetColumnWidth(int column, int width) const {
    return Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)) != FALSE;
}

int CListCtrl::InsertItem(int index, const char* text, int image, LPARAM data) const {
    LVITEMA item{};
    // The image is passed only when there is one; with LVIF_IMAGE set, -1 would be read as
    // I_IMAGECALLBACK, a request to ask the parent for it.
    item.mask = LVIF_TEXT | LVIF_PARAM | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = index;
    item.pszText = const_cast<char*>(text);
    item.iImage = image;
    item.lParam = data;
    return static_cast<int>(Send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

bool CListCtrl::SetItemText(int item, int column, const char* text) const {
    // No mask or item index is set: this message always sets the text and takes the item from
    // wParam.
    LVITEMA cell{};
    cell.iSubItem = column;
    cell.pszText = const_cast<char*>(text);
    return Send(LVM_SETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell)) != FALSE;
}

// With the first buffer of 256 a length up to 253 is returned at once; 254 or 255 may mean a cut
// text, so the cell is read again with 512.
std::string CListCtrl::GetItemText(int item, int column) const {
    for (size_t size = kFirstTextBuffer;; size *= 2) {
        std::vector<char> buffer(size, '\0');
        LVITEMA cell{};
        cell.iSubItem = column;
        cell.pszText = buffer.data();
        cell.cchTextMax = static_cast<int>(size);
        const size_t length =
            static_cast<size_t>(Send(LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell)));
        // A cut text fills the buffer but for the terminator, or for one more
        // byte when a double-byte character did not fit: try a bigger one.
        if (length + 2 < size) return std::string(buffer.data(), length);
    }
}

LPARAM CListCtrl::GetItemData(int item) const {
    LVITEMA entry{};
    entry.mask = LVIF_PARAM;
    entry.iItem = item;
    // A failed read also gives 0, so callers can't tell it from an item whose data is 0.
    return Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&entry)) ? entry.lParam : 0;
}

int CListCtrl::GetItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }

bool CListCtrl::DeleteItem(int item) const { return Send(LVM_DELETEITEM, static_cast<WPARAM>(item)) != FALSE; }

bool CListCtrl::DeleteAllItems() const { return Send(LVM_DELETEALLITEMS) != FALSE; }

int CListCtrl::GetNextItem(int start, UINT flags) const {
    return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
}

// Only the bits in mask change. Item -1 applies the change to all items.
bool CListCtrl::SetItemState(int item, UINT state, UINT mask) const {
    LVITEMA entry{};
    entry.state = state;
    entry.stateMask = mask;
    return Send(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&entry)) != FALSE;
}

bool CListCtrl::SelectItem(int item) const {
    constexpr UINT selectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;
    return SetItemState(item, selectedAndFocused, selectedAndFocused) && EnsureVisible(item);
}

bool CListCtrl::EnsureVisible(int item, bool partialOk) const {
    return Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOk ? TRUE : FALSE) != FALSE;
}

HIMAGELIST CListCtrl::SetImageList(HIMAGELIST list, int kind) const {
    return reinterpret_cast<HIMAGELIST>(
        Send(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list)));
}

// The range includes last, and headings is indexed by the column number, not from first, so it
// must reach up to last. Without a device context the widths stay as they are.
void CListCtrl::FitColumnsToTexts(int first, int last, const char* const* headings, int padding) const {
    const fw::WindowDc dc(m_hWnd);
    if (!dc) return;
    const auto font = reinterpret_cast<HGDIOBJ>(Send(WM_GETFONT));
    // Null from WM_GETFONT means the control uses the system font; the default GUI font is
    // measured instead. Declared after dc, this is destroyed first, so the old font is back before
    // the context is released.
    const fw::SelectedObject selected(dc.Get(), font ? font : GetStockObject(DEFAULT_GUI_FONT));
    auto widthOf = [&](const std::string& text) {
        SIZE size{};
        GetTextExtentPoint32A(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx) + padding;
    };
    const int rows = GetItemCount();
    for (int column = first; column <= last; ++column) {
        // Padding is already in each width compared. With a heading of 40, texts of 55 and 30 and
        // padding 12, the widths are 52, 67 and 42, and the column gets 67. Without rows the
        // heading alone decides.
        int width = widthOf(headings[column]);
        for (int row = 0; row < rows; ++row) width = std::max(width, widthOf(GetItemText(row, column)));
        SetColumnWidth(column, width);
    }
}
