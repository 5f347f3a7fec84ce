// The automatic arrangement on real photo panels: every panel in use laid out
// in slot order inside the screen with the gaps, at its picture's ratio and
// with percent none, free slots left alone, nothing moved when the screen
// cannot hold the photos, and what the desktop then shows.
#include "album/PhotoArrangement.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "album/core/FillLayout.h"
#include "resources/resource.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/WindowShot.h"

namespace {

constexpr COLORREF kFrameColour = RGB(250, 250, 240);

// Photos of every shape the layout meets; slot n takes shape n mod 6.
constexpr PhotoSize kShapes[] = {{300, 400}, {400, 300}, {600, 200}, {250, 250}, {480, 270}, {200, 300}};

COLORREF SlotColour(int slot) {
    return RGB(80 + (slot * 53) % 160, 80 + (slot * 97) % 160, 80 + (slot * 31) % 160);
}

// The slot's colour with a darker band across its top quarter, so that a
// picture's orientation shows.
PackedDib Photo(PhotoSize size, COLORREF colour) {
    PackedDib dib = PackedDib::Make24(size.width, size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const int shade = y < size.height / 4 ? 2 : 1;
            uint8_t* p = dib.Pixel24(x, y);
            p[0] = static_cast<uint8_t>(GetBValue(colour) / shade);
            p[1] = static_cast<uint8_t>(GetGValue(colour) / shade);
            p[2] = static_cast<uint8_t>(GetRValue(colour) / shade);
        }
    return dib;
}

// The layout editor's part: the owner of the panels.
class Editor : public CWnd {
public:
    Editor() { CreateEx(0, nullptr, "editor", WS_POPUP, RECT{0, 0, 1, 1}, nullptr); }
};

RECT WindowRectOf(const CPhotoPanel& panel) { return panel.GetWindowRect(); }

class PhotoArrangement : public ::testing::Test {
protected:
    PhotoArrangement() {
        for (std::unique_ptr<CPhotoPanel>& slot : slots_) slot = std::make_unique<CPhotoPanel>(editor_.m_hWnd);
    }
    void TearDown() override {
        for (std::unique_ptr<CPhotoPanel>& slot : slots_)
            if (slot->InUse()) slot->RemovePanel();
        PumpMessages();
    }

    void Pin(int slot, PhotoSize size, int frame) {
        CPhotoPanel& panel = *slots_[slot];
        panel.path = "photo" + std::to_string(slot) + ".jpg";
        PhotoPanelDefaults defaults;
        defaults.frameWidth = frame;
        defaults.frameColour = kFrameColour;
        ASSERT_EQ(panel.CreatePanel(slot, Photo(size, SlotColour(slot)), 1, defaults), CPhotoPanel::kCreated);
    }

    std::vector<const CPhotoPanel*> InUse() const {
        std::vector<const CPhotoPanel*> panels;
        for (const std::unique_ptr<CPhotoPanel>& slot : slots_)
            if (slot->InUse()) panels.push_back(slot.get());
        return panels;
    }

    static void PumpMessages() {
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }

    static PhotoSize Screen() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

    // The windows as the system has them: each inside the screen and the
    // picture plus its frame, percent none, the picture at its base ratio,
    // no two closer than the gap; in slot order left to right along a row
    // with exactly the gap between windows, then on down; the rows the gap
    // apart and centred across; the whole centred down.
    void ExpectArranged(int gap) const {
        const PhotoSize screen = Screen();
        const std::vector<const CPhotoPanel*> panels = InUse();
        ASSERT_FALSE(panels.empty());
        long long previousRowBottom = -1;
        long long rowTop = 0, rowBottom = 0;
        LONG rowLeft = 0;
        LONG topMost = screen.height, bottomMost = 0;
        for (size_t i = 0; i < panels.size(); ++i) {
            const CPhotoPanel& panel = *panels[i];
            SCOPED_TRACE(panel.path);
            const RECT r = WindowRectOf(panel);
            const int f = panel.frameWidth;
            EXPECT_EQ(r.right - r.left, panel.Size().width + 2 * f);
            EXPECT_EQ(r.bottom - r.top, panel.Size().height + 2 * f);
            EXPECT_EQ(panel.Percent(), kNoPercent);
            EXPECT_TRUE(r.left >= gap && r.top >= gap && r.right <= screen.width - gap &&
                        r.bottom <= screen.height - gap);
            const double ratio = static_cast<double>(panel.BaseSize().width) / panel.BaseSize().height;
            EXPECT_LE(std::abs(panel.Size().width - ratio * panel.Size().height), 1.0 + ratio);
            for (size_t j = 0; j < i; ++j) {
                const RECT o = WindowRectOf(*panels[j]);
                EXPECT_TRUE(r.left >= o.right + gap || o.left >= r.right + gap || r.top >= o.bottom + gap ||
                            o.top >= r.bottom + gap)
                    << "too close to " << panels[j]->path;
            }
            const bool sameRow = i > 0 && r.top < rowBottom;
            if (sameRow) {
                EXPECT_EQ(r.left, WindowRectOf(*panels[i - 1]).right + gap) << "next along the row";
                EXPECT_EQ(r.bottom - r.top, rowBottom - rowTop) << "one height along the row";
            } else {
                if (i > 0) {
                    const LONG rightSlack = screen.width - WindowRectOf(*panels[i - 1]).right;
                    EXPECT_LE(std::abs(rowLeft - rightSlack), 1) << "the row above centred";
                    EXPECT_EQ(r.top, rowBottom + gap) << "a gap under the row above";
                    EXPECT_GT(r.top, previousRowBottom);
                }
                previousRowBottom = rowBottom;
                rowTop = r.top;
                rowBottom = r.bottom;
                rowLeft = r.left;
            }
            topMost = std::min(topMost, r.top);
            bottomMost = std::max(bottomMost, r.bottom);
        }
        EXPECT_LE(std::abs(screen.width - WindowRectOf(*panels.back()).right - rowLeft), 1) << "the last row centred";
        EXPECT_LE(std::abs(topMost - (screen.height - bottomMost)), 1) << "centred down";
    }

