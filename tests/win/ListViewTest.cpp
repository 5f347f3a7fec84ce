/*
 * Runs the list view wrapper against a real report list in a dialog. The fixture creates and shows
 * the dialog, wraps its list control and adds two columns; the list tests then add the rows they
 * need. Many results are read back through the raw control macros as well as the wrapper, so an
 * error in the wrapper can't confirm itself. The dialog records the selections its list reports.
 * The image list test at the end needs no dialog.
 */
#include "framework/ListView.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/Dialog.h"
#include "framework/Handles.h"
#include "framework/ImageList.h"
#include "resources/resource.h"
#include "tests/win/TestDialogs.h"

namespace {

// A dialog with a report list; records the rows its list reports as newly selected.
class ListDialog : public CDialog {
public:
    ListDialog() : CDialog(IDD_TEST_LIST) {}
    std::vector<int> selections;

protected:
    // LVN_ITEMCHANGED also reports focus changes and deselections. A row is recorded only when
    // LVIS_SELECTED is in the new state and was not in the old one, so a row that stays selected
    // is not counted twice.
    bool OnNotify(NMHDR* header, LRESULT& result) override {
        if (header->idFrom != IDC_TEST_LIST || header->code != LVN_ITEMCHANGED) return false;
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
            selections.push_back(change->iItem);
        result = 0;
        return true;
    }
};

class ListViewTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create());
        dialog.ShowWindow(SW_SHOW);
        list = CListCtrl(dialog.GetDlgItem(IDC_TEST_LIST));
        ASSERT_NE(list.m_hWnd, nullptr);
        ASSERT_EQ(list.InsertColumn(0, "項目", LVCFMT_LEFT, 20), 0);
        ASSERT_EQ(list.InsertColumn(1, "登録ホットキー"), 1);
    }

    // The data 1000 + i differs from the row number, so data that moves with its item can be told
    // from an index: row 2 carries 1002. A failed ASSERT here ends only this helper, not the
    // calling test.
    void AddRows(int count) const {
        for (int i = 0; i < count; ++i) {
            const std::string text = "行" + std::to_string(i);
            ASSERT_EQ(list.InsertItem(i, text.c_str(), -1, 1000 + i), i);
        }
    }

    ListDialog dialog;
    CListCtrl list;
};

TEST_F(ListViewTest, SetsTheExtendedStyles) {
    constexpr DWORD styles = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP;
    list.SetExtendedStyle(styles);
    EXPECT_EQ(ListView_GetExtendedListViewStyle(list.m_hWnd) & styles, styles);
    // The given styles replace the old set instead of joining it: the call returns all three, and
    // afterwards only the grid lines are left of them.
    EXPECT_EQ(list.SetExtendedStyle(LVS_EX_GRIDLINES) & styles, styles);  // the previous ones
    EXPECT_EQ(ListView_GetExtendedListViewStyle(list.m_hWnd) & styles, static_cast<DWORD>(LVS_EX_GRIDLINES));
}

TEST_F(ListViewTest, KeepsItemsWithTheirTextsAndData) {
    AddRows(3);
    ASSERT_EQ(list.InsertItem(1, "挿入", -1, 77), 1);  // before the old row 1
    EXPECT_TRUE(list.SetItemText(1, 1, "Ctrl + A"));
    EXPECT_EQ(list.GetItemCount(), 4);
    const std::vector<std::string> texts = {"行0", "挿入", "行1", "行2"};
    // Inserting at 1 moves the old rows 1 and 2 down to 2 and 3, and their data must go with them.
    const std::vector<LPARAM> data = {1000, 77, 1001, 1002};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.GetItemText(i, 0), texts[i]) << i;
        EXPECT_EQ(list.GetItemData(i), data[i]) << i;
    }
    EXPECT_EQ(list.GetItemText(1, 1), "Ctrl + A");
    EXPECT_EQ(list.GetItemText(0, 1), "");

    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemText(0, 0), "挿入");
    EXPECT_EQ(list.GetItemData(0), 77);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

// Texts around the sizes of the first buffer and its doublings, with a
// double-byte character across each boundary.
TEST_F(ListViewTest, ReadsTextsOfAnyLength) {
    AddRows(1);
    for (size_t length : {0u, 1u, 253u, 254u, 255u, 256u, 257u, 511u, 512u, 1000u, 2049u}) {
        std::string text;
        while (text.size() + 2 <= length) text += text.size() % 3 == 0 ? "表" : "aa";
        // The loop adds two bytes at a time and stops one byte short of an odd length, such as 252
        // for 253. The double-byte character starts at each multiple of six, for example at 252
        // and 510.
        if (text.size() < length) text += "b";
        ASSERT_EQ(text.size(), length);
        ASSERT_TRUE(list.SetItemText(0, 1, text.c_str()));
        EXPECT_EQ(list.GetItemText(0, 1), text) << length;
    }
}

