// Progress window with a text line and one bar.
#pragma once

#include <string>

#include "services/ProgressWindow.h"

class CProgressDlg : public CProgressWindow {
public:
    CProgressDlg(const char* text, HWND centreOver);

    HWND Text() const;
    HWND Bar() const;

protected:
    BOOL OnInitDialog() override;

private:
    std::string text_;
};
