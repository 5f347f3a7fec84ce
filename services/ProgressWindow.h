// Base of the progress windows: a modeless borderless dialog, shown at once,
// every bar at 0 of 0..100, centred over a given window (or left where its
// resource puts it). The running operation drives the controls directly.
// A window that cannot be created (its owner is no window, say) leaves the
// object without one: IsOpen tells, and the controls are then null.
#pragma once

#include <initializer_list>

#include "framework/Dialog.h"

class CProgressWindow : public CDialog {
public:
    ~CProgressWindow() override = default;

    // True while the window exists.
    bool IsOpen() const { return m_hWnd != nullptr; }
    // Hides the window, to be shown again by ShowAgain: under Wine making a
    // window costs many times what showing a hidden one does.
    void Hide();
    // Shows the hidden window as it opened: every bar at 0 of 0..100, centred
    // over its window again, top-most.
    void ShowAgain();

protected:
    // centreOver may be null: then the desktop owns the window.
    CProgressWindow(UINT templateId, HWND centreOver, std::initializer_list<int> barIds);
    // Creates and shows the window; the derived constructor calls it last, so
    // that its own OnInitDialog runs. False when the window could not be created.
    bool Open() { return Create(); }

    BOOL OnInitDialog() override;
    // Enter and Escape do nothing: only the operation closes the window.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void ResetAndPlace();

    HWND centreOver_;
    int barIds_[2] = {};
    int barCount_ = 0;
};

// A progress bar's range 0..high and position, as the operations set them
// (the bar ignores the remainder some operations pass along).
void SetBarRange(HWND bar, int high);
void SetBarPosition(HWND bar, int position, int remainder = 0);
