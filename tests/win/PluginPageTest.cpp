// The plug-in page driven through its real list under Wine: the rows of our
// own plug-ins against what the plug-ins themselves report, the four sort
// directions clicked on the real headers, folders holding no plug-ins, the
// folder chooser and the Susie viewer's folder, and what OK stores.
#include "shell/PluginPage.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/PackedDib.h"
#include "framework/Handles.h"
#include "image/core/PngCodec.h"
#include "resources/resource.h"
#include "services/RegistryText.h"
#include "services/SettingIO.h"
#include "shell/SettingsSheet.h"
#include "susie/SusieInterface.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/ListRows.h"
#include "tests/win/SettingsShow.h"
#include "tests/win/TestFiles.h"

namespace {

constexpr char kOwnPlugins[] = PINWALL_PLUGIN_DIR "/";
constexpr char kTestPlugins[] = PINWALL_TEST_PLUGIN_DIR "/";
constexpr char kTestSusieKey[] = "Software\\PinboardWallTests\\Susie\\Plug-in";
// The limit includes the NUL, so at most 79 characters of a text remain.
constexpr size_t kSlotTextBytes = 80;  // what the host keeps of a plug-in's texts, with the NUL

HWND Page(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
HWND List(HWND sheet) { return GetDlgItem(Page(sheet), IDC_PLUGIN_LIST); }
std::string CountLine(HWND sheet) { return WindowText(GetDlgItem(Page(sheet), IDC_PLUGIN_COUNT)); }
std::string FolderText(HWND sheet) { return WindowText(GetDlgItem(Page(sheet), IDC_PLUGIN_FOLDER)); }
// Setting an edit control's text notifies its parent before the call returns, so a test can read
// the list and the count line straight afterwards.
void TypeFolder(HWND sheet, const std::string& folder) {
    SetWindowTextA(GetDlgItem(Page(sheet), IDC_PLUGIN_FOLDER), folder.c_str());
}

// Asks for column 1 alone, the file name, so each returned row holds a single text at index 0. The
// names come in the order shown, which is what the sorting tests compare.
std::vector<std::string> FileNames(HWND sheet) {
    std::vector<std::string> names;
    for (const auto& row : ListRowTexts(List(sheet), 1, 1)) names.push_back(row[0]);
    return names;
}

// Gives the icon index of each row in shown order. In the expected values 0 stands for a picture
// plug-in and 1 for the archive plug-in.
std::vector<int> RowImages(HWND sheet) {
    std::vector<int> images;
    for (int row = 0; row < ListView_GetItemCount(List(sheet)); ++row) {
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        ListView_GetItem(List(sheet), &item);
        images.push_back(item.iImage);
    }
    return images;
}

std::vector<std::string> Headings(HWND sheet) {
    std::vector<std::string> headings;
    HWND header = ListView_GetHeader(List(sheet));
    for (int column = 0; column < Header_GetItemCount(header); ++column) {
        char text[64] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        Header_GetItem(header, column, &item);
        headings.push_back(text);
    }
    return headings;
}

// A click in the middle of the visible part of a column's heading, as the mouse makes it.
// What a plug-in itself reports for an information number, as far as the host keeps it.
std::string ReportedInfo(const std::string& path, int infono) {
    // Failures come back as bracketed texts instead of an empty string, so a comparison with the
    // list shows which step failed.
    const fw::Library module(LoadLibraryA(path.c_str()));
    if (!module) return "(no library)";
    // GetProcAddress returns a generic function pointer. Going through void* converts it to the
    // plug-in's signature without a compiler warning about unrelated function types.
    const auto getPluginInfo =
        reinterpret_cast<SpiGetPluginInfo>(reinterpret_cast<void*>(GetProcAddress(module.Get(), "GetPluginInfo")));
    if (!getPluginInfo) return "(no GetPluginInfo)";
    // The buffer starts zeroed, so a text the plug-in leaves without its NUL still ends. The
    // plug-in may fill up to 200 bytes; the cut at index 79 then leaves what the host would show.
    char text[200] = {};
    getPluginInfo(infono, text, sizeof text);
    text[kSlotTextBytes - 1] = '\0';
    return text;
}

// Copies one plug-in, under another name if as is given, and overwrites a file already there. A
// failed ASSERT_TRUE marks the test as failed but returns from this helper only, so the caller
// carries on.
void CopyPlugin(const char* fromFolder, const char* file, const std::string& toFolder, const char* as = nullptr) {
    ASSERT_TRUE(CopyFileA((std::string(fromFolder) + file).c_str(), (toFolder + "\\" + (as ? as : file)).c_str(), FALSE))
        << file;
}

// Each test starts without a settings file or test registry key, and with a fresh folder whose
// "own" subfolder holds three picture plug-ins and one archive plug-in. Run opens the sheet on a
// given folder and lets a script work on it; a test usually copies what it sees into locals there
// and compares them once the sheet has closed.
class PluginPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteFileA(store.Path());
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\PinboardWallTests");
        folder = MakeTestFolder("plugin-page");
        own = folder + "\\own";
        CreateDirectoryA(own.c_str(), nullptr);
        for (const char* file : {"axpwzip.spi", "ifpwgif.spi", "ifpwpnm.spi", "ifpwwebp.spi"})
            CopyPlugin(kOwnPlugins, file, own);
    }
    void TearDown() override {
        DeleteFileA(store.Path());
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\PinboardWallTests");
        RemoveTree(folder);
    }

