/*
 * Fills in each chooser's request structure, runs the chooser and copies the answer back only when
 * the user confirmed. The colour and file choosers and the COM calls are looked up by name at run
 * time, and a chooser function that can't be found gives the same result as a cancel. The dialog
 * classes keep their settings between runs, while the custom colours are shared by the whole
 * process. The folder chooser is a plain function that holds COM open around the shell calls.
 */
#include "framework/CommonDialogs.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <array>

#include "base/ShiftJis.h"
#include "framework/Handles.h"
#include "framework/SystemLibrary.h"

namespace {

// The chooser always has sixteen custom colours; they start white and keep
// what the user set.
using CustomColors = std::array<COLORREF, 16>;
CustomColors WhiteColors() {
    CustomColors colors;
    colors.fill(RGB(255, 255, 255));
    return colors;
}
CustomColors g_customColors = WhiteColors();

std::string TextOrEmpty(const char* text) { return text ? text : ""; }

// The pointer is into text itself, so text must stay unchanged while the chooser uses it.
const char* NullWhenEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Loaded when a dialog is first shown, not with the program.
fw::SystemLibrary g_commonDialogs("comdlg32.dll");
fw::SystemLibrary g_com("ole32.dll");

BOOL ShowColourChooser(CHOOSECOLORA& choice) {
    const auto chooser = g_commonDialogs.Find<decltype(ChooseColorA)>("ChooseColorA");
    return chooser ? chooser(&choice) : FALSE;
}

BOOL ShowFileChooser(bool open, OPENFILENAMEA& file) {
    // The open and save functions have the same signature, so one function type serves both names.
    const auto chooser = g_commonDialogs.Find<decltype(GetOpenFileNameA)>(open ? "GetOpenFileNameA" : "GetSaveFileNameA");
    return chooser ? chooser(&file) : FALSE;
}

// The shell's folder chooser needs COM on this thread for its lifetime.
class ComApartment {
public:
    ComApartment() {
        const auto enter = g_com.Find<decltype(CoInitializeEx)>("CoInitializeEx");
        // E_FAIL stands in when the function can't be found, so the destructor then skips the
        // leave call.
        result_ = enter ? enter(nullptr, COINIT_APARTMENTTHREADED) : E_FAIL;
    }
    ~ComApartment() {
        // Each successful CoInitializeEx needs its own CoUninitialize, also S_FALSE for a thread
        // already entered. A failed one, as on a thread in another apartment mode, must not be
        // balanced.
        if (FAILED(result_)) return;
        if (const auto leave = g_com.Find<decltype(CoUninitialize)>("CoUninitialize")) leave();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT result_;
};

using IdList = fw::Owned<LPITEMIDLIST, ILFree>;

}  // namespace

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, HWND owner)
    : color_(initial), flags_(flags), owner_(owner) {}

INT_PTR CColorDialog::DoModal() {
    CHOOSECOLORA choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = owner_;
    choice.rgbResult = color_;
    choice.lpCustColors = g_customColors.data();
    // Without CC_RGBINIT the chooser ignores rgbResult and would not start at color_.
    choice.Flags = flags_ | CC_RGBINIT;
    if (!ShowColourChooser(choice)) return IDCANCEL;
    color_ = choice.rgbResult;
    return IDOK;
}

// Points at the live array, so a caller that needs the colours as they are now must copy them.
const COLORREF* CColorDialog::GetSavedCustomColors() { return g_customColors.data(); }

CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, HWND owner)
    : open_(openFileDialog),
      defaultExt_(TextOrEmpty(defaultExt)),
      fileName_(TextOrEmpty(fileName)),
      flags_(flags),
      filter_(ConvertFileFilter(filter)),
      owner_(owner) {}

