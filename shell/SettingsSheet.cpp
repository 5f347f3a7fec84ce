/*
 * Builds the settings sheet, with all its pages or the version page alone, and holds the
 * application's main-window role while it is open.
 */
#include "shell/SettingsSheet.h"

#include "framework/Application.h"
#include "resources/resource.h"
#include "resources/Texts.h"

CMyPropertySheet::CMyPropertySheet(CWnd* handBack, SheetPages pages)
    : CPropertySheet(text::kSettingsCaption), handBack_(handBack) {
    if (pages == SheetPages::All) {
        AddPage(basic_);
        AddPage(catalogue_);
        AddPage(plugins_);
        AddPage(hotkeys_);
    }
    AddPage(version_);
}

void CMyPropertySheet::OnInitDialog() {
    if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = this;
    SetIcons(IDI_PINWALL);
}

void CMyPropertySheet::OnDestroy() {
    CWinApp* app = AfxGetApp();
    // The role is handed back only if the sheet still holds it, so a window that took it meanwhile
    // keeps it.
    if (app && app->m_pMainWnd == this) app->m_pMainWnd = handBack_;
    CPropertySheet::OnDestroy();
}

CSettingsModeWindow::CSettingsModeWindow(CWnd* handBack, SheetPages pages)
    : CDialog(IDD_SETTINGS_BASIC, handBack), sheet_(handBack, pages) {}