    std::string MakeFolder(const char* name) const {
        const std::string path = folder + "\\" + name;
        CreateDirectoryA(path.c_str(), nullptr);
        return path;
    }

    // Runs a sheet with the plug-in page alone, its folder setting first set
    // to pluginFolder, with script on it, OK answering the next messages; the sheet's result.
    INT_PTR Run(const std::string& pluginFolder, const std::function<void(HWND)>& script, int messagesAnswered = 0) {
        // Stored before the sheet opens, since the scripts expect the page to show this folder's
        // plug-ins from the start.
        EXPECT_TRUE(store.WriteString("DefaultData", "SpiFold", pluginFolder));
        DialogDriver driver;
        // The script is queued before DoModal, which returns only when the sheet is closed. Each
        // script must therefore end by clicking OK or Cancel.
        driver.Then([&](HWND sheet) {
            ShowSettingsPageWhenAsked();
            script(sheet);
        });
        // These answers are queued behind the sheet's own step, so they go to message boxes that
        // open while the script is still running.
        for (int i = 0; i < messagesAnswered; ++i) driver.ThenClick(IDOK);
        CPluginPage page;
        // Points the Susie lookup at a key under the tests' own registry branch, so the result
        // does not depend on a viewer installed on the machine.
        page.susieKey = kTestSusieKey;
        CPropertySheet sheet("plug-ins");
        sheet.AddPage(page);
        const INT_PTR result = sheet.DoModal();
        // Kept in the fixture because the driver ends with this function. Entry 0 is the sheet
        // itself, and message boxes follow from entry 1.
        seen = driver.seen();
        return result;
    }

    // The fallback "(none)" tells a missing entry apart from one stored as empty.
    std::string StoredFolder() const { return store.ReadString("DefaultData", "SpiFold", "(none)"); }

    CSettingIO store;
    std::string folder, own;
    std::vector<DialogDriver::Seen> seen;
};

