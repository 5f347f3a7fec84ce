// CBackgroundDlg: dialog 148 "背景設定", the album's background (a colour of
// its own, the desktop's background colour, or over the current wallpaper)
// and the grid step of the photo panels. On OK it writes "BackMode",
// "BackColor" and "TentativeMoveSize".
#pragma once

#include "album/AlbumBackground.h"
#include "framework/ColourSwatch.h"
#include "framework/Dialog.h"
#include "services/core/SettingsSchema.h"

class CSettingIO;

constexpr int kSmallestGridStep = 1;
constexpr int kLargestGridStep = 50;

// The background the layout editor starts with; a stored mode outside 0 to 2
// gives the default mode (over the wallpaper).
AlbumBackground ReadAlbumBackground(const CSettingIO& settings);
// The grid step the layout editor starts with, kept within 1 to 50.
int ReadGridStep(const CSettingIO& settings);

class CBackgroundDlg : public CDialog {
public:
    // Opens preset to background and gridStep (1 to 50).
    CBackgroundDlg(HWND owner, const AlbumBackground& background, int gridStep);

    // After IDOK: the values chosen (and written to the settings).
    AlbumBackground background;
    int gridStep = 1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    int CheckedMode() const;
    void EnableForMode() const;
    void ChooseColour();

    COLORREF shownColour_ = 0;  // the swatch's colour, taken on OK
    CColourSwatch swatch_;
};
