// CListCtrl: a thin handle over a list-view control; each method is one
// message. It owns nothing and may be copied freely.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

class CListCtrl {
public:
    explicit CListCtrl(HWND list = nullptr) : m_hWnd(list) {}

    HWND m_hWnd;

    // LVS_EX_ styles (full-row select, grid lines, header drag and drop); the previous ones.
    DWORD SetExtendedStyle(DWORD styles) const;

    // A report column at index; its index, or -1.
    int InsertColumn(int index, const char* heading, int format = LVCFMT_LEFT, int width = 100) const;
    // width in pixels, or LVSCW_AUTOSIZE / LVSCW_AUTOSIZE_USEHEADER.
    bool SetColumnWidth(int column, int width) const;

    // Columns first to last, each as wide as the wider of its heading
    // (headings[column]) and its longest text, plus padding. All are measured
    // on one device context with the list's font: the list's own fits measure
    // each text on a context of its own, which takes a tenth of a second for
    // 200 rows under Wine.
    void FitColumnsToTexts(int first, int last, const char* const* headings, int padding) const;

    // An item at index with its first column's text, image (-1: none) and data; its index, or -1.
    int InsertItem(int index, const char* text, int image = -1, LPARAM data = 0) const;
    bool SetItemText(int item, int column, const char* text) const;
    // The whole text of a cell, however long.
    std::string GetItemText(int item, int column) const;
    LPARAM GetItemData(int item) const;
    int GetItemCount() const;
    bool DeleteItem(int item) const;
    bool DeleteAllItems() const;

    // The next item after start (-1: from the top) with the LVNI_ flags, or -1.
    int GetNextItem(int start, UINT flags) const;
    bool SetItemState(int item, UINT state, UINT mask) const;
    // Selects and focuses the item and scrolls it into view.
    bool SelectItem(int item) const;
    bool EnsureVisible(int item, bool partialOk = false) const;

    // kind: LVSIL_SMALL or LVSIL_NORMAL; the list held before. Unless the
    // control has LVS_SHAREIMAGELISTS it destroys the lists it holds with
    // itself, so give it a CImageList's Detach(); a list it gives back is no
    // longer held and is the caller's to destroy (wrap it in fw::ImageListHandle).
    HIMAGELIST SetImageList(HIMAGELIST list, int kind) const;

private:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
};
