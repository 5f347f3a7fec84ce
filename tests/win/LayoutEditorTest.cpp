// The album layout editor on the real desktop: its size and toolbar, pictures
// dropped on it up to the twenty slots and their failures, catalogues and the
// message they send, the stacking ranks, the background and bulk edit, the
// busy rule of the buttons, and exit with its questions.
#include "album/LayoutEditor.h"
#include "catalogue/CatalogueSet.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "album/AlbumStore.h"
#include "album/core/AlbumHeader.h"
#include "album/core/PhotoScale.h"
#include "catalogue/ArchiveCatalogueDlg.h"
#include "catalogue/FolderCatalogueDlg.h"
#include "image/core/BmpCodec.h"
#include "image/core/Filters.h"
#include "image/core/JpegCodec.h"
#include "image/core/PngCodec.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/SettingIO.h"
#include "shell/BasicPage.h"
#include "tests/core/PpmPicture.h"
#include "tests/win/DesktopRegistry.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/DroppedFiles.h"
#include "tests/win/FailingAllocation.h"
#include "tests/win/ListRows.h"
#include "tests/win/RealInput.h"
#include "tests/win/SolidPicture.h"
#include "tests/win/TestFiles.h"

namespace {

constexpr char kLimitMessage[] = "最大表示枚数を超えました。\n表示可能枚数は 20 枚までです。";

// The editor with its dialogs answered by the test: each hook notes what it
// was given and answers with the values set, or cancels when none are.
class TestEditor : public CLayoutEditor {
public:
    TestEditor() : CLayoutEditor(MakeCatalogueSet) {}
    std::optional<AlbumBackground> backgroundAnswer;
    int gridStepAnswer = 1;
    int backgroundAsked = 0;
    std::optional<BulkEditMemory> bulkAnswer;
    std::vector<BulkEditMemory> bulkShown;
    std::function<std::unique_ptr<CAlbumComposer>(HWND)> composer;

protected:
    bool AskBackground(AlbumBackground& background, int& gridStep) override {
        ++backgroundAsked;
        if (!backgroundAnswer) return false;
        background = *backgroundAnswer;
        gridStep = gridStepAnswer;
        return true;
    }
    bool AskBulkEdit(BulkEditMemory& memory) override {
        bulkShown.push_back(memory);
        if (!bulkAnswer) return false;
        memory = *bulkAnswer;
        return true;
    }
    std::unique_ptr<CAlbumComposer> MakeComposer() override {
        return composer ? composer(m_hWnd) : CLayoutEditor::MakeComposer();
    }
};

class LayoutEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = MakeTestFolder("layout-editor") + "\\";
        const struct {
            const char* key;
            int value;
        } defaults[] = {{settings::kDirListNewWindow.name, 0}, {settings::kDirListSeparateMode.name, 1},
                        {settings::kFrameWidth.name, 0}, {settings::kFrameColour.name, 0xFFFFFF}};
        for (const auto& entry : defaults) settings_.WriteInt(settings::kDefaultData, entry.key, entry.value);
        settings_.WriteString(settings::kDefaultData, settings::kSpiFold.name, "");
    }
    void TearDown() override {
        if (IsWindow(window_)) editor_.DestroyWindow();
        RemoveTree(folder_.substr(0, folder_.size() - 1));
    }

    void Open() {
        ASSERT_TRUE(editor_.Create());
        window_ = editor_.m_hWnd;
        ASSERT_TRUE(IsWindow(window_));
    }

    // Writes a picture of the given size and colour and gives its path.
    std::string Picture(const std::string& name, int width = 40, int height = 30, COLORREF colour = RGB(200, 0, 0)) {
        const std::string path = folder_ + name;
        const PackedDib picture = Solid(width, height, colour);
        EXPECT_TRUE(WriteBmp(path.c_str(), picture, picture.Length())) << path;
        return path;
    }

    // Answers the next message box (skipping the windows that are none) with the button.
    void AnswerNextBox(int button = IDOK) {
        driver_.Then([this, button](HWND dialog) {
            const std::string caption = WindowText(dialog);
            if (caption != text::kAppCaption && caption != text::kLoadErrorCaption) return AnswerNextBox(button);
            ClickButton(dialog, button);
        });
    }
    // The message boxes seen so far, as caption and text.
    std::vector<std::pair<std::string, std::string>> Boxes() const {
        std::vector<std::pair<std::string, std::string>> boxes;
        for (const DialogDriver::Seen& seen : driver_.seen())
            if (seen.hasIcon) boxes.push_back({seen.caption, seen.text});
        return boxes;
    }

    std::vector<std::string> PinnedPaths() {
        std::vector<std::string> paths;
        for (const auto& panel : editor_.Slots())
            if (panel->InUse()) paths.push_back(panel->path);
        return paths;
    }
    CPhotoPanel& Slot(int slot) { return *editor_.Slots()[slot]; }
    void Command(UINT id) { SendMessageA(window_, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    bool ButtonEnabled(UINT id) const { return editor_.ToolBar().IsButtonEnabled(id); }

    std::string folder_;
    CSettingIO settings_;
    DialogDriver driver_;
    TestEditor editor_;
    HWND window_ = nullptr;
};

std::vector<bool>* g_buttonsSeen = nullptr;
const CLayoutEditor* g_watched = nullptr;

// Notes the buttons' states once the editor's timer had its turns inside a menu's loop, then closes the menu.
void CALLBACK LookAtButtonsAndCloseMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    for (UINT id : {ID_EDITOR_COMPOSE, ID_EDITOR_BULK_EDIT, ID_EDITOR_BACKGROUND, ID_EDITOR_EXIT})
        g_buttonsSeen->push_back(g_watched->ToolBar().IsButtonEnabled(id));
    EndMenu();
}

}  // namespace

