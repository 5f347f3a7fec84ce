// CPropertySheet and CPropertyPage: a modal sheet of tabbed pages with OK and
// Cancel only. Each page is a dialog resource whose fields are read when the
// page is first shown and stored when the sheet closes with OK.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include "framework/Dialog.h"

class CPropertySheet;

// One page of a sheet. The sheet creates its window the first time the page is
// shown; OnInitDialog then fills the controls from the fields.
class CPropertyPage : public CDialog {
public:
    // The tab shows the template's caption unless a title is given.
    explicit CPropertyPage(UINT templateId, const char* title = nullptr);

protected:
    // The page is about to become the current one; TRUE lets it.
    virtual BOOL OnSetActive();
    // The user leaves the page or presses OK: validates and stores the fields.
    // FALSE keeps the user on the page.
    virtual BOOL OnKillActive();
    // The sheet closed with OK, after the fields were stored; only for pages that were shown.
    void OnOK() override;
    // The sheet closed with Cancel; only for pages that were shown.
    void OnCancel() override;

    // The sheet's buttons belong to the sheet: no IDOK or IDCANCEL ends a page.
    bool OnCommand(UINT id, UINT code, HWND control) override;
    // Turns the sheet's notifications into the virtual handlers above.
    bool OnNotify(NMHDR* header, LRESULT& result) override;

private:
    friend class CPropertySheet;

    const char* ProcedureName() const override { return "page procedure"; }
    PROPSHEETPAGEA Describe();
    static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // UpdateData(true) and OnOK; false when a field fails.
    bool Store();

    std::string title_;
};

// The sheet window itself is attached to this object while it runs, so that a
// derived sheet sees its messages (OnDestroy, say).
class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(std::string caption, HWND owner = nullptr, UINT startPage = 0);

    // Pages are shown as tabs in the order they were added; the sheet does not own them.
    void AddPage(CPropertyPage& page) { pages_.push_back(&page); }
    size_t GetPageCount() const { return pages_.size(); }
    // The page shown first (index in the order of AddPage).
    void SetStartPage(UINT index) { startPage_ = index; }

    // Runs the sheet modally: IDOK when closed with OK, IDCANCEL when closed
    // otherwise, -1 when it cannot be shown (no pages, already open, or the
    // system refused to make it).
    INT_PTR DoModal();

protected:
    // The sheet window exists and is attached; its first page is being created.
    virtual void OnInitDialog() {}

private:
    const char* ProcedureName() const override { return "sheet procedure"; }
    static int CALLBACK SheetCallback(HWND window, UINT message, LPARAM lParam);

    std::string caption_;
    HWND owner_;
    UINT startPage_;
    std::vector<CPropertyPage*> pages_;
};
