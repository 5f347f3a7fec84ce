// Composition of an album from twenty 12 Mpx photos shown at screen-fitting
// sizes, under Wine, split into its parts: resampling, drawing, the PNG body,
// the wallpaper file; with the memory it needed at its peak over what the
// pinned photos hold.
//   compose_bench.exe [RUNS]   (default 3; medians in milliseconds)
// Run it on a 1920 x 1080 desktop: the canvas is the screen's size.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "album/AlbumComposer.h"
#include "bench/WinBenchTools.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "services/core/StorePaths.h"
#include "services/ProgramFolder.h"

namespace {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

// Smooth light and colour with a little grain, as a photo has; seed varies it.
PackedDib PhotoLike(int seed) {
    PackedDib picture = PackedDib::Make24(kPhotoWidth, kPhotoHeight);
    if (!picture) return picture;
    uint32_t grain = 2463534242u + static_cast<uint32_t>(seed);
    for (int y = 0; y < kPhotoHeight; ++y) {
        uint8_t* p = picture.Pixel24(0, y);
        for (int x = 0; x < kPhotoWidth; ++x, p += 3) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const int noise = static_cast<int>(grain & 7) - 4;
            p[0] = static_cast<uint8_t>(std::clamp(x * 255 / kPhotoWidth + noise, 0, 255));
            const int row = (y + seed * 97) % kPhotoHeight;
            p[1] = static_cast<uint8_t>(std::clamp(row * 255 / kPhotoHeight + noise, 0, 255));
            p[2] = static_cast<uint8_t>(std::clamp(((x + y) / 16 + seed * 13) % 256 + noise, 0, 255));
        }
    }
    return picture;
}

// The process's private bytes now.
double PrivateMegabytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<double>(counters.PagefileUsage) / (1024.0 * 1024.0);
}

// The main bar's set points timed, with the private bytes at each: the
// canvas is made and filled between 1 and 9 (the system commits its rows as
// they are first touched), the photos drawn from 9 to 10n + 10, the
// pixel copy read from 10n + 10 to 10n + 12 and the canvas freed at 10n + 13,
// the PNG body written from 10n + 16 to 10n + 17, the wallpaper file from
// 10n + 18 to 10n + 19.
class TimedComposer : public CAlbumComposer {
public:
    TimedComposer(HWND editor, const AlbumStore& store, int photos)
        : CAlbumComposer(editor, store), stamps(BarRange(photos) + 1), megabytes(BarRange(photos) + 1) {}
    std::vector<LARGE_INTEGER> stamps;
    std::vector<double> megabytes;

    double Between(int from, int to) const { return Milliseconds(stamps[from], stamps[to]); }
    double Grown(int from, int to) const { return megabytes[to] - megabytes[from]; }

protected:
    bool AskComment(std::string& comment) override {
        comment = "bench";
        return true;
    }
    void MoveBar(const CDualProgressDlg& progress, int position) override {
        CAlbumComposer::MoveBar(progress, position);
        if (position < 0 || position >= static_cast<int>(stamps.size())) return;
        megabytes[position] = PrivateMegabytes();
        stamps[position] = Now();
    }
};

// The photos shown fitted inside the screen, each a little further right
// and down, as twenty photos lie overlapping on the desktop.
void Layout(PhotoSlots& slots, SIZE screen) {
    const int height = screen.cy * 3 / 4;
    const int width = height * kPhotoWidth / kPhotoHeight;
    for (int slot = 0; slot < kPhotoSlots; ++slot) {
        const int x = (screen.cx - width) * slot / (kPhotoSlots - 1);
        const int y = (screen.cy - height) * (slot % 5) / 4;
        slots[slot]->ShowAt({x, y}, {width, height});
        slots[slot]->rank = slot + 1;
    }
}

bool PinAll(PhotoSlots& slots, HWND editor) {
    for (int slot = 0; slot < kPhotoSlots; ++slot) {
        slots[slot] = std::make_unique<CPhotoPanel>(editor, editor);
        slots[slot]->path = "photo.jpg";
        if (slots[slot]->CreatePanel(slot, PhotoLike(slot), 1, PhotoPanelDefaults()) != CPhotoPanel::kCreated) {
            std::fprintf(stderr, "photo %d could not be pinned\n", slot + 1);
            return false;
        }
    }
    return true;
}