// Just the toolbar shows: the fourth button's corner plus the frame, caption and margins; top-most.
TEST_F(LayoutEditorTest, TheWindowFitsItsFourButtonsAndStaysOnTop) {
    Open();
    const CToolBar& bar = editor_.ToolBar();
    const RECT last = bar.GetItemRect(3);
    const RECT window = editor_.GetWindowRect();
    EXPECT_EQ(window.right - window.left, GetSystemMetrics(SM_CXDLGFRAME) + last.right + 15);
    EXPECT_EQ(window.bottom - window.top,
              GetSystemMetrics(SM_CYCAPTION) + last.bottom + 2 * GetSystemMetrics(SM_CYDLGFRAME) + 6);
    EXPECT_TRUE(GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    const UINT expected[] = {ID_EDITOR_COMPOSE, ID_EDITOR_BULK_EDIT, ID_EDITOR_BACKGROUND, ID_EDITOR_EXIT};
    ASSERT_EQ(SendMessageA(bar.m_hWnd, TB_BUTTONCOUNT, 0, 0), 4);
    for (int i = 0; i < 4; ++i) {
        TBBUTTON button{};
        SendMessageA(bar.m_hWnd, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        EXPECT_EQ(static_cast<UINT>(button.idCommand), expected[i]) << i;
        EXPECT_EQ(button.iBitmap, i) << "each button its own image";
    }
    // Without photos only the bulk edit waits.
    EXPECT_TRUE(ButtonEnabled(ID_EDITOR_COMPOSE));
    EXPECT_FALSE(ButtonEnabled(ID_EDITOR_BULK_EDIT));
    EXPECT_TRUE(ButtonEnabled(ID_EDITOR_BACKGROUND));
    EXPECT_TRUE(ButtonEnabled(ID_EDITOR_EXIT));
}

// Each item in turn until the first that fails; the rest are not looked at.
TEST_F(LayoutEditorTest, DroppedItemsPinInTurnUntilTheFirstFailure) {
    std::vector<std::string> pictures;
    for (int i = 0; i < 25; ++i)
        pictures.push_back(Picture("photo" + std::to_string(i) + ".bmp", 20 + i, 10 + i, RGB(10 * i, 50, 100)));
    WriteTextFile(folder_ + "notes.bmp", "no picture in here");
    const std::string missing = folder_ + "gone.bmp";
    const std::string notPicture = folder_ + "notes.bmp";
    const struct {
        const char* what;
        std::vector<std::string> dropped;
        size_t pinned;  // the first ones dropped
        const char* caption;
        const char* message;
    } cases[] = {
        {"25 pictures", pictures, 20, text::kAppCaption, kLimitMessage},
        {"second not a picture", {pictures[0], notPicture, pictures[1]}, 1, text::kLoadErrorCaption, nullptr},
        {"second missing", {pictures[0], missing, pictures[1]}, 1, text::kAppCaption, "パスが見つかりませんでした。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t boxesBefore = Boxes().size();
        {
            TestEditor editor;
            ASSERT_TRUE(editor.Create());
            AnswerNextBox();
            DropFiles(editor.m_hWnd, c.dropped);
            std::vector<std::string> pinned;
            for (const auto& panel : editor.Slots())
                if (panel->InUse()) pinned.push_back(panel->path);
            EXPECT_EQ(pinned, std::vector<std::string>(c.dropped.begin(), c.dropped.begin() + c.pinned));
            const auto boxes = Boxes();
            ASSERT_EQ(boxes.size(), boxesBefore + 1);
            EXPECT_EQ(boxes.back().first, c.caption);
            if (c.message) EXPECT_EQ(boxes.back().second, c.message);
            if (c.pinned == 20) {
                // The photo in slot 19 opens where the slot rule puts it.
                const int h = GetSystemMetrics(SM_CYCAPTION);
                const RECT r = editor.Slots()[19]->GetWindowRect();
                EXPECT_EQ(r.left, 9 * h);
                EXPECT_EQ(r.top, 9 * h + h);
                EXPECT_EQ(r.right - r.left, 39);
            }
            editor.DestroyWindow();
        }
    }
}

// A folder opens a folder catalogue; with one catalogue at a time an archive then closes it.
// A picture picked in the catalogue is pinned; the same message from anyone else is not read.
TEST_F(LayoutEditorTest, CataloguesOpenByTheRulesAndSendTheirPictures) {
    settings_.WriteInt(settings::kDefaultData, settings::kDirListSeparateMode.name, 0);
    settings_.WriteString(settings::kDefaultData, settings::kSpiFold.name, PINWALL_PLUGIN_DIR);
    CreateDirectoryA((folder_ + "photos").c_str(), nullptr);
    Picture("photos\\one.bmp", 40, 30, RGB(0, 160, 0));
    const std::string elsewhere = Picture("small.bmp");
    Open();
    SendMessageA(window_, WM_EDITOR_PICTURE, reinterpret_cast<WPARAM>(elsewhere.c_str()), 0);
    EXPECT_TRUE(PinnedPaths().empty()) << "not sent by a catalogue";

    DropFiles(window_, {folder_ + "photos"});
    auto& catalogues = static_cast<CCatalogueSet&>(editor_.Catalogues());
    ASSERT_TRUE(catalogues.FolderWindow(0).IsOpen());
    const HWND list = catalogues.FolderWindow(0).ListView();
    DoubleClickItem(list, ItemNamed(list, "one.bmp"));
    EXPECT_EQ(PinnedPaths(), std::vector<std::string>{folder_ + "photos\\one.bmp"});

    DropFiles(window_, {std::string(PINWALL_FIXTURES) + "/zip/python.zip"});
    EXPECT_TRUE(catalogues.ArchiveWindow(0).IsOpen());
    EXPECT_FALSE(catalogues.FolderWindow(0).IsOpen()) << "the shared window mode keeps one catalogue";
    EXPECT_EQ(catalogues.OpenCount(), 1);
    EXPECT_EQ(PinnedPaths().size(), 1u) << "a catalogue counts as success, the photo stays";
    EXPECT_TRUE(Boxes().empty());
}

// A, B, C ranked 1, 2, 3: focusing C gives 2, 3, 1; sending A to the back then 3, 2, 1,
// and C, the front photo, lies above the others with the editor on top of all.
TEST_F(LayoutEditorTest, RanksFollowFocusAndSendingToTheBack) {
    Open();
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) ASSERT_TRUE(editor_.AddPhoto(Picture(name).c_str()));
    auto ranks = [&] { return std::vector<int>{Slot(0).rank, Slot(1).rank, Slot(2).rank}; };
    EXPECT_EQ(ranks(), (std::vector<int>{3, 2, 1})) << "each new photo comes to the front";
    SetFocus(Slot(1).m_hWnd);
    SetFocus(Slot(0).m_hWnd);
    ASSERT_EQ(ranks(), (std::vector<int>{1, 2, 3}));

    SetFocus(Slot(2).m_hWnd);
    EXPECT_EQ(ranks(), (std::vector<int>{2, 3, 1}));
    Slot(0).RunCommand(ID_PHOTO_TO_BACK);
    EXPECT_EQ(ranks(), (std::vector<int>{3, 2, 1}));

    // Window order from the top: the editor (top-most) before C, C before B and A.
    std::vector<HWND> order;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == window_ || w == Slot(0).m_hWnd || w == Slot(1).m_hWnd || w == Slot(2).m_hWnd) order.push_back(w);
    EXPECT_EQ(order, (std::vector<HWND>{window_, Slot(2).m_hWnd, Slot(1).m_hWnd, Slot(0).m_hWnd}));

    // A press on the editor's border brings the front photo back above one raised by other means.
    SetWindowPos(Slot(0).m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    auto above = [](HWND upper, HWND lower) {
        for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
            if (w == lower) return true;
        return false;
    };
    ASSERT_TRUE(above(Slot(0).m_hWnd, Slot(2).m_hWnd));
    SendMessageA(window_, WM_NCLBUTTONDOWN, HTBORDER, 0);
    EXPECT_TRUE(above(Slot(2).m_hWnd, Slot(0).m_hWnd));
}

// The toolbar button and command 3 open the background settings; OK hands the grid step to every photo.
TEST_F(LayoutEditorTest, BackgroundSettingsReachEveryPhoto) {
    Open();
    ASSERT_TRUE(editor_.AddPhoto(Picture("a.bmp").c_str()));
    ASSERT_TRUE(editor_.AddPhoto(Picture("b.bmp").c_str()));
    const struct {
        UINT command;
        bool ok;
        int mode;
        int step;  // expected afterwards
    } cases[] = {{ID_EDITOR_BACKGROUND, true, AlbumBackground::kOwnColour, 8},
                 {ID_EDITOR_BACKGROUND_KEY, true, AlbumBackground::kDesktopColour, 12},
                 {ID_EDITOR_BACKGROUND, false, AlbumBackground::kDesktopColour, 12}};
    int asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        editor_.backgroundAnswer.reset();
        if (c.ok) editor_.backgroundAnswer = AlbumBackground{c.mode, RGB(1, 2, 3)};
        editor_.gridStepAnswer = c.ok ? c.step : 40;
        Command(c.command);
        EXPECT_EQ(editor_.backgroundAsked, ++asked);
        EXPECT_EQ(editor_.Background().mode, c.mode);
        EXPECT_EQ(editor_.GridStep(), c.step);
        EXPECT_EQ(Slot(0).gridStep, c.step);
        EXPECT_EQ(Slot(1).gridStep, c.step);
    }
}

// Only "枠を変更する": every photo re-framed, no size changed; the memory is kept for the next time.
TEST_F(LayoutEditorTest, BulkEditWithOnlyTheFrameReframesEveryPhoto) {
    settings_.WriteInt(settings::kDefaultData, settings::kFrameWidth.name, 3);
    settings_.WriteInt(settings::kDefaultData, settings::kFrameColour.name, RGB(0, 0, 255));
    Open();
    AnswerNextBox();
    Command(ID_EDITOR_BULK_EDIT);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].second, "写真が１枚も貼られていません…(；；)");
    EXPECT_TRUE(editor_.bulkShown.empty());

    ASSERT_TRUE(editor_.AddPhoto(Picture("a.bmp", 64, 48).c_str()));
    ASSERT_TRUE(editor_.AddPhoto(Picture("b.bmp", 100, 50).c_str()));
    Slot(1).SetPercent(50);
    BulkEditMemory answer;
    answer.changeFrame = true;
    answer.frameWidth = 6;
    answer.frameColour = RGB(255, 0, 0);
    answer.percent = 200;  // not applied: the size box is clear
    editor_.bulkAnswer = answer;
    Command(ID_EDITOR_BULK_EDIT);
    ASSERT_EQ(editor_.bulkShown.size(), 1u);
    EXPECT_EQ(editor_.bulkShown[0].frameWidth, 3) << "starts at WakuSize";
    EXPECT_EQ(editor_.bulkShown[0].frameColour, RGB(0, 0, 255)) << "starts at WakuColor";
    const struct {
        int slot;
        PhotoSize size;
        int percent;
    } expected[] = {{0, {64, 48}, 100}, {1, {50, 25}, 50}};
    for (const auto& e : expected) {
        const CPhotoPanel& panel = Slot(e.slot);
        EXPECT_EQ(panel.Size().width, e.size.width) << e.slot;
        EXPECT_EQ(panel.Size().height, e.size.height) << e.slot;
        EXPECT_EQ(panel.Percent(), e.percent) << e.slot;
        EXPECT_EQ(panel.frameWidth, 6) << e.slot;
        EXPECT_EQ(panel.frameColour, RGB(255, 0, 0)) << e.slot;
        const RECT r = panel.GetWindowRect();
        EXPECT_EQ(r.right - r.left, e.size.width + 12) << e.slot;
        EXPECT_EQ(r.bottom - r.top, e.size.height + 12) << e.slot;
    }
    editor_.bulkAnswer.reset();
    Command(ID_EDITOR_BULK_EDIT);
    ASSERT_EQ(editor_.bulkShown.size(), 2u);
    EXPECT_TRUE(editor_.bulkShown[1].changeFrame) << "the memory of the last OK";
    EXPECT_EQ(editor_.bulkShown[1].frameWidth, 6);
}

