// CIconColourDlg: dialog 188, the captions' text and background colours of
// the desktop icons, with a test on the desktop that lasts while it is open.
#pragma once

#include "framework/ColourSwatch.h"
#include "framework/Dialog.h"
#include "framework/Handles.h"
#include "services/SettingIO.h"
#include "shell/core/IconColourRules.h"

class CIconColourDlg : public CDialog {
public:
    // handBack: the window that gets the main-window role back as the dialog goes (may be null).
    explicit CIconColourDlg(CWnd* handBack = nullptr);

    // The choice shown; after OK, the choice stored.
    int textMode = iconcolours::kDefaultTextMode;
    int backMode = iconcolours::kDefaultBackMode;
    iconcolours::Colour textColour = 0;
    iconcolours::Colour backColour = 0;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnOK() override;
    void OnDestroy() override;

private:
    void LearnColours();
    void ReadChoice();
    void ShowChoice();
    void TakeRadioValues();
    void UpdateControls();
    void ChooseColour(iconcolours::Colour& colour);
    void TestOnDesktop();
    iconcolours::IconColourChoice Choice() const;

    CSettingIO settings_;
    CWnd* handBack_;
    iconcolours::CaptionColours beforeDialog_{};
    iconcolours::CaptionColours shell_{};
    iconcolours::Colour desktop_ = 0;
    bool tested_ = false;
    fw::Icon buttonIcon_;
    CColourSwatch textSwatch_;
    CColourSwatch backSwatch_;
};
