// The settings sheet's Susie plug-in page (dialog 104): the plug-in folder,
// chosen with the shell's folder chooser or taken from the Susie viewer, and
// the plug-ins found there with their kind, file name, file filter and name,
// sorted by a click on a column. The list is read again on every change of
// the folder; the plug-ins stay loaded only while their information is read.
#pragma once

#include <windows.h>

#include <string>

#include "framework/Handles.h"
#include "framework/ListView.h"
#include "framework/PropertySheet.h"
#include "image/ImageLoader.h"
#include "services/SettingIO.h"
#include "shell/PluginFolderSeed.h"

class CPluginPage : public CPropertyPage {
public:
    static constexpr int kColumnCount = 4;  // kind, file name, file filter, name

    CPluginPage();

    // The Susie viewer's key under HKEY_CURRENT_USER that "検索(&S)" reads.
    std::string susieKey = kSusiePluginKey;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT& result) override;

private:
    std::string Folder() const;
    void PrepareList();
    // Lists the plug-ins of the folder in the edit.
    void RefreshPluginList();
    // The rows of the count plug-ins the last scan loaded, which it unloads.
    void ShowPlugins(int count);
    void FillRows(int count);
    void SizeColumns() const;
    // Sorts by column in direction (1 ascending, -1 descending).
    void SortRows(int column, int direction);
    void OnColumnClick(int column);
    static int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM self);
    void ChooseFolder();
    void TakeSusieFolder();

    CSettingIO settings_;
    CImageLoader loader_;  // its plug-in table only
    fw::Icon browseIcon_, searchIcon_;
    CListCtrl list_;
    int directions_[kColumnCount] = {1, 1, 1, 1};
    int sortColumn_ = 0;
    int sortDirection_ = 1;
    bool opened_ = false;  // the controls are filled: a change of the folder refreshes the list
};