// The arrangement after the frame change: side by side over the whole screen
// with the frame width as the gap, the percent none.
TEST_F(LayoutEditorTest, BulkEditArrangesThePhotosToFillTheScreen) {
    Open();
    ASSERT_TRUE(editor_.AddPhoto(Picture("a.bmp", 64, 48).c_str()));
    ASSERT_TRUE(editor_.AddPhoto(Picture("b.bmp", 100, 50).c_str()));
    BulkEditMemory answer;
    answer.changeFrame = true;
    answer.arrange = true;
    answer.frameWidth = 4;
    editor_.bulkAnswer = answer;
    Command(ID_EDITOR_BULK_EDIT);
    const RECT a = Slot(0).GetWindowRect(), b = Slot(1).GetWindowRect();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_TRUE(a.right + 4 <= b.left || b.right + 4 <= a.left || a.bottom + 4 <= b.top || b.bottom + 4 <= a.top)
        << "apart by at least the gap";
    for (const RECT& r : {a, b}) {
        EXPECT_GE(r.left, 4);
        EXPECT_GE(r.top, 4);
        EXPECT_LE(r.right, screenWidth - 4);
        EXPECT_LE(r.bottom, screenHeight - 4);
    }
    EXPECT_TRUE(a.left == 4 || a.top == 4) << "the layout reaches the screen's edge gap";
    for (int slot : {0, 1}) {
        EXPECT_EQ(Slot(slot).Percent(), kNoPercent) << slot;
        EXPECT_EQ(Slot(slot).frameWidth, 4) << slot;
        EXPECT_GT(Slot(slot).Size().width, 100) << "enlarged to fill: " << slot;
    }
    EXPECT_TRUE(Boxes().empty());
}

