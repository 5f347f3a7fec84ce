// CHolidayDialog: dialog 162, the editor of the holiday file. It reads the
// file into its own table when it opens, edits that table through its list
// and editor fields, and writes it back when the user confirms.
#pragma once

#include <string>

#include "calendar/HolidayList.h"
#include "calendar/core/CalendarModel.h"
#include "framework/Dialog.h"
#include "framework/Handles.h"

class CHolidayDialog : public CDialog {
public:
    explicit CHolidayDialog(HWND owner = nullptr);

    // The dialog's table: after OK, the one written to the file.
    const HolidayTable& Table() const { return table_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT& result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    // The values of the editor's controls.
    struct Editor {
        std::string name;
        int month = 1;
        int day = 1;
        bool substitute = false;
        bool weekdayRule = false;
        bool equinox = false;
        int ordinal = -1;  // -1: no choice
        int weekday = -1;
    };

    void FillChoices() const;
    Editor ReadEditor() const;
    void ShowEditor(const Editor& editor) const;
    // The controls that depend on the weekday-rule box; the lists take their
    // second items when it became checked and lose their choice when cleared.
    void ApplyWeekdayRule();
    // The controls that depend on the equinox box: checked, it clears the
    // weekday rule and moves the month to March unless it is September.
    void ApplyEquinox();
    void ShowRuleState(bool weekdayRule, bool equinox) const;
    // Whether the editor's entry may be stored; if not, tells the user why.
    bool CheckEditor(const Editor& editor) const;
    void EditSelected();
    void Register();
    void DeleteSelected();
    void FocusControl(int id) const;

    HolidayTable table_{};
    CHolidayList list_;
    fw::Font listFont_;
};
