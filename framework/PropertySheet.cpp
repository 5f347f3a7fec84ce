#include "framework/PropertySheet.h"

#include <utility>

#include "framework/Application.h"
#include "framework/CommonControls.h"

namespace {

// The sheet whose DoModal is creating its window; its callback has no user data.
CPropertySheet* g_openingSheet = nullptr;

// Sheet notification results (PSN_SETACTIVE, PSN_KILLACTIVE).
constexpr LRESULT kAcceptActivation = 0;
constexpr LRESULT kRefuseActivation = -1;
// DoModal's result for a sheet that was never shown, as a dialog's is.
constexpr INT_PTR kCannotShow = -1;

}  // namespace

CPropertyPage::CPropertyPage(UINT templateId, const char* title)
    : CDialog(templateId), title_(title ? title : "") {}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

BOOL CPropertyPage::OnKillActive() { return UpdateData(true); }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

bool CPropertyPage::OnCommand(UINT id, UINT code, HWND control) { return CWnd::OnCommand(id, code, control); }

bool CPropertyPage::Store() {
    if (!UpdateData(true)) return false;
    OnOK();
    return true;
}

bool CPropertyPage::OnNotify(NMHDR* header, LRESULT& result) {
    // Only the sheet's own notifications; a list view on the page has others.
    if (header->hwndFrom != ::GetParent(m_hWnd)) return false;
    switch (header->code) {
    case PSN_SETACTIVE: result = OnSetActive() ? kAcceptActivation : kRefuseActivation; return true;
    case PSN_KILLACTIVE: result = OnKillActive() ? FALSE : TRUE; return true;
    case PSN_APPLY: result = Store() ? PSNRET_NOERROR : PSNRET_INVALID; return true;
    case PSN_RESET: OnCancel(); return true;
    default: return false;
    }
}

PROPSHEETPAGEA CPropertyPage::Describe() {
    PROPSHEETPAGEA page{};
    page.dwSize = sizeof page;
    page.dwFlags = title_.empty() ? PSP_DEFAULT : PSP_USETITLE;
    page.hInstance = AfxGetInstanceHandle();
    page.pszTemplate = MAKEINTRESOURCEA(TemplateId());
    page.pszTitle = title_.c_str();
    page.pfnDlgProc = PageProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    return page;
}

// The page object is attached as a subclass of the page window when it is
// created; from then on every message reaches it through CWnd's dispatch, and
// whatever it leaves comes back here and goes to the dialog manager.
INT_PTR CALLBACK CPropertyPage::PageProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* page = reinterpret_cast<CPropertyPage*>(reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
    if (!page->SubclassWindow(window)) return TRUE;
    return fw::CallGuarded(page->ProcedureName(), message, TRUE, [page] { return page->OnInitDialog(); });
}

CPropertySheet::CPropertySheet(std::string caption, HWND owner, UINT startPage)
    : caption_(std::move(caption)), owner_(owner), startPage_(startPage) {}

INT_PTR CPropertySheet::DoModal() {
    if (m_hWnd || pages_.empty()) return kCannotShow;
    std::vector<PROPSHEETPAGEA> pages;
    for (CPropertyPage* page : pages_) pages.push_back(page->Describe());

    PROPSHEETHEADERA header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_NOCONTEXTHELP | PSH_USECALLBACK;
    header.hwndParent = owner_;
    header.hInstance = AfxGetInstanceHandle();
    header.pszCaption = caption_.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = startPage_ < pages.size() ? startPage_ : 0;
    header.ppsp = pages.data();
    header.pfnCallback = SheetCallback;

    CPropertySheet* outer = std::exchange(g_openingSheet, this);
    const INT_PTR result = fw::ShowPropertySheet(header);
    g_openingSheet = outer;
    if (result < 0) return kCannotShow;
    return result > 0 ? IDOK : IDCANCEL;
}

int CALLBACK CPropertySheet::SheetCallback(HWND window, UINT message, LPARAM) {
    if (message != PSCB_INITIALIZED || !g_openingSheet) return 0;
    CPropertySheet* sheet = std::exchange(g_openingSheet, nullptr);
    if (!sheet->SubclassWindow(window)) return 0;
    return fw::CallGuarded("sheet callback", message, 0, [sheet] {
        sheet->OnInitDialog();
        return 0;
    });
}