// Escape: without photos the editor closes at once; with one it asks, and No keeps everything.
TEST_F(LayoutEditorTest, ExitAsksOnlyWhenPhotosArePinned) {
    const struct {
        bool photo;
        int answer;  // 0: no question expected
        bool closes;
    } cases[] = {{false, 0, true}, {true, IDNO, false}, {true, IDYES, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.photo << " " << c.answer);
        TestEditor editor;
        ASSERT_TRUE(editor.Create());
        const HWND window = editor.m_hWnd;
        HWND panel = nullptr;
        if (c.photo) {
            ASSERT_TRUE(editor.AddPhoto(Picture("a.bmp").c_str()));
            panel = editor.Slots()[0]->m_hWnd;
            SetFocus(window);
        }
        const size_t boxesBefore = Boxes().size();
        if (c.answer) AnswerNextBox(c.answer);
        SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), boxesBefore + (c.answer ? 1 : 0));
        if (c.answer) EXPECT_EQ(boxes.back().second, "作成中のアルバムは破棄されます。\nよろしいですか？");
        EXPECT_EQ(IsWindow(window) != FALSE, !c.closes);
        if (panel) EXPECT_EQ(IsWindow(panel) != FALSE, !c.closes) << "the photo goes with the editor";
        if (IsWindow(window)) editor.DestroyWindow();
    }
}

