// The settings sheet's catalogue page (dialog 166): thumbnail colour depth and
// size, thumbnail or report view, how archives are opened and which window a
// catalogue opens in.
#pragma once

#include "framework/PropertySheet.h"
#include "services/SettingIO.h"

class CCataloguePage : public CPropertyPage {
public:
    CCataloguePage();

    // The fields, as read at the page's first showing.
    int colourDepth = settings::kDirListSamColor.fallback;  // 0 4-bit to 3 24-bit
    int sizePosition = 2;      // the slider: 32, 48, 64, 80 or 96 pixels (64, the default side)
    int reportView = settings::kDirListReportMode.fallback;
    int archiveFromMemory = settings::kArchiveOpenMode.fallback;
    int newWindowPerFolder = settings::kDirListNewWindow.fallback;
    int separateWindows = settings::kDirListSeparateMode.fallback;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void ReadSettings();
    // The thumbnail options are enabled only in thumbnail view.
    void FollowViewChoice();
    // A new window per folder and separate windows grey each other; checking
    // separate windows unchecks the other.
    void FollowNewWindow();
    void FollowSeparateWindows(bool uncheckNewWindow);

    CSettingIO settings_;
};
