// Progress window with a headline, two bars, a small preview, details and a
// cancel button. The operation reads the cancel flag between its steps.
#pragma once

#include "services/ProgressWindow.h"

class CCancelProgressDlg : public CProgressWindow {
public:
    // callerData is kept for the caller's own use.
    CCancelProgressDlg(void* callerData, HWND centreOver);

    HWND Headline() const;
    HWND UpperBar() const;
    HWND LowerBar() const;
    HWND Preview() const;
    HWND Details() const;
    HWND CancelButton() const;

    // 1 once the user pressed the cancel button; never reset.
    int cancelFlag = 0;
    void* callerData;

protected:
    bool OnCommand(UINT id, UINT code, HWND control) override;
};