// While a photo's menu is open the photo is busy and every button waits; after it they work again.
TEST_F(LayoutEditorTest, ButtonsWaitWhileAPhotoIsBusy) {
    Open();
    ASSERT_TRUE(editor_.AddPhoto(Picture("a.bmp").c_str()));
    const UINT buttons[] = {ID_EDITOR_COMPOSE, ID_EDITOR_BULK_EDIT, ID_EDITOR_BACKGROUND, ID_EDITOR_EXIT};
    ASSERT_TRUE(PumpUntil([&] { return ButtonEnabled(ID_EDITOR_BULK_EDIT); }));
    std::vector<bool> seen;
    g_buttonsSeen = &seen;
    g_watched = &editor_;
    SetTimer(nullptr, 0, 400, LookAtButtonsAndCloseMenu);
    SendMessageA(Slot(0).m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(seen, std::vector<bool>(4, false));
    EXPECT_FALSE(Slot(0).IsBusy());
    ASSERT_TRUE(PumpUntil([&] {
        for (UINT id : buttons)
            if (!ButtonEnabled(id)) return false;
        return true;
    }));
}

// Twenty 12-megapixel photos with their as-loaded copies fit the program's
// address space (48 megapixels as the twentieth too); a photo that cannot be
// held ends in its failure message with its slot free and no window left.
TEST_F(LayoutEditorTest, TwentyLargePhotosPinAndOneThatCannotBeHeldFailsCleanly) {
    const std::string large = folder_ + "12mp.jpg";
    const std::string huge = folder_ + "48mp.jpg";
    ASSERT_TRUE(WriteJpeg(Solid(4000, 3000, RGB(30, 90, 160)), large.c_str(), 75));
    ASSERT_TRUE(WriteJpeg(Solid(8000, 6000, RGB(160, 90, 30)), huge.c_str(), 75));
    Open();
    // A failure's box is answered, so that a failing run ends instead of waiting.
    AnswerNextBox();
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(editor_.AddPhoto(large.c_str())) << i;
    ASSERT_TRUE(editor_.AddPhoto(huge.c_str()));
    ASSERT_TRUE(Boxes().empty());
    const PhotoSize screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const PhotoSize start = StartSizeOnScreen({8000, 6000}, screen, 0).picture;
    EXPECT_EQ(Slot(19).Size().width, start.width);
    Slot(19).RemovePanel();

    // The decoded block refused (1st of its length), then its as-loaded copy
    // (2nd): the photo is read at the reduction its start size needs.
    const PhotoSize held = ReducedSize({8000, 6000}, CoveringReduction({8000, 6000}, start));
    const size_t block = sizeof(DibHeader) + RowStride(held.width, 24) * held.height;
    const struct {
        int refused;
        const char* caption;
        std::string message;  // empty: the loader's own
    } cases[] = {{1, text::kLoadErrorCaption, ""},
                 {2, text::kAppCaption, "画像ファイルの展開に失敗しました。\n【" + huge + "】"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        const size_t boxesBefore = Boxes().size();
        if (driver_.pendingScripts() == 0) AnswerNextBox();
        {
            const FailingAllocation refusal(block, c.refused);
            EXPECT_FALSE(editor_.AddPhoto(huge.c_str()));
            EXPECT_TRUE(refusal.Refused());
        }
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), boxesBefore + 1);
        EXPECT_EQ(boxes.back().first, c.caption);
        if (!c.message.empty()) EXPECT_EQ(boxes.back().second, c.message);
        EXPECT_FALSE(Slot(19).InUse());
        EXPECT_EQ(Slot(19).m_hWnd, nullptr) << "no half-made panel";
    }
    EXPECT_TRUE(editor_.AddPhoto(large.c_str())) << "the slot is free for the next photo";
    EXPECT_EQ(PinnedPaths().size(), 20u);
}

