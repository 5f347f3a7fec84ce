// CJpegQualityDlg: the JPEG quality of an export chosen on a slider from 0 to
// 100, with a label that follows the slider.
#pragma once

#include "framework/Dialog.h"

class CJpegQualityDlg : public CDialog {
public:
    static constexpr int kLowest = 0;
    static constexpr int kHighest = 100;

    // quality: the preset, brought into 0..100 (a hand-edited setting may lie outside).
    CJpegQualityDlg(HWND owner, int quality);

    // The preset; after OK the slider's position.
    int quality;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int SliderPosition() const;
    // Rewrites the label when the slider stands elsewhere than the value it shows.
    void FollowSlider();

    int shown_ = -1;
};
