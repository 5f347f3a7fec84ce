// CMyPropertySheet: the settings sheet "Pinboard Wall 【環境設定】" with its
// basic, catalogue, plug-in, hotkey and version pages, or the version page alone; and the
// window the settings and version modes run.
#pragma once

#include "framework/Dialog.h"
#include "framework/PropertySheet.h"
#include "shell/BasicPage.h"
#include "shell/CataloguePage.h"
#include "shell/HotkeyPage.h"
#include "shell/PluginPage.h"
#include "shell/VersionPage.h"

enum class SheetPages {
    All = 0,          // every page, the first shown
    VersionOnly = 2,  // the version page alone
};

class CMyPropertySheet : public CPropertySheet {
public:
    // handBack: the window that gets the main-window role back as the sheet goes (may be null).
    CMyPropertySheet(CWnd* handBack, SheetPages pages);

protected:
    void OnInitDialog() override;
    void OnDestroy() override;

private:
    CWnd* handBack_;
    CBasicPage basic_;
    CCataloguePage catalogue_;
    CPluginPage plugins_;
    CHotkeyPage hotkeys_;
    CVersionPage version_;
};

// The tray runs every mode as a modal dialog: this one runs the sheet.
class CSettingsModeWindow : public CDialog {
public:
    CSettingsModeWindow(CWnd* handBack, SheetPages pages);
    // IDOK when the sheet closed with OK, IDCANCEL otherwise, -1 when it could not be shown.
    INT_PTR DoModal() override { return sheet_.DoModal(); }

private:
    CMyPropertySheet sheet_;
};
