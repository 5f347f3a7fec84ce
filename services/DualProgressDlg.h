// Progress window with a text line and two bars (whole job and current step).
#pragma once

#include "services/ProgressWindow.h"

class CDualProgressDlg : public CProgressWindow {
public:
    explicit CDualProgressDlg(HWND centreOver);

    HWND Text() const;
    HWND UpperBar() const;
    HWND LowerBar() const;
};