// Every panel drawn again on a screen-sized surface: their pictures now have
// their shown size, so this is the drawing alone.
double DrawAgain(const PhotoSlots& slots, SIZE screen) {
    const fw::WindowDc screenDc(nullptr);
    fw::MemoryDc dc(CreateCompatibleDC(screenDc.Get()));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), screen.cx, screen.cy, 1, 24, BI_RGB};
    void* bits = nullptr;
    fw::Bitmap surface(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const fw::SelectedObject selected(dc.Get(), surface.Get());
    const LARGE_INTEGER start = Now();
    for (int rank = kPhotoSlots; rank >= 1; --rank) slots[rank - 1]->DrawOnto(dc.Get(), true, nullptr);
    GdiFlush();
    return Milliseconds(start, Now());
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    CWinApp app("Pinboard Wall");
    app.InitInstance();
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    std::printf("Composing %d photos of %d x %d on a %ld x %ld screen, %d runs\n", kPhotoSlots, kPhotoWidth,
                kPhotoHeight, screen.cx, screen.cy, runs);
    if (screen.cx != 1920 || screen.cy != 1080) std::printf("(the figures are meant for a 1920 x 1080 screen)\n");
    const std::string folder = std::string(ProgramFolder()) + "bench-compose\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const AlbumStore store(folder.c_str());
    CWnd editor;
    editor.CreateEx(0, nullptr, "editor", WS_POPUP, RECT{0, 0, 1, 1}, nullptr);

    std::vector<double> total, photos, resampling, drawing, pixels, body, wallpaper;
    std::vector<double> canvasMb, photosMb, pixelsMb, freedMb;
    for (int run = 0; run < runs; ++run) {
        PhotoSlots slots;
        if (!PinAll(slots, editor.m_hWnd)) return 1;
        Layout(slots, screen);
        TimedComposer composer(editor.m_hWnd, store, kPhotoSlots);
        const LARGE_INTEGER start = Now();
        if (composer.Compose(slots, {AlbumBackground::kOwnColour, RGB(40, 40, 40)}) !=
            CAlbumComposer::Result::Composed) {
            std::fprintf(stderr, "composition failed\n");
            return 1;
        }
        total.push_back(Milliseconds(start, Now()));
        const int n = kPhotoSlots;
        canvasMb.push_back(composer.Grown(1, 9));
        photosMb.push_back(composer.Grown(9, 10 * n + 10));
        pixelsMb.push_back(composer.Grown(10 * n + 10, 10 * n + 12));
        freedMb.push_back(composer.Grown(10 * n + 12, 10 * n + 13));
        photos.push_back(composer.Between(9, 10 * n + 10));
        drawing.push_back(DrawAgain(slots, screen));
        resampling.push_back(photos.back() - drawing.back());
        pixels.push_back(composer.Between(10 * n + 10, 10 * n + 13));
        body.push_back(composer.Between(10 * n + 16, 10 * n + 17));
        wallpaper.push_back(composer.Between(10 * n + 18, 10 * n + 19));
        for (const auto& panel : slots) {
            const SIZE held = panel->Picture().GetSize();
            if (held.cx != panel->Size().width || held.cy != panel->Size().height)
                std::fprintf(stderr, "a photo was not resampled to its shown size\n");
        }
        DeleteFileA(composer.AlbumPath().c_str());
    }
    std::printf("composition            %8.1f ms\n", Median(total));
    std::printf("  photos               %8.1f ms\n", Median(photos));
    std::printf("    resampling         %8.1f ms\n", Median(resampling));
    std::printf("    drawing            %8.1f ms\n", Median(drawing));
    std::printf("  pixel copy           %8.1f ms\n", Median(pixels));
    std::printf("  PNG body             %8.1f ms\n", Median(body));
    std::printf("  wallpaper file       %8.1f ms\n", Median(wallpaper));
    std::printf("private bytes: canvas %+.1f MB, photos %+.1f MB, pixel copy %+.1f MB, canvas freed %+.1f MB"
                " (one screen of 24-bit rows: %.1f MB)\n",
                Median(canvasMb), Median(photosMb), Median(pixelsMb), Median(freedMb),
                RowStride(screen.cx, 24) * static_cast<double>(screen.cy) / (1024.0 * 1024.0));
    return 0;
}
