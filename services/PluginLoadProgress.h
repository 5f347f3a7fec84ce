// Loading the Susie plug-ins of the settings' folder ("SpiFold") under a
// progress window, as a window opening with plug-ins does: the bar counts the
// caller's own steps before the scan, then one step for each plug-in file.
#pragma once

#include <windows.h>

#include <string>

#include "image/ImageLoader.h"
#include "services/ProgressDlg.h"
#include "services/SettingIO.h"

class CPluginLoadProgress {
public:
    // Shows the window with text, centred over centreOver (null: where its
    // resource puts it), its bar empty.
    CPluginLoadProgress(const CSettingIO& settings, const char* text, HWND centreOver, int stepsBefore = 0);

    // The settings' plug-in folder.
    const std::string& Folder() const { return folder_; }
    // The bar at one of the caller's steps before the scan (0 to stepsBefore).
    void ShowStep(int step);
    // Loads the folder's plug-ins into loader (ScanPlugins), the bar following;
    // the slots filled.
    int Load(CImageLoader& loader);
    // The bar full, while the caller's work after the scan goes on.
    void ShowEnd();
    void Close();

private:
    CProgressDlg window_;
    std::string folder_;
    int stepsBefore_;
    int files_;
};
