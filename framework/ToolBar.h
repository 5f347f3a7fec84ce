// CToolBar: a flat common-control toolbar along the top of a window. Its
// button images come side by side from one bitmap resource; a click reaches
// the parent as WM_COMMAND with the button's command id, and the tooltip of a
// button is the string resource with that id.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/Wnd.h"

class CToolBar : public CWnd {
public:
    CToolBar() = default;
    // The toolbar is destroyed with this object.
    ~CToolBar() override;

    // Creates the toolbar as a child of parent with one button per command id,
    // in order, showing the images of bitmapId (imageSize pixels each). False,
    // without a toolbar, when the window or the bitmap cannot be made.
    bool Create(HWND parent, UINT bitmapId, SIZE imageSize, const std::vector<UINT>& commandIds);

    void EnableButton(UINT commandId, bool enable = true) const;
    bool IsButtonEnabled(UINT commandId) const;
    // The button at index (in creation order), in toolbar client coordinates.
    RECT GetItemRect(int index) const;
    // Takes the parent's client width again, after the parent was sized.
    void AutoSize() const;

protected:
    bool OnNotify(NMHDR* header, LRESULT& result) override;

private:
    bool AddButtons(UINT bitmapId, SIZE imageSize, const std::vector<UINT>& commandIds) const;
};
