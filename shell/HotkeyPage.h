// The settings sheet's hotkey page (dialog 185): the sixteen hotkey actions
// with their combinations, edited one row at a time with a hotkey field; a
// combination another action holds is refused. OK stores all sixteen.
#pragma once

#include <windows.h>

#include <functional>

#include "framework/Handles.h"
#include "framework/PropertySheet.h"
#include "services/SettingIO.h"
#include "shell/core/HotkeyTable.h"

// The hotkey field: Enter in it runs onEnter instead of reaching the sheet's
// OK, which the field would otherwise leave to the dialog manager.
class CHotkeyField : public CWnd {
public:
    std::function<void()> onEnter;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CHotkeyPage : public CPropertyPage {
public:
    CHotkeyPage();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT& result) override;

private:
    HWND List() const;
    int SelectedRow() const;
    void ShowRowText(int row);
    // Shows the selected row in the editing controls, or greys and empties them.
    void FollowSelection();
    void EnableEditing(bool on);
    void AssignInput();
    void ClearSelectedRow();
    void OnListKey(WORD key);

    CSettingIO settings_;
    CHotkeyField input_;
    HotkeyTable table_{};  // the page's own copy: the tray reads the stored keys again after the sheet
    fw::ImageListHandle images_;  // the list view shares it (LVS_SHAREIMAGELISTS)
};
