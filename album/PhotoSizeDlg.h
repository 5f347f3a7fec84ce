// The two dialogs of a photo panel: its size (dialog 140, by percent or by
// pixels, with keep-ratio) and its frame (dialog 141, width and colour).
// Data in, data out: set the fields, run, read them back after IDOK.
#pragma once

#include "album/core/PhotoPanelGeometry.h"
#include "framework/ColourSwatch.h"
#include "framework/Dialog.h"

class CPhotoSizeDlg : public CDialog {
public:
    explicit CPhotoSizeDlg(HWND owner);

    // In: the panel's percent (kNoPercent selects the size mode and shows
    // 400), its size and the remembered keep-ratio state. Out after IDOK:
    // byPercent tells which of percent or width x height was entered.
    int percent = 100;
    PhotoSize size{1, 1};
    bool keepRatio = true;
    bool byPercent = true;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void EnableForMode() const;
    void Follow(UINT editedId);
    int ReadNumber(int id) const;

    PhotoSize opened_{1, 1};  // the picture size when the dialog opened
    bool filling_ = false;    // set while the dialog writes its own fields
};

class CPhotoFrameDlg : public CDialog {
public:
    explicit CPhotoFrameDlg(HWND owner);

    int width = 0;         // 0 to kLargestFrameWidth
    COLORREF colour = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    CColourSwatch swatch_;
};