TEST_F(PluginPageTest, ListsOurPluginsWithWhatTheyReportPicturesFirst) {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> images;
    std::vector<std::string> kindTexts;
    std::string count;
    int columnWidths[4] = {};
    Run(own, [&](HWND sheet) {
        headings = Headings(sheet);
        kindTexts = ItemNames(List(sheet));
        // Columns 1 to 3 are read, so in each row index 0 is the file name, 1 the extensions and 2
        // the information text.
        rows = ListRowTexts(List(sheet), 1, 3);
        images = RowImages(sheet);
        count = CountLine(sheet);
        for (int column = 0; column < 4; ++column) columnWidths[column] = ListView_GetColumnWidth(List(sheet), column);
        ClickButton(sheet, IDCANCEL);
    });
    EXPECT_EQ(headings, (std::vector<std::string>{"", "Plug-in", "対応拡張子", "INFORMATION"}));
    // The expected opening order: pictures by file name, then the archive plug-in, although
    // "axpwzip.spi" would come first by name alone.
    const char* const order[] = {"ifpwgif.spi", "ifpwpnm.spi", "ifpwwebp.spi", "axpwzip.spi"};
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string path = std::string(kOwnPlugins) + order[i];
        // Information number 2 fills the extensions column and number 1 the last one. Both are
        // asked from the plug-in file itself, and the two literal checks below would catch a case
        // where list and plug-in were wrong in the same way.
        EXPECT_EQ(rows[i], (std::vector<std::string>{order[i], ReportedInfo(path, 2), ReportedInfo(path, 1)}));
    }
    EXPECT_EQ(rows[0][1], "*.gif");
    EXPECT_EQ(rows[3][2], "Pinboard Wall ZIP plug-in 1.0");
    EXPECT_EQ(images, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(kindTexts, std::vector<std::string>(4, "")) << "the kind shows as its icon alone";
    // The label's wording changes with the count: this form goes with a number above zero, while
    // the tests of empty folders expect a slightly different sentence with 0.
    EXPECT_EQ(count, "【使用可能Plug-in数  4 個】");
    // Sized to their texts: wider than the width they are created with, the names widest.
    for (int column = 1; column < 4; ++column) EXPECT_GT(columnWidths[column], 40) << column;
    EXPECT_GT(columnWidths[3], columnWidths[1]);
}

TEST_F(PluginPageTest, HeadingClicksSortEachColumnOneWayThenTheOther) {
    // Upper case sorts among lower case; a name longer than the host keeps is cut.
    CopyPlugin(kOwnPlugins, "ifpwpnm.spi", own, "Zpnm.SPI");
    CopyPlugin(kTestPlugins, "longname.spi", own);
    struct Click {
        int column;
        std::vector<std::string> files;
    };
    // All clicks go to one sheet in this order, so each sort starts from the state the last one
    // left. The kind's opening direction outlasts the two clicks on column 1: its first click puts
    // axpwzip.spi on top. Turning a sort reverses the comparison, not the list: Zpnm.SPI and
    // ifpwpnm.spi have the same filter and name, so Zpnm.SPI stays ahead of ifpwpnm.spi in both
    // directions of columns 2 and 3.
    const Click clicks[] = {
        {1, {"axpwzip.spi", "ifpwgif.spi", "ifpwpnm.spi", "ifpwwebp.spi", "longname.spi", "Zpnm.SPI"}},
        {1, {"Zpnm.SPI", "longname.spi", "ifpwwebp.spi", "ifpwpnm.spi", "ifpwgif.spi", "axpwzip.spi"}},
        // The kind: the list opened ascending, so its first click turns it; equal kinds keep the table's order.
        {0, {"axpwzip.spi", "Zpnm.SPI", "ifpwgif.spi", "ifpwpnm.spi", "ifpwwebp.spi", "longname.spi"}},
        {0, {"Zpnm.SPI", "ifpwgif.spi", "ifpwpnm.spi", "ifpwwebp.spi", "longname.spi", "axpwzip.spi"}},
        // The filters "*.gif", "*.lng", "*.pnm;..." twice, "*.webp", "*.zip".
        {2, {"ifpwgif.spi", "longname.spi", "Zpnm.SPI", "ifpwpnm.spi", "ifpwwebp.spi", "axpwzip.spi"}},
        {2, {"axpwzip.spi", "ifpwwebp.spi", "Zpnm.SPI", "ifpwpnm.spi", "longname.spi", "ifpwgif.spi"}},
        // The names "Long Name ..." before "Pinboard Wall GIF ...", "... PNM ..." twice, "... WebP ...", "... ZIP ...".
        {3, {"longname.spi", "ifpwgif.spi", "Zpnm.SPI", "ifpwpnm.spi", "ifpwwebp.spi", "axpwzip.spi"}},
        {3, {"axpwzip.spi", "ifpwwebp.spi", "Zpnm.SPI", "ifpwpnm.spi", "ifpwgif.spi", "longname.spi"}},
    };
    std::vector<std::string> opened;
    std::vector<std::vector<std::string>> sorted;
    std::string longName;
    Run(own, [&](HWND sheet) {
        opened = FileNames(sheet);
        for (const auto& texts : ListRowTexts(List(sheet), 1, 3))
            if (texts[0] == "longname.spi") longName = texts[2];
        for (const Click& click : clicks) {
            ClickHeading(List(sheet), click.column);
            sorted.push_back(FileNames(sheet));
        }
        ClickButton(sheet, IDCANCEL);
    });
    // Of the five picture plug-ins Zpnm.SPI comes first here, although a click on the file name
    // column puts it last. This is the table's order, which equal rows fall back on.
    EXPECT_EQ(opened, (std::vector<std::string>{"Zpnm.SPI", "ifpwgif.spi", "ifpwpnm.spi", "ifpwwebp.spi",
                                                "longname.spi", "axpwzip.spi"}));
    // A fatal check, because the loop below uses the same index for both sequences.
    ASSERT_EQ(sorted.size(), std::size(clicks));
    for (size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i], clicks[i].files) << "click " << i;
    EXPECT_EQ(longName, ReportedInfo(std::string(kTestPlugins) + "longname.spi", 1));
    // Exactly 79 characters shows that the name really reached the limit. A shorter one would pass
    // the comparison above without testing the cut.
    EXPECT_EQ(longName.size(), kSlotTextBytes - 1);
}

