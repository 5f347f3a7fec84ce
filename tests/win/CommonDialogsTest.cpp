/*
 * Drives the real colour, file and folder choosers through their controls and checks what the
 * wrappers hand back. DoModal and BrowseForFolder block until the chooser closes, so a test first
 * queues its steps on a DialogDriver; the steps read the shown values into the test's locals and
 * press a button, and the expectations run after the call returns. The filter conversion and the
 * folder callback are tested without any chooser. The file tests share a fixture that makes a
 * folder before the test and removes it afterwards.
 */
#include "framework/CommonDialogs.h"

#include <colordlg.h>
#include <dlgs.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include <vector>

#include "framework/Wnd.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/TestFiles.h"

namespace {

constexpr COLORREF kInitialColor = RGB(12, 34, 56);

int WidthOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r.right - r.left;
}

TEST(CommonDialogsColor, AnswersWithThePresetColourOrCancel) {
    struct Case {
        const char* name;
        DWORD flags;
        int button;
        INT_PTR result;
    };
    const Case cases[] = {
        {"OK", 0, IDOK, IDOK},
        {"Cancel", 0, IDCANCEL, IDCANCEL},
        {"OK full open", CC_FULLOPEN, IDOK, IDOK},
    };
    // One width per case, in the order of the table: the last line compares case 2, fully open,
    // with case 0, the plain dialog.
    int width[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        DialogDriver driver;
        CColorDialog dialog(kInitialColor, c.flags);
        std::string red, green, blue;
        // The step captures the locals by reference. It must be queued before DoModal, and the
        // three strings stay empty if it never runs, which fails the text comparison.
        driver.Then([&](HWND window) {
            red = WindowText(GetDlgItem(window, COLOR_RED));
            green = WindowText(GetDlgItem(window, COLOR_GREEN));
            blue = WindowText(GetDlgItem(window, COLOR_BLUE));
            width[i] = WidthOf(window);
            ClickButton(window, c.button);
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.name;
        // The preset colour is expected after Cancel as well as after OK.
        EXPECT_EQ(dialog.GetColor(), kInitialColor) << c.name;
        EXPECT_EQ(red + "," + green + "," + blue, "12,34,56") << c.name;
    }
    EXPECT_GT(width[2], width[0]);  // fully open shows the custom colour part
}

// Adding without picking another colour puts the preset into the first custom slot. The colours
// are read through the class, not the dialog object.
TEST(CommonDialogsColor, KeepsTheCustomColoursTheUserAdded) {
    DialogDriver driver;
    CColorDialog dialog(kInitialColor, CC_FULLOPEN);
    driver.Then([](HWND window) {
        ClickButton(window, COLOR_ADD);  // "Add to custom colours"
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(CColorDialog::GetSavedCustomColors()[0], kInitialColor);
}

// The chooser's file name field (a combo box with an edit).
std::string ShownFileName(HWND dialog) { return WindowText(GetDlgItem(dialog, cmb13)); }
void TypeFileName(HWND dialog, const std::string& name) { SetDlgItemTextA(dialog, cmb13, name.c_str()); }

// OK, and Cancel when the chooser refused to close, so that no test hangs on it.
void ClickOKOrGiveUp(HWND dialog) {
    ClickButton(dialog, IDOK);
    // A chooser that accepted the name is gone or hidden by now. One that still shows gets Cancel,
    // so DoModal returns IDCANCEL and the test fails on its result instead of waiting forever.
    if (IsWindow(dialog) && IsWindowVisible(dialog)) ClickButton(dialog, IDCANCEL);
}

// Selects a filter (0 for the first) as the user does in the type list.
void ChooseFilter(HWND dialog, int index) {
    HWND types = GetDlgItem(dialog, cmb1);
    // CB_SETCURSEL changes the list without notifying the parent, so the two notifications a
    // user's choice would cause are sent by hand. Without them the dialog would not learn of the
    // new type.
    SendMessageA(types, CB_SETCURSEL, index, 0);
    for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, code), reinterpret_cast<LPARAM>(types));
}

// Name and pattern pairs separated by bars, with two bars at the end. The three pairs are
// positions 0 to 2 in the type list but 1 to 3 as filter indexes.
constexpr char kImageFilter[] = "BMP (*.BMP)|*.BMP|PNG (*.PNG)|*.PNG|すべてのファイル (*.*)|*.*||";
constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

class CommonDialogsFile : public testing::Test {
protected:
    void SetUp() override { folder = MakeTestFolder("choosers"); }
    void TearDown() override { RemoveTree(folder); }
    // In("") is the folder with its trailing backslash, which the longest-path test uses to count
    // the bytes before the name.
    std::string In(const char* name) const { return folder + "\\" + name; }

    std::string folder;
};

TEST_F(CommonDialogsFile, SaveShowsItsSettingsAndTakesTheTypedName) {
    struct Case {
        const char* typed;
        int filter;  // chosen by the user, -1 to keep the preset one
        const char* path;
        const char* ext;
        DWORD index;
    };
    // The first name has no extension and gets the default "png", the second keeps its own "jpg",
    // and the third gets "bmp" because the step switches to the first type. That switch also
    // changes the reported index from 3 to 1.
    const Case cases[] = {
        {"夏休み", -1, "夏休み.png", "png", 3},
        {"冬.jpg", -1, "冬.jpg", "jpg", 3},
        {"表紙", 0, "表紙.bmp", "bmp", 1},  // the chosen type's extension wins
    };
    for (const Case& c : cases) {
        DialogDriver driver;
        CFileDialog dialog(false, "png", "壁紙", kSaveFlags, kImageFilter);
        dialog.SetTitle("壁紙イメージの別名保存");
        dialog.SetInitialFolder(folder.c_str());
        dialog.SetFilterIndex(3);
        std::string shownName;
        // Starts at a value no preset gives. Filter index 3 counts from one while CB_GETCURSEL
        // counts from zero, so 2 is expected.
        LRESULT shownFilter = -1;
        driver.Then([&](HWND window) {
            shownName = ShownFileName(window);
            shownFilter = SendDlgItemMessageA(window, cmb1, CB_GETCURSEL, 0, 0);
            // The type is chosen before the name is typed, so a change the chooser makes to the
            // name field on a new type cannot alter the typed text.
            if (c.filter >= 0) ChooseFilter(window, c.filter);
            TypeFileName(window, c.typed);
            ClickOKOrGiveUp(window);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.typed;
        // Stops the test here if no dialog was seen, since the next line reads the first entry.
        ASSERT_FALSE(driver.seen().empty());
        EXPECT_EQ(driver.seen()[0].caption, "壁紙イメージの別名保存");
        EXPECT_EQ(shownName, "壁紙") << c.typed;
        EXPECT_EQ(shownFilter, 2) << c.typed;
        EXPECT_EQ(dialog.GetPathName(), In(c.path)) << c.typed;
        EXPECT_EQ(dialog.GetFileExt(), c.ext) << c.typed;
        EXPECT_EQ(dialog.GetFilterIndex(), c.index) << c.typed;
    }
}

// The longest path the program keeps comes back whole. (A longer one cannot be
// tried here: Wine's chooser stops responding on a path beyond 260 bytes.)
TEST_F(CommonDialogsFile, TheLongestPathThatFitsComesBackWhole) {
    const std::string ext = ".bmp";
    // Fills the path to one byte under kPathBytes, leaving room for the terminating zero. With a
    // folder of 40 bytes, In("") has 41, so kPathBytes - 46 letters and the 4 bytes of ".bmp"
    // bring the total to kPathBytes - 1.
    const std::string name = std::string(kPathBytes - 1 - In("").size() - ext.size(), 'a') + ext;
    ASSERT_EQ(In(name.c_str()).size(), kPathBytes - 1);
    DialogDriver driver;
    CFileDialog dialog(false, "png", nullptr, kSaveFlags, kImageFilter);
    dialog.SetInitialFolder(folder.c_str());
    driver.Then([&](HWND window) {
        TypeFileName(window, name);
        ClickOKOrGiveUp(window);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), In(name.c_str()));
}

TEST_F(CommonDialogsFile, CancelChoosesNothing) {
    DialogDriver driver;
    CFileDialog dialog(true, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kImageFilter);
    driver.ThenClick(IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetPathName(), "");
    EXPECT_EQ(dialog.GetFileExt(), "");
}

TEST_F(CommonDialogsFile, OpenChoosesAnExistingFile) {
    // OFN_FILEMUSTEXIST makes the chooser refuse a missing file, so it is written first.
    WriteTextFile(In("写真.bmp"), "BM");
    DialogDriver driver;
    CFileDialog dialog(true, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kImageFilter);
    dialog.SetInitialFolder(folder.c_str());
    driver.Then([](HWND window) {
        TypeFileName(window, "写真.bmp");
        ClickOKOrGiveUp(window);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), In("写真.bmp"));
    EXPECT_EQ(dialog.GetFileExt(), "bmp");
    EXPECT_EQ(dialog.GetFilterIndex(), 1u);
}

TEST(CommonDialogsFilter, BarsBecomeTheDoubleZeroList) {
    using namespace std::string_literals;
    struct Case {
        const char* filter;
        std::string list;
    };
    // The expected lists need the s suffix: a plain literal would end at its first zero byte. A
    // missing, single or double bar at the end gives the same list, and whatever follows a double
    // bar is dropped. Empty, null and bars-only filters give an empty string without any zeros.
    const Case cases[] = {
        {"BMP (*.BMP)|*.BMP|PNG|*.PNG||", "BMP (*.BMP)\0*.BMP\0PNG\0*.PNG\0\0"s},
        {"BMP|*.BMP|", "BMP\0*.BMP\0\0"s},
        {"BMP|*.BMP", "BMP\0*.BMP\0\0"s},
        {"BMP|*.BMP||ignored|*.*", "BMP\0*.BMP\0\0"s},
        // ポ and ソ end in the bytes of '|' and '\': they are not separators.
        {"ポスター|*.pst||", "ポスター\0*.pst\0\0"s},
        {"ソフト (*.soft)|*.soft||", "ソフト (*.soft)\0*.soft\0\0"s},
        {"", ""s},
        {nullptr, ""s},
        {"||", ""s},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertFileFilter(c.filter), c.list) << (c.filter ? c.filter : "null");
}

// A stand-in for the folder chooser that records the selections it is asked for.
class FakeChooser : public CWnd {
public:
    std::vector<std::string> selected;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // With wParam TRUE the message carries a path rather than an item list, so lParam can be
        // read as text. The text is copied, because the vector outlives the message.
        if (message == BFFM_SETSELECTIONA && wParam == TRUE) selected.push_back(reinterpret_cast<const char*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Wine's chooser does not take the selection reliably (after other choosers
// ran in the process it sometimes shows none), so the callback is driven here.
TEST(CommonDialogsFolder, SelectsTheInitialFolderOnceTheChooserIsUp) {
    struct Case {
        UINT message;
        const char* folder;
        std::vector<std::string> selected;
    };
    // A selection is expected for BFFM_INITIALIZED with a folder, and none for an empty folder or
    // for a later selection change. The callback answers 0 in all three cases.
    const Case cases[] = {
        {BFFM_INITIALIZED, "C:\\壁紙\\表紙", {"C:\\壁紙\\表紙"}},
        {BFFM_INITIALIZED, "", {}},
        {BFFM_SELCHANGED, "C:\\壁紙", {}},
    };
    for (const Case& c : cases) {
        FakeChooser chooser;
        ASSERT_TRUE(chooser.CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr));
        EXPECT_EQ(SelectInitialFolder(chooser.m_hWnd, c.message, 0, reinterpret_cast<LPARAM>(c.folder)), 0);
        EXPECT_EQ(chooser.selected, c.selected) << c.message << " " << c.folder;
    }
}

TEST(CommonDialogsFolder, OKAnswersWithTheSelectedFolder) {
    char desktop[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop)));
    DialogDriver driver;
    driver.ThenClick(IDOK);  // on the chooser's first selection, the desktop
    std::string chosen;
    EXPECT_TRUE(BrowseForFolder(nullptr, "壁紙検索対象のフォルダを指定して下さい。", "", chosen));
    EXPECT_EQ(chosen, desktop);
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].text, "壁紙検索対象のフォルダを指定して下さい。");
}

TEST(CommonDialogsFolder, CancelKeepsThePath) {
    DialogDriver driver;
    driver.ThenClick(IDCANCEL);
    // A non-empty start value shows whether a cancelled chooser overwrites the caller's string.
    std::string chosen = "unchanged";
    EXPECT_FALSE(BrowseForFolder(nullptr, "フォルダ", "C:\\", chosen));
    EXPECT_EQ(chosen, "unchanged");
    EXPECT_EQ(driver.seen().size(), 1u);
}

}  // namespace