    Editor editor_;
    PhotoSlots slots_;
};

}  // namespace

TEST_F(PhotoArrangement, ScatteredSlotsAreLaidOutInSlotOrderAndFreeSlotsLeftAlone) {
    Pin(2, {300, 400}, 5);
    Pin(5, {900, 300}, 5);
    Pin(11, {400, 300}, 5);
    slots_[5]->SetPercent(50);
    // A slot freed again keeps no window to place.
    Pin(7, {400, 300}, 5);
    slots_[7]->RemovePanel();
    ASSERT_TRUE(ArrangeToFill(slots_, Screen(), 5));
    PumpMessages();
    ExpectArranged(5);
    EXPECT_FALSE(slots_[7]->InUse());
    EXPECT_EQ(slots_[7]->m_hWnd, nullptr);
    // The places are the layout of the panels' base sizes and frames.
    const std::vector<FillPlace> places =
        LayOutToFill({{{300, 400}, 5}, {{900, 300}, 5}, {{400, 300}, 5}}, Screen(), 5);
    const std::vector<const CPhotoPanel*> panels = InUse();
    ASSERT_EQ(places.size(), panels.size());
    for (size_t i = 0; i < panels.size(); ++i) {
        const RECT r = WindowRectOf(*panels[i]);
        EXPECT_EQ(r.left, places[i].origin.x) << panels[i]->path;
        EXPECT_EQ(r.top, places[i].origin.y) << panels[i]->path;
        EXPECT_EQ(panels[i]->Size().width, places[i].picture.width) << panels[i]->path;
        EXPECT_EQ(panels[i]->Size().height, places[i].picture.height) << panels[i]->path;
    }
}

TEST_F(PhotoArrangement, TwentyPhotosFillTheScreenAtTheirRatiosAfterARotation) {
    for (int slot = 0; slot < kPhotoSlots; ++slot) Pin(slot, kShapes[slot % std::size(kShapes)], 3);
    // A panorama turned upright is laid out as the portrait it now is.
    ASSERT_TRUE(slots_[2]->RunCommand(ID_PHOTO_ROTATE_RIGHT));
    ASSERT_EQ(slots_[2]->BaseSize().width, 200);
    ASSERT_TRUE(ArrangeToFill(slots_, Screen(), 3));
    PumpMessages();
    ExpectArranged(3);
    EXPECT_LT(slots_[2]->Size().width, slots_[2]->Size().height);
}

TEST_F(PhotoArrangement, NothingMovesWhenTheScreenCannotHoldThePhotos) {
    EXPECT_FALSE(ArrangeToFill(slots_, Screen(), 0)) << "no photo";
    for (int slot = 0; slot < 4; ++slot) Pin(slot, kShapes[slot], 10);
    std::vector<RECT> before;
    for (const CPhotoPanel* panel : InUse()) before.push_back(WindowRectOf(*panel));
    EXPECT_FALSE(ArrangeToFill(slots_, {40, 40}, 10));
    const std::vector<const CPhotoPanel*> panels = InUse();
    for (size_t i = 0; i < panels.size(); ++i) {
        const RECT r = WindowRectOf(*panels[i]);
        EXPECT_TRUE(EqualRect(&r, &before[i])) << panels[i]->path;
        EXPECT_EQ(panels[i]->Percent(), 100) << panels[i]->path;
    }
}

// Twelve photos arranged on the desktop show their pictures and frames where
// their windows are; with PINWALL_WINDOW_SHOTS set the screen is saved as
// arrangement.png.
TEST_F(PhotoArrangement, TwelveArrangedPhotosShowOnTheDesktop) {
    constexpr int kFrame = 6;
    for (int slot = 0; slot < 12; ++slot) Pin(slot, kShapes[(slot * 5) % std::size(kShapes)], kFrame);
    ASSERT_TRUE(ArrangeToFill(slots_, Screen(), kFrame));
    for (const CPhotoPanel* panel : InUse()) UpdateWindow(panel->m_hWnd);
    const DWORD start = GetTickCount();
    PumpUntil([&] { return GetTickCount() - start >= 300; });
    ExpectArranged(kFrame);
    const fw::WindowDc screen(nullptr);
    for (int slot = 0; slot < 12; ++slot) {
        const CPhotoPanel& panel = *slots_[slot];
        const RECT r = WindowRectOf(panel);
        const int middleX = (r.left + r.right) / 2;
        EXPECT_EQ(GetPixel(screen.Get(), middleX, r.bottom - kFrame - 2), SlotColour(slot)) << panel.path;
        EXPECT_EQ(GetPixel(screen.Get(), middleX, r.top + kFrame / 2), kFrameColour) << panel.path;
    }
    EXPECT_TRUE(WriteWindowShotWhenAsked(GetDesktopWindow(), "arrangement"));
}
