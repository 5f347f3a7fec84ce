// CBulkEditDlg: dialog 154 "写真一括編集", one change for every pinned photo:
// a new percent, a new frame, and the automatic arrangement that lays all
// photos out to fill the screen.
#pragma once

#include <windows.h>

#include "framework/ColourSwatch.h"
#include "framework/Dialog.h"

class CSettingIO;

// What the dialog shows, kept by the editor for its lifetime.
struct BulkEditMemory {
    bool changeSize = false;
    bool changeFrame = false;
    bool arrange = false;  // "画面いっぱいに並べる"
    int percent = 100;     // 10 to 400
    int frameWidth = 0;    // 0 to 30; also the arrangement's gap
    COLORREF frameColour = RGB(255, 255, 255);

    // The layout editor's first memory: both boxes clear, 100 %, the default
    // photo frame's width and colour ("WakuSize", "WakuColor").
    static BulkEditMemory Read(const CSettingIO& settings);
};

class CBulkEditDlg : public CDialog {
public:
    CBulkEditDlg(HWND owner, const BulkEditMemory& memory);

    // After IDOK: the dialog's values.
    BulkEditMemory memory;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    bool Checked(int id) const;
    void EnableForChecks() const;
    void ChooseColour();

    COLORREF shownColour_ = 0;  // the swatch's colour, taken on OK
    CColourSwatch swatch_;
};
