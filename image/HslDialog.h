// CHslDialog: hue, saturation and lightness chosen on three track bars, with a
// preview of the picture that follows them five times a second.
#pragma once

#include <initializer_list>

#include "framework/Dialog.h"
#include "framework/PaintedFrame.h"
#include "image/ShownPicture.h"
#include "image/VirtualDib.h"

class CHslDialog : public CDialog {
public:
    // picture: the 24-bit picture to preview; the dialog takes a copy of its
    // own for its one run and never changes the caller's.
    explicit CHslDialog(const PackedDib& picture, CWnd* parent = nullptr);

    // The choice after OK; all 0 after Cancel.
    int hue = 0;
    int saturation = 0;
    int lightness = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;

private:
    void SetUpTrackBar(int id, int low, int high, std::initializer_list<int> ticks, int pageSize) const;
    int TrackPosition(int id) const;
    void ShowValue(int labelId, int value) const;
    void PaintPreview(HDC dc);
    void StopPreview();

    PackedDib source_;  // handed to the preview when the dialog opens
    CVirtualDib preview_;
    CShownPicture shownPreview_;
    bool fitted_ = false;
    int last_[3] = {};
    CPaintedFrame box_{[this](HWND, HDC dc) { PaintPreview(dc); }};
};