INT_PTR CFileDialog::DoModal() {
    // Forget the last answer first, so that a cancelled second run does not return the path of the
    // first.
    chosen_.clear();
    extensionOffset_ = 0;
    char path[kPathBytes] = {};
    // The chooser reads the initial name from the same buffer into which it writes the chosen
    // path.
    sjis::CopyText(path, sizeof path, fileName_.c_str(), fileName_.size());

    OPENFILENAMEA file{};
    file.lStructSize = sizeof file;
    file.hwndOwner = owner_;
    file.lpstrFilter = NullWhenEmpty(filter_);
    file.nFilterIndex = filterIndex_;
    file.lpstrFile = path;
    file.nMaxFile = sizeof path;
    file.lpstrInitialDir = NullWhenEmpty(initialFolder_);
    file.lpstrTitle = NullWhenEmpty(title_);
    file.Flags = flags_ | OFN_EXPLORER;
    file.lpstrDefExt = NullWhenEmpty(defaultExt_);
    const BOOL chosen = ShowFileChooser(open_, file);
    // A path too long for the buffer fails here too, with its needed size in the buffer.
    if (!chosen) return IDCANCEL;
    chosen_ = path;
    // The filter in use is kept, so the next run of this object starts with it.
    filterIndex_ = file.nFilterIndex;
    extensionOffset_ = file.nFileExtension;
    return IDOK;
}

std::string CFileDialog::GetPathName() const { return chosen_; }

std::string CFileDialog::GetFileExt() const {
    // The offset counts from the start of the path: for C:\a\b.txt it is 7 and the result is txt.
    // An offset at the end of the path means there is no extension.
    if (extensionOffset_ == 0 || extensionOffset_ >= chosen_.size()) return "";
    return chosen_.substr(extensionOffset_);
}

// "A|*.a||" becomes A, zero, *.a, zero, zero. "A|*.a" gives the same: the missing end of the last
// string is added after the loop.
std::string ConvertFileFilter(const char* filter) {
    std::string list;
    for (const char* p = filter ? filter : ""; *p != '\0';) {
        // Steps by whole characters because the second byte of a Shift-JIS character can have the
        // value of '|'.
        const size_t length = sjis::CharLength(p);
        if (length == 1 && *p == '|') {
            // A '|' at the very start also ends the list, which leaves it empty.
            if (list.empty() || list.back() == '\0') break;  // "||": the end of the list
            list.push_back('\0');
        } else {
            list.append(p, length);
        }
        p += length;
    }
    if (list.empty()) return list;
    if (list.back() != '\0') list.push_back('\0');
    list.push_back('\0');
    return list;
}

int CALLBACK SelectInitialFolder(HWND chooser, UINT message, LPARAM, LPARAM folder) {
    // The data is read without a null check; BrowseForFolder passes "" when it has no initial
    // folder. TRUE tells the chooser that the data is a path and not an item list.
    if (message == BFFM_INITIALIZED && *reinterpret_cast<const char*>(folder) != '\0')
        SendMessageA(chooser, BFFM_SETSELECTIONA, TRUE, folder);
    return 0;
}

bool BrowseForFolder(HWND owner, const char* title, const char* initialFolder, std::string& path) {
    // Declared first so that it is destroyed last, after the chosen item list has been freed.
    ComApartment com;
    char display[MAX_PATH] = {};
    BROWSEINFOA browse{};
    browse.hwndOwner = owner;
    browse.pszDisplayName = display;
    browse.lpszTitle = title;
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    browse.lpfn = SelectInitialFolder;
    browse.lParam = reinterpret_cast<LPARAM>(initialFolder ? initialFolder : "");
    IdList chosen(SHBrowseForFolderA(&browse));
    if (!chosen) return false;
    char folder[MAX_PATH] = {};  // the size SHGetPathFromIDListA expects
    // path is still untouched here, so the caller keeps its old value on failure.
    if (!SHGetPathFromIDListA(chosen.Get(), folder)) return false;
    path = folder;
    return true;
}

bool ChooseColour(HWND owner, COLORREF& colour, DWORD flags) {
    CColorDialog chooser(colour, flags, owner);
    if (chooser.DoModal() != IDOK) return false;
    colour = chooser.GetColor();
    return true;
}