TEST_F(PluginPageTest, FoldersWithoutUsablePluginsListWhatIsThereOrNothing) {
    // Not a library, a library without GetPreview, a name text without its NUL, one good plug-in.
    const std::string mixed = MakeFolder("mixed");
    WriteTextFile(mixed + "\\notaplugin.spi", "this is no library");
    CopyPlugin(kTestPlugins, "nopreview.spi", mixed);
    CopyPlugin(kTestPlugins, "badpicture.spi", mixed);
    CopyPlugin(kOwnPlugins, "ifpwgif.spi", mixed);
    const std::string empty = MakeFolder("empty");
    struct Case {
        std::string folder;
        std::vector<std::string> files;
        std::string count;
    };
    // Of the four files in the mixed folder only two are listed: the text file and the library
    // without GetPreview drop out, while a name text lacking its NUL does not disqualify a
    // plug-in. An empty folder, a missing one and an empty setting all give the same line with 0.
    const Case cases[] = {
        {mixed, {"badpicture.spi", "ifpwgif.spi"}, "【使用可能Plug-in数  2 個】"},
        {empty, {}, "【使用可能なPlug-in数は  0 個】"},
        {folder + "\\missing", {}, "【使用可能なPlug-in数は  0 個】"},
        {"", {}, "【使用可能なPlug-in数は  0 個】"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> files;
        std::string count, badName;
        Run(c.folder, [&](HWND sheet) {
            files = FileNames(sheet);
            count = CountLine(sheet);
            for (const auto& texts : ListRowTexts(List(sheet), 1, 3))
                if (texts[0] == "badpicture.spi") badName = texts[2];
            ClickButton(sheet, IDCANCEL);
        });
        EXPECT_EQ(files, c.files) << c.folder;
        EXPECT_EQ(count, c.count) << c.folder;
        // Both sides are cut at the same length, so even a name without its NUL has a definite
        // text to compare.
        if (c.folder == mixed) EXPECT_EQ(badName, ReportedInfo(mixed + "\\badpicture.spi", 1));
    }
}

TEST_F(PluginPageTest, EveryChangeOfTheFolderListsAgain) {
    const std::string empty = MakeFolder("empty");
    std::vector<std::vector<std::string>> steps;
    std::vector<std::string> counts;
    // Takes the rows and the count line together, so each step shows that both followed the change
    // of the edit.
    const auto record = [&](HWND sheet) {
        steps.push_back(FileNames(sheet));
        counts.push_back(CountLine(sheet));
    };
    Run(empty, [&](HWND sheet) {
        record(sheet);
        TypeFolder(sheet, own);
        record(sheet);
        TypeFolder(sheet, own.substr(0, own.size() - 1));  // one character less: no such folder
        record(sheet);
        ClickButton(sheet, IDCANCEL);
    });
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_TRUE(steps[0].empty());
    EXPECT_EQ(steps[1].size(), 4u);
    EXPECT_TRUE(steps[2].empty());
    EXPECT_EQ(counts, (std::vector<std::string>{"【使用可能なPlug-in数は  0 個】", "【使用可能Plug-in数  4 個】",
                                                "【使用可能なPlug-in数は  0 個】"}));
}

TEST_F(PluginPageTest, AFolderNotGivenInFullLoadsNothing) {
    // "own" and ".\own" name the plug-ins' folder only through the current
    // folder, where the system's search would find the libraries.
    char before[MAX_PATH] = {};
    // The current folder belongs to the whole process, so it is remembered here and put back after
    // the sheet has closed.
    GetCurrentDirectoryA(sizeof before, before);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    std::vector<std::string> counts;
    // The full path is listed first as a control: its 4 plug-ins show that the zeros that follow
    // come from the way the folder is written, not from its contents.
    Run(own, [&](HWND sheet) {
        counts.push_back(CountLine(sheet));
        for (const char* relative : {"own", ".\\own"}) {
            TypeFolder(sheet, relative);
            counts.push_back(CountLine(sheet));
        }
        ClickButton(sheet, IDCANCEL);
    });
    // Restored before the checks and before TearDown, because Windows does not remove a folder
    // that is a process's current one.
    SetCurrentDirectoryA(before);
    EXPECT_EQ(counts, (std::vector<std::string>{"【使用可能Plug-in数  4 個】", "【使用可能なPlug-in数は  0 個】",
                                                "【使用可能なPlug-in数は  0 個】"}));
}

// The chooser works on a folder of drive C: (seeded with a folder of the
// test program's drive, Wine's chooser walks that whole drive first).
TEST_F(PluginPageTest, BrowseTakesTheChosenFolderAndCancelKeepsTheEdit) {
    const std::string start = "C:\\windows", chosen = "C:\\pinwall-plugin-page";
    // Clears what an interrupted run may have left, since CreateDirectoryA fails on an existing
    // folder.
    RemoveTree(chosen);
    ASSERT_TRUE(CreateDirectoryA(chosen.c_str(), nullptr));
    CopyPlugin(kOwnPlugins, "ifpwgif.spi", chosen);
    std::string afterOK, afterCancel, count;
    std::vector<DialogDriver::Seen> chooserSeen;
    Run(start, [&](HWND sheet) {
        // One driver a chooser: the sheet, active again after one, is no chooser to answer.
        {
            DialogDriver chooser;
            chooser.ThenClick(IDCANCEL);
            // The click returns only after the chooser has closed, so its answer has to be queued
            // beforehand and the edit can be read on the next line.
            ClickButton(Page(sheet), IDC_PLUGIN_BROWSE);
            afterCancel = FolderText(sheet);
            // Copied out before the block ends the driver. at(0) throws if no chooser appeared,
            // where plain indexing would read past the end.
            chooserSeen.push_back(chooser.seen().at(0));
        }
        {
            DialogDriver chooser;
            chooser.Then([&](HWND box) {
                // TRUE says that the last argument is a path string; with FALSE the chooser would
                // take it as an item identifier list.
                SendMessageA(box, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(chosen.c_str()));
                ClickButton(box, IDOK);
            });
            ClickButton(Page(sheet), IDC_PLUGIN_BROWSE);
            afterOK = FolderText(sheet);
            count = CountLine(sheet);
            chooserSeen.push_back(chooser.seen().at(0));
        }
        ClickButton(sheet, IDOK);
    });
    // This folder lies outside the fixture's own, so TearDown would not remove it. It goes once
    // the sheet has closed and before any check.
    RemoveTree(chosen);
    EXPECT_EQ(afterCancel, start);
    EXPECT_EQ(afterOK, chosen);
    EXPECT_EQ(count, "【使用可能Plug-in数  1 個】");
    ASSERT_EQ(chooserSeen.size(), 2u);
    // The first entry is the cancelled chooser. Its text is the prompt asking for the folder that
    // holds the plug-ins.
    EXPECT_EQ(chooserSeen[0].text, "Susie32 Plug-inのあるディレクトリを指定して下さい。");
    EXPECT_EQ(StoredFolder(), chosen);
}

TEST_F(PluginPageTest, SearchTakesTheSusieViewersFolderOrSaysItIsMissing) {
    std::string missing, found;
    int rowsFound = 0;
    Run(
        own,
        [&](HWND sheet) {
            // The edit is moved away from the folder the sheet opened with. Otherwise neither
            // keeping the text nor finding "own" would show as a change.
            TypeFolder(sheet, folder);
            ClickButton(Page(sheet), IDC_PLUGIN_SEARCH);  // no key yet: the message, the edit kept
            missing = FolderText(sheet);
            HKEY opened = nullptr;
            // The key is created only now, so one sheet sees both cases: the first search without
            // it and the second with it.
            ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestSusieKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                                      nullptr),
                      ERROR_SUCCESS);
            const fw::RegKey key(opened);
            // The size of a REG_SZ value counts its terminating NUL, hence the + 1.
            RegSetValueExA(key.Get(), "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(own.c_str()),
                           static_cast<DWORD>(own.size() + 1));
            ClickButton(Page(sheet), IDC_PLUGIN_SEARCH);
            found = FolderText(sheet);
            rowsFound = ListView_GetItemCount(List(sheet));
            ClickButton(sheet, IDCANCEL);
        },
        1);
    EXPECT_EQ(missing, folder);
    // The sheet and one message box: the second search found the folder and showed no further
    // message.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, "Susieがインストールされていないため、\nプラグインの検索はできません。");
    EXPECT_EQ(seen[1].icon, DialogDriver::Icon::Warning);
    EXPECT_EQ(found, own);
    EXPECT_EQ(rowsFound, 4);
    EXPECT_EQ(StoredFolder(), own) << "Cancel stores nothing";
}