TEST_F(ListViewTest, SizesAColumnToItsHeaderOrItsWidestText) {
    struct Case {
        const char* heading;
        const char* text;
    };
    // In the first case the text is the wider one, in the second the heading, so measuring just
    // one of them fails a case.
    const Case cases[] = {
        {"項目", "ずっと長い項目の名前がここにあります"},
        {"とても長い見出しの文字列です", "短い"},
    };
    for (const Case& c : cases) {
        LVCOLUMNA column{LVCF_TEXT};
        column.pszText = const_cast<char*>(c.heading);
        ListView_SetColumn(list.m_hWnd, 0, &column);
        list.DeleteAllItems();
        list.InsertItem(0, c.text);
        // Back to a narrow column, so that the width left by the previous case can't satisfy the
        // checks.
        list.SetColumnWidth(0, 20);
        ASSERT_TRUE(list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER));
        const int width = ListView_GetColumnWidth(list.m_hWnd, 0);
        EXPECT_GE(width, ListView_GetStringWidth(list.m_hWnd, c.heading)) << c.heading;
        EXPECT_GE(width, ListView_GetStringWidth(list.m_hWnd, c.text)) << c.heading;
    }
}

TEST_F(ListViewTest, SelectsFocusesAndScrollsToAnItem) {
    AddRows(40);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
    // Going to 35 and then back to 2 asks for scrolling in both directions if the rows don't all
    // fit.
    for (int item : {35, 2}) {
        ASSERT_TRUE(list.SelectItem(item));
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), item) << item;
        EXPECT_EQ(list.GetNextItem(item, LVNI_SELECTED), -1) << item;  // the only one
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), item) << item;
        RECT row{LVIR_BOUNDS}, client{};
        ListView_GetItemRect(list.m_hWnd, item, &row, LVIR_BOUNDS);
        GetClientRect(list.m_hWnd, &client);
        EXPECT_TRUE(row.top >= client.top && row.bottom <= client.bottom) << item;
    }
    // Selecting row 2 also deselects row 35, but that change lacks LVIS_SELECTED in its new state
    // and so isn't recorded.
    EXPECT_EQ(dialog.selections, (std::vector<int>{35, 2}));
    EXPECT_TRUE(list.SetItemState(2, 0, LVIS_SELECTED));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
}

TEST_F(ListViewTest, ShowsImagesFromItsImageList) {
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
    ASSERT_EQ(images.AddIcon(IDI_PINWALL), 0);
    HIMAGELIST handle = images.GetSafeHandle();
    // A list view without LVS_SHAREIMAGELISTS destroys its image list with itself, so the wrapper
    // must give the handle up. The handle is read before Detach, which leaves the wrapper empty.
    EXPECT_EQ(list.SetImageList(images.Detach(), LVSIL_SMALL), nullptr);
    EXPECT_EQ(images.GetSafeHandle(), nullptr);
    EXPECT_EQ(ListView_GetImageList(list.m_hWnd, LVSIL_SMALL), handle);
    EXPECT_EQ(ListView_GetImageList(list.m_hWnd, LVSIL_NORMAL), nullptr);

    ASSERT_EQ(list.InsertItem(0, "画像つき", 0, 5), 0);
    LVITEMA item{LVIF_IMAGE};
    item.iItem = 0;
    ASSERT_TRUE(ListView_GetItem(list.m_hWnd, &item));
    EXPECT_EQ(item.iImage, 0);

    // A replaced list comes back whole, for the caller to destroy.
    CImageList larger;
    ASSERT_TRUE(larger.Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1));
    fw::ImageListHandle replaced(list.SetImageList(larger.Detach(), LVSIL_SMALL));
    EXPECT_EQ(replaced.Get(), handle);
    EXPECT_EQ(ImageList_GetImageCount(replaced.Get()), 1);
}

TEST(ImageList, HoldsTheImagesAddedToIt) {
    CImageList images;
    EXPECT_EQ(images.AddIcon(IDI_PINWALL), -1);  // no list yet
    EXPECT_EQ(images.GetImageCount(), 0);
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1));

    EXPECT_EQ(images.AddIcon(IDI_PINWALL), 0);
    EXPECT_EQ(images.AddIcon(4242), -1);  // no such icon
    EXPECT_EQ(images.GetImageCount(), 1);

    fw::WindowDc screen(nullptr);
    fw::Bitmap picture(CreateCompatibleBitmap(screen.Get(), 32, 16));  // two images side by side
    ASSERT_TRUE(picture);
    // Add returns the index of the first new image. The 32 pixel wide bitmap is cut into two 16
    // pixel images, 1 and 2, which makes three with the icon.
    EXPECT_EQ(images.Add(picture.Get(), nullptr), 1);
    EXPECT_EQ(images.GetImageCount(), 3);

    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(images.GetSafeHandle(), &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
}

}  // namespace
