#include "shell/PinWallApp.h"

#include "base/ShiftJis.h"
#include "catalogue/CatalogueSet.h"
#include "direct/WallpaperDirectDlg.h"
#include "framework/MessageBoxes.h"
#include "resources/Texts.h"
#include "services/ProgramFolder.h"
#include "services/SettingIO.h"
#include "shell/core/CommandLine.h"
#include "shell/PluginFolderSeed.h"
#include "shell/StartUp.h"

namespace {

// The executable's file name without its extension: the window property a
// second start looks for.
void ProgramBaseName(char (&name)[kPathBytes]) {
    PathPart(PathPartKind::Name, ProgramPath(), name, sizeof name);
    const long dot = sjis::FindLast(name, sizeof name, [](char c) { return c == '.'; });
    if (dot >= 0) name[dot] = '\0';
}

}  // namespace

CPinWallApp::CPinWallApp() : CWinApp(text::kAppCaption) {}

BOOL CPinWallApp::InitInstance() {
    if (!CWinApp::InitInstance()) return FALSE;
    const CSettingIO settings;
    RemoveLegacySettings(settings);
    // A settings file that cannot be written leaves the folder empty; the next start seeds it again.
    SeedPluginFolder(settings);

    const CommandLine line = ReadCommandLine(SkipProgramName(GetCommandLineA()));
    if (line.request == StartRequest::MultipleFiles) {
        ShowMessage(nullptr, text::kMultipleFiles, MessageKind::Warning);
        return FALSE;
    }
    if (line.request == StartRequest::Picture && tools_.FileSize(line.path) != -1) return StartWithPicture(line.path);
    return StartResident();
}

BOOL CPinWallApp::StartWithPicture(const char* path) {
    if (!IsFirstInstance(kDirectMutex)) {
        HandPathToOpenDirect(path);
        return FALSE;
    }
    // No window to hand back: the dialog stays the main window as it goes,
    // which ends the process. It runs here; there is no message loop after it.
    CWallpaperDirectDlg direct(MakeCatalogueSet, path, nullptr);
    m_pMainWnd = &direct;
    direct.DoModal();
    if (m_pMainWnd == &direct) m_pMainWnd = nullptr;
    return FALSE;
}

BOOL CPinWallApp::StartResident() {
    if (!IsFirstInstance(kResidentMutex)) return FALSE;
    trayWindow_ = std::make_unique<CTrayWindow>();
    if (!trayWindow_->Create()) return FALSE;
    m_pMainWnd = trayWindow_.get();
    const CSettingIO settings;
    if (settings.Read(settings::kSplashMode) == 1 &&
        AllowsSplash(SkipProgramName(GetCommandLineA())))
        splash_.Show(trayWindow_.get());
    return TRUE;
}

BOOL CPinWallApp::PreTranslateMessage(MSG* msg) {
    if (CSplashWindow::CloseOnInput(*msg)) return TRUE;
    return CWinApp::PreTranslateMessage(msg);
}

bool CPinWallApp::IsFirstInstance(const char* mutexName) const {
    char property[kPathBytes];
    ProgramBaseName(property);
    return tools_.CheckSingleInstance(mutexName, property);
}
