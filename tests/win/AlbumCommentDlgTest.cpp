// The album comment dialog driven through its controls: texts, the preset,
// OK and Cancel, and comments longer than 70 bytes cut at a character boundary.
#include "album/AlbumCommentDlg.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "resources/resource.h"
#include "tests/win/DialogDriver.h"

namespace {

// Puts text where the caret is, as pasting or typing it does (the edit field's limit applies).
void Type(HWND dialog, const std::string& text) {
    // EM_REPLACESEL writes over the selection, or at the caret when nothing is selected.
    // WM_SETTEXT is not held to the field's limit, so setting the text would not test the cut.
    SendDlgItemMessageA(dialog, IDC_ALBUM_COMMENT, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

TEST(AlbumCommentDlg, AsksForACommentAndOkTakesIt) {
    CAlbumCommentDlg dialog(nullptr);
    DialogDriver driver;
    // Differs from the expected empty text, so the check below also proves that the step ran and
    // read the field.
    std::string shown = "unset";
    std::string label;
    LRESULT limit = 0;
    // The step is queued before DoModal, which returns only once the dialog is closed; the driver
    // runs it while the dialog is open.
    driver.Then([&](HWND window) {
        shown = WindowText(GetDlgItem(window, IDC_ALBUM_COMMENT));
        limit = SendDlgItemMessageA(window, IDC_ALBUM_COMMENT, EM_GETLIMITTEXT, 0, 0);
        // IDC_STATIC is no unique id to ask for, so the children are walked; with several such
        // labels the last one's text would stay.
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgCtrlID(child) == IDC_STATIC) label = WindowText(child);
        Type(window, "海の写真");
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].caption, "アルバムのコメント");
    EXPECT_EQ(label, "▼アルバムのコメントを入れてください");
    EXPECT_EQ(shown, "");
    EXPECT_EQ(limit, 70);
    EXPECT_EQ(dialog.comment, "海の写真");
}

TEST(AlbumCommentDlg, ShowsThePresetAndCancelKeepsIt) {
    CAlbumCommentDlg dialog(nullptr, "古いコメント");
    DialogDriver driver;
    std::string shown;
    driver.Then([&](HWND window) {
        shown = WindowText(GetDlgItem(window, IDC_ALBUM_COMMENT));
        // The field is changed before Cancel, or a Cancel that stored the text would go unnoticed.
        SetDlgItemTextA(window, IDC_ALBUM_COMMENT, "new");
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "古いコメント");
    EXPECT_EQ(dialog.comment, "古いコメント");
}

// The limit counts bytes, and a double-byte character that does not fit whole is left out. 69
// letters leave one byte free, so 表 is dropped and 69 remain; twenty 表ソ are 80 bytes, of which 17
// pairs (68) and one 表 make 70.
TEST(AlbumCommentDlg, NoMoreThanSeventyBytesGetThrough) {
    const struct {
        const char* name;
        std::string preset;
        bool types;          // the text typed replaces the preset, which opens selected
        std::string typed;
        std::string comment;
    } cases[] = {
        {"seventy letters", "", true, std::string(70, 'a'), std::string(70, 'a')},
        {"eighty letters", "", true, std::string(80, 'b'), std::string(70, 'b')},
        {"fifty double-byte characters", "", true, Repeat("海", 50), Repeat("海", 35)},
        {"one byte left for a double-byte character", "", true, std::string(69, 'c') + "表ソ", std::string(69, 'c')},
        {"0x5C trail bytes", "", true, Repeat("表ソ", 20), Repeat("表ソ", 17) + "表"},
        {"a long preset kept", Repeat("写", 40), false, "", Repeat("写", 35)},
        {"a preset typed over", "古いコメント", true, "新", "新"},
        {"a preset deleted", "古いコメント", true, "", ""},
    };
    for (const auto& c : cases) {
        CAlbumCommentDlg dialog(nullptr, c.preset);
        DialogDriver driver;
        driver.Then([&](HWND window) {
            // Without typing, OK takes the preset alone, so the cut must hold for it too; typing
            // an empty text deletes the selected preset.
            if (c.types) Type(window, c.typed);
            ClickButton(window, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.name;
        EXPECT_EQ(dialog.comment, c.comment) << c.name;
        EXPECT_LE(dialog.comment.size(), 70u) << c.name;
    }
}

}  // namespace