TEST_F(PluginPageTest, OKStoresTheFolderOnlyWhenThePageWasShown) {
    // The zero-based position of the plug-in page in the full settings sheet, unlike Run's sheet,
    // where it is the only page.
    const int kPluginTab = 2;
    // Opens the full settings sheet with its own driver instead of using Run, which would first
    // rewrite the folder setting and so destroy the quoted line this test watches. With visit
    // false the sheet is closed by OK without the plug-in page being selected.
    const auto runSheet = [&](bool visit) {
        DialogDriver driver;
        driver.Then([&](HWND sheet) {
            if (visit) {
                // The page has to be selected first, because TypeFolder looks for the edit on the
                // sheet's current page.
                PropSheet_SetCurSel(sheet, nullptr, kPluginTab);
                TypeFolder(sheet, folder);
            }
            ClickButton(sheet, IDOK);
        });
        CMyPropertySheet sheet(nullptr, SheetPages::All);
        return sheet.DoModal();
    };
    // Quoted as no write of the key would leave it (reading drops the quotes).
    const std::string untouched = "SpiFold=\"" + own + "\"\r\n";
    WriteTextFile(store.Path(), "[DefaultData]\r\n" + untouched);
    EXPECT_EQ(runSheet(false), IDOK);
    // Compares the file's raw text, because StoredFolder returns the same folder with or without
    // the quotes and would not notice a rewrite.
    EXPECT_NE(ReadTextFile(store.Path()).find(untouched), std::string::npos) << "the page was never shown";
    EXPECT_EQ(StoredFolder(), own);
    EXPECT_EQ(runSheet(true), IDOK);
    // The second run works on the file the first one left, so the changed value comes from
    // visiting the page and typing there.
    EXPECT_EQ(StoredFolder(), folder);
}

}  // namespace
