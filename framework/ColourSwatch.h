// CColourSwatch: a framed static control of a dialog that shows a colour, or
// the button face when it shows none.
#pragma once

#include "framework/Wnd.h"

class CColourSwatch : public CWnd {
public:
    // The colour filled inside the frame, one pixel in; unused: the button face.
    void Show(bool used, COLORREF colour);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool used_ = false;
    COLORREF colour_ = 0;
};
