// The system's colour, file and folder choosers, each run modally and read
// back: set the values in, run, take the answer out.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/PathText.h"

// The colour chooser, preset with a colour.
class CColorDialog {
public:
    // flags: further CC_ flags, CC_FULLOPEN say; the initial colour is always preset.
    explicit CColorDialog(COLORREF initial = RGB(0, 0, 0), DWORD flags = 0, HWND owner = nullptr);

    // IDOK when a colour was chosen, IDCANCEL otherwise.
    INT_PTR DoModal();
    // The chosen colour; the initial one until a colour was chosen.
    COLORREF GetColor() const { return color_; }

    // The chooser's sixteen custom colours, kept from one chooser to the next for the process.
    static const COLORREF* GetSavedCustomColors();

private:
    COLORREF color_;
    DWORD flags_;
    HWND owner_;
};

// Opens the colour chooser preset to colour; true, with colour replaced, when
// the user chose one.
bool ChooseColour(HWND owner, COLORREF& colour, DWORD flags = 0);
// The same for a colour kept as a plain 0x00BBGGRR number.
inline bool ChooseColour(HWND owner, std::uint32_t& colour, DWORD flags = 0) {
    COLORREF chosen = colour;
    if (!ChooseColour(owner, chosen, flags)) return false;
    colour = chosen;
    return true;
}

// The open or save file chooser.
class CFileDialog {
public:
    // filter: "Name (*.a)|*.a|Name|*.b||"; defaultExt (no dot) is appended to a
    // typed name without extension; fileName is the initial name.
    CFileDialog(bool openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                HWND owner = nullptr);

    void SetTitle(const char* title) { title_ = title ? title : ""; }
    void SetInitialFolder(const char* folder) { initialFolder_ = folder ? folder : ""; }
    // 1 for the first filter.
    void SetFilterIndex(DWORD index) { filterIndex_ = index; }

    // IDOK when a file was chosen; IDCANCEL when cancelled or when the chosen
    // path would not fit in kPathBytes.
    INT_PTR DoModal();

    // The chosen path; empty unless DoModal returned IDOK.
    std::string GetPathName() const;
    // The chosen file's extension without its dot; empty without one.
    std::string GetFileExt() const;
    // The filter selected when the chooser closed (1 for the first).
    DWORD GetFilterIndex() const { return filterIndex_; }

private:
    bool open_;
    std::string defaultExt_;
    std::string fileName_;
    DWORD flags_;
    std::string filter_;
    HWND owner_;
    std::string title_;
    std::string initialFolder_;
    DWORD filterIndex_ = 1;
    std::string chosen_;
    size_t extensionOffset_ = 0;
};

// MFC's filter text "Name|*.a|Name|*.b||" as the chooser's list: each '|' ends
// a string and the list ends with an empty string, so the result ends in two
// zero bytes. The list ends at "||" or at the end of the text; an empty text
// gives an empty result (no filter).
std::string ConvertFileFilter(const char* filter);

// The shell's folder chooser titled title, starting at initialFolder (may be
// empty). True with the chosen folder in path; false when cancelled or when
// the choice is not a file-system folder.
bool BrowseForFolder(HWND owner, const char* title, const char* initialFolder, std::string& path);

// The folder chooser's callback: once the chooser is up, selects the folder
// whose path (may be empty) is its data.
int CALLBACK SelectInitialFolder(HWND chooser, UINT message, LPARAM, LPARAM folder);
