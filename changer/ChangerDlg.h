// CChangerDlg: the wallpaper changer's dialog. Opened for a change or a list
// rebuild it does that work while it initialises and closes unseen; opened
// for the settings it edits every setting of the changer, and OK stores them
// and rebuilds the list.
#pragma once

#include <string>
#include <vector>

#include "changer/core/ChangerForm.h"
#include "changer/core/ChangerOperation.h"
#include "framework/ColourSwatch.h"
#include "framework/Dialog.h"
#include "framework/Handles.h"
#include "framework/ListView.h"
#include "services/SettingIO.h"

class CChangerDlg : public CDialog {
public:
    // Seeds the process's pseudo-random generator from the tick count.
    CChangerDlg(ChangerOperation operation, CWnd* handBack);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT& result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

    // The choosers, open to tests: true with the chosen folder or file.
    virtual bool ChooseFolder(const std::string& initial, std::string& folder);
    virtual bool ChooseSoundFile(const std::string& current, std::string& file);

private:
    void RunOperation();
    void FillCombos();
    void ReadSettings();
    void FillList(CListCtrl list, const std::vector<std::string>& rows);
    void ApplyEnabling();
    void ShowSwatch();
    std::vector<std::string> Rows(CListCtrl list) const;
    int SelectedRow(CListCtrl list) const;
    int ComboChoice(int id) const;
    bool Checked(int id) const;
    void SetTime(int picker, TimeOfDay time);
    TimeOfDay Time(int picker) const;
    void OnTimingClicked(bool stepClicked);
    void MoveFolder(int by);
    void ShuffleFolders();
    void AddFolder();
    void DeleteRow(CListCtrl list);
    void AddDailyTime();
    void ChooseColour();
    void BrowseSound();
    bool WriteSettings() const;
    HBRUSH LabelBrush(HDC dc, HWND control);

    ChangerOperation operation_;
    CWnd* handBack_;
    CSettingIO settings_;
    CListCtrl folders_;
    CListCtrl dailyTimes_;
    CColourSwatch swatch_;
    COLORREF backColour_ = 0;
    std::string lastFolder_;
    fw::Brush labelBrush_;
    fw::Icon colourIcon_;
};