namespace {

// Composition whose comment is cancelled or typed in; nothing is written in the first case.
class CommentComposer : public CAlbumComposer {
public:
    CommentComposer(HWND editor, const AlbumStore& store, bool typed)
        : CAlbumComposer(editor, store), typed_(typed) {}

protected:
    bool AskComment(std::string& comment) override {
        comment = "comment";
        return typed_;
    }

private:
    bool typed_;
};

}  // namespace

// Enter composes: a cancelled comment keeps the editor and its photos, a finished album closes both.
TEST_F(LayoutEditorTest, ComposeClosesTheEditorOnlyWhenTheAlbumIsMade) {
    const SavedWallpaper saved;
    const AlbumStore store(folder_.c_str());
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed);
        TestEditor editor;
        editor.composer = [&](HWND window) { return std::make_unique<CommentComposer>(window, store, typed); };
        ASSERT_TRUE(editor.Create());
        const HWND window = editor.m_hWnd;
        ASSERT_TRUE(editor.AddPhoto(Picture("a.bmp").c_str()));
        const HWND panel = editor.Slots()[0]->m_hWnd;
        SendMessageA(window, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(IsWindow(window) != FALSE, !typed);
        EXPECT_EQ(IsWindow(panel) != FALSE, !typed);
        AlbumEntry entries[2] = {};
        EXPECT_EQ(store.EnumerateAlbums(entries, 2), typed ? 1 : 0);
        if (IsWindow(window)) editor.DestroyWindow();
    }
    EXPECT_TRUE(Boxes().empty());
}

// A press in the client area under the toolbar moves the editor; where it was closed it opens again.
TEST_F(LayoutEditorTest, TheEditorMovesByItsClientAreaAndKeepsItsPlace) {
    settings_.WriteString(settings::kSystemData, settings::kInputWindowData.name, "");
    Open();
    SetWindowPos(window_, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const RECT bar = editor_.ToolBar().GetWindowRect();
    const RECT client = editor_.GetClientRect();
    POINT below{client.right - 3, client.bottom - 2};
    ClientToScreen(window_, &below);
    ASSERT_GT(below.y, bar.bottom - 1) << "a strip of client area lies under the toolbar";
    RealDrag(below, {below.x + 60, below.y + 40});
    const RECT moved = editor_.GetWindowRect();
    EXPECT_EQ(moved.left, 360);
    EXPECT_EQ(moved.top, 240);

    SendMessageA(window_, WM_COMMAND, IDCANCEL, 0);
    ASSERT_FALSE(IsWindow(window_));
    TestEditor again;
    ASSERT_TRUE(again.Create());
    const RECT reopened = again.GetWindowRect();
    EXPECT_EQ(reopened.left, 360);
    EXPECT_EQ(reopened.top, 240);
    EXPECT_EQ(reopened.right - reopened.left, moved.right - moved.left) << "still just the toolbar";
    again.DestroyWindow();
}

// Global, where argument-dependent lookup finds them for the geometry type.
static bool operator==(PhotoSize a, PhotoSize b) { return a.width == b.width && a.height == b.height; }
static std::ostream& operator<<(std::ostream& out, PhotoSize s) { return out << s.width << " x " << s.height; }

namespace {

PhotoSize SizeOf(const PackedDib& picture) { return {picture.Header().width, picture.Header().height}; }
PhotoSize HeldSize(CPhotoPanel& panel) { return SizeOf(panel.Picture().Current()); }

bool SamePixels(const PackedDib& a, const PackedDib& b) {
    return a && b && a.Length() == b.Length() && std::memcmp(a.Data(), b.Data(), a.Length()) == 0;
}

// The mean difference of every channel over the reference's size, from the
// picture's top-left corner, as a share of the full scale.
double MeanError(const PackedDib& picture, const RgbPicture& reference) {
    double sum = 0;
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x) {
            const uint8_t* got = const_cast<PackedDib&>(picture).Pixel24(x, y);
            const uint8_t* want = reference.At(x, y);
            for (int c = 0; c < 3; ++c) sum += std::abs(int{got[2 - c]} - int{want[c]});
        }
    return sum / (3.0 * reference.width * reference.height * 255.0);
}

bool IsTestDesktop() { return GetSystemMetrics(SM_CXSCREEN) == 1024 && GetSystemMetrics(SM_CYSCREEN) == 768; }

}  // namespace

