// Shows the wait cursor for its lifetime and puts the previous cursor back.
#pragma once

#include <windows.h>

class CWaitCursor {
public:
    CWaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    ~CWaitCursor() { SetCursor(previous_); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows it again after a message box or a dialog took the cursor.
    void Restore() const { SetCursor(LoadCursor(nullptr, IDC_WAIT)); }

private:
    HCURSOR previous_;
};
