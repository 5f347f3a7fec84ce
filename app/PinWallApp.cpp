#include "app/PinWallApp.h"

#include "app/PluginFolderSeed.h"
#include "resources/Texts.h"

CPinWallApp::CPinWallApp() : CWinApp(text::kAppCaption) {}

BOOL CPinWallApp::InitInstance() {
    if (!CWinApp::InitInstance()) return FALSE;
    // A settings file that cannot be written leaves the folder empty; the next start seeds it again.
    SeedPluginFolder(CSettingIO());
    const RECT none{0, 0, 0, 0};
    if (!residentWindow_.CreateEx(0, nullptr, text::kAppCaption, WS_POPUP, none, nullptr)) return FALSE;
    m_pMainWnd = &residentWindow_;
    return TRUE;
}