// A photo larger than the screen starts at the largest whole percent of its
// size at which it fits inside the screen with its frame; a smaller one at 100 %.
TEST_F(LayoutEditorTest, APhotoLargerThanTheScreenStartsInsideItAtAWholePercent) {
    ASSERT_TRUE(IsTestDesktop());
    const std::string jpeg = folder_ + "large.jpg";
    ASSERT_TRUE(WriteJpeg(PatternPicture(2400, 1800), jpeg.c_str(), 80));
    const std::string png = folder_ + "wide.png";
    const PackedDib wide = PatternPicture(3000, 1000);
    ASSERT_TRUE(WritePng(png.c_str(), wide.Header(), wide.Bits()));
    const struct {
        const char* what;
        std::string path;
        int frame;
        int percent;
        PhotoSize size;
        PhotoSize full;
    } cases[] = {
        {"JPEG", jpeg, 0, 42, {1008, 756}, {2400, 1800}},
        {"JPEG with a frame", jpeg, 10, 41, {984, 738}, {2400, 1800}},
        {"PNG, the width decides", png, 0, 34, {1020, 340}, {3000, 1000}},
        {"within the screen", Picture("small.bmp", 640, 480), 0, 100, {640, 480}, {640, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings_.WriteInt(settings::kDefaultData, settings::kFrameWidth.name, c.frame);
        TestEditor editor;
        ASSERT_TRUE(editor.Create());
        ASSERT_TRUE(editor.AddPhoto(c.path.c_str()));
        CPhotoPanel& panel = *editor.Slots()[0];
        EXPECT_EQ(panel.Percent(), c.percent);
        EXPECT_EQ(panel.Size(), c.size);
        EXPECT_EQ(panel.BaseSize(), c.full) << "percentages stay those of the photo's own size";
        const RECT window = panel.GetWindowRect();
        EXPECT_LE(window.right - window.left, 1024);
        EXPECT_LE(window.bottom - window.top, 768);
        panel.RunCommand(ID_PHOTO_ORIGINAL_SIZE);
        EXPECT_EQ(panel.Size(), c.full);
        editor.DestroyWindow();
    }
    EXPECT_TRUE(Boxes().empty());
}

// A JPEG is held at the reduction its shown size needs and read again from
// its file when that changes, larger or smaller, with its filters and turns
// made again; the restore brings back the photo as dropped. A file that
// changed meanwhile is not read.
TEST_F(LayoutEditorTest, APanelHoldsItsJpegAtTheReductionItsSizeNeedsAndReadsItAgain) {
    ASSERT_TRUE(IsTestDesktop());
    const std::string path = folder_ + "photo.jpg";
    ASSERT_TRUE(WriteJpeg(PatternPicture(4000, 3000), path.c_str(), 80));
    // The same edits made here on our own reads of the file at each reduction.
    const auto expected = [&](int reduction, bool edited) {
        PackedDib read;
        EXPECT_GT(ReadJpegUpright(read, path.c_str(), TargetForReduction({4000, 3000}, reduction)), 0);
        if (edited) EXPECT_TRUE(Invert(read, nullptr) && RotateRight(read));
        return read;
    };
    Open();
    ASSERT_TRUE(editor_.AddPhoto(path.c_str()));
    CPhotoPanel& panel = Slot(0);
    EXPECT_EQ(panel.Size(), (PhotoSize{1000, 750}));
    EXPECT_EQ(panel.HeldReduction(), 4);
    EXPECT_EQ(HeldSize(panel), (PhotoSize{1000, 750})) << "a quarter of each side, not the whole photo";
    const struct {
        UINT command;
        PhotoSize shown;
        int reduction;
        bool edited;
    } steps[] = {
        {ID_PHOTO_PERCENT_50, {2000, 1500}, 2, false},
        {ID_PHOTO_INVERT, {2000, 1500}, 2, false},
        {ID_PHOTO_ROTATE_RIGHT, {1500, 2000}, 2, true},
        {ID_PHOTO_PERCENT_100, {3000, 4000}, 1, true},
        {ID_PHOTO_PERCENT_25, {750, 1000}, 4, true},
        {ID_PHOTO_RESTORE, {1000, 750}, 4, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        ASSERT_TRUE(panel.RunCommand(step.command));
        EXPECT_EQ(panel.Size(), step.shown);
        if (step.command == ID_PHOTO_INVERT) continue;
        EXPECT_EQ(panel.HeldReduction(), step.reduction);
        EXPECT_TRUE(SamePixels(panel.Picture().Current(), expected(step.reduction, step.edited)));
    }
    // Another picture written over the file: the copy held stays.
    ASSERT_TRUE(WriteJpeg(PatternPicture(800, 600), path.c_str(), 80));
    ASSERT_TRUE(panel.RunCommand(ID_PHOTO_PERCENT_100));
    EXPECT_EQ(panel.Size(), (PhotoSize{4000, 3000}));
    EXPECT_EQ(panel.HeldReduction(), 0);
    EXPECT_EQ(HeldSize(panel), (PhotoSize{1000, 750}));
}

// Twenty JPEGs dropped at once are read together and pinned in the order
// dropped, each at the reduction its start size needs.
TEST_F(LayoutEditorTest, TwentyDroppedJpegsPinInOrderEachAtItsReduction) {
    ASSERT_TRUE(IsTestDesktop());
    std::vector<std::string> photos;
    for (int i = 0; i < 20; ++i) {
        photos.push_back(folder_ + "photo" + std::to_string(i) + ".jpg");
        ASSERT_TRUE(WriteJpeg(PatternPicture(2100 + 8 * i, 1575), photos.back().c_str(), 75));
    }
    Open();
    DropFiles(window_, photos);
    ASSERT_EQ(PinnedPaths(), photos);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const PhotoSize full{2100 + 8 * i, 1575};
        EXPECT_EQ(Slot(i).BaseSize(), full);
        EXPECT_EQ(Slot(i).HeldReduction(), 2);
        EXPECT_EQ(HeldSize(Slot(i)), ReducedSize(full, 2));
    }
    EXPECT_TRUE(Boxes().empty());
}

// The composed album holds the photo as ImageMagick resizes the original to
// the panel's size: as dropped, and after it was shrunk (read at an eighth)
// and set to that size again.
TEST_F(LayoutEditorTest, AComposedLargePhotoMatchesImageMagicksResizeOfTheOriginal) {
    ASSERT_TRUE(IsTestDesktop());
    const RgbPicture reference = ReadPpm(PINWALL_LARGE_PHOTO_REFERENCE);
    ASSERT_GT(reference.width, 0);
    const SavedWallpaper saved;
    const AlbumStore store(folder_.c_str());
    for (bool shrunkFirst : {false, true}) {
        SCOPED_TRACE(shrunkFirst);
        TestEditor editor;
        editor.composer = [&](HWND window) { return std::make_unique<CommentComposer>(window, store, true); };
        ASSERT_TRUE(editor.Create());
        ASSERT_TRUE(editor.AddPhoto(PINWALL_LARGE_PHOTO));
        CPhotoPanel& panel = *editor.Slots()[0];
        ASSERT_EQ(panel.Size(), (PhotoSize{reference.width, reference.height}));
        const int start = panel.Percent();
        if (shrunkFirst) {
            panel.SetPercent(10);
            EXPECT_EQ(panel.HeldReduction(), 8);
            panel.SetPercent(start);
        }
        EXPECT_EQ(panel.Origin().x, 0);
        EXPECT_EQ(panel.Origin().y, 0);
        SendMessageA(editor.m_hWnd, WM_COMMAND, IDOK, 0);
        AlbumEntry entries[2] = {};
        ASSERT_EQ(store.EnumerateAlbums(entries, 2), 1);
        PackedDib album;
        ASSERT_GT(ReadPng(entries[0].path, kAlbumHeaderSize, nullptr, 0, album), 0) << entries[0].path;
        // 1.2 % here; resampled from the eighth the shrunk panel held it is 2.5 %.
        EXPECT_LT(MeanError(album, reference), 0.018);
        DeleteFileA(entries[0].path);
        if (IsWindow(editor.m_hWnd)) editor.DestroyWindow();
    }
}
