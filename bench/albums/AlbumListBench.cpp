// Opening the album list with 200 albums, against reading their 200 headers
// alone: the list reads only the headers, and one body once a row is chosen.
// Prints the best of several runs of each, in milliseconds.
//   album_list_bench [RUNS]   (default 7)
// The albums (1024 x 768 photo-like pictures) are written once into
// "bench-albums\ALBUM\" beside the program and kept for later runs.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "album/AlbumListDlg.h"
#include "album/AlbumStore.h"
#include "bench/WinBenchTools.h"
#include "framework/Application.h"
#include "resources/resource.h"
#include "services/ProgramFolder.h"

namespace {

constexpr int kAlbums = kMaxAlbumRows;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Smooth light and colour with a little grain, as a photo has; seed varies it.
PackedDib PhotoLike(int seed) {
    PackedDib picture = PackedDib::Make24(kWidth, kHeight);
    uint32_t grain = 2463534242u + static_cast<uint32_t>(seed);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const int noise = static_cast<int>(grain & 15) - 8;
            uint8_t* p = picture.Pixel24(x, y);
            p[0] = static_cast<uint8_t>(std::clamp(x * 255 / kWidth + noise, 0, 255));
            p[1] = static_cast<uint8_t>(std::clamp((y + seed * 7) % kHeight * 255 / kHeight + noise, 0, 255));
            p[2] = static_cast<uint8_t>(std::clamp(((x + y) / 8 + seed * 13) % 256 + noise, 0, 255));
        }
    return picture;
}

// Writes albums until the folder holds kAlbums of them.
bool MakeAlbums(const AlbumStore& store) {
    std::vector<AlbumEntry> entries(kAlbums);
    int count = store.EnumerateAlbums(entries.data(), kAlbums);
    if (count < kAlbums) std::printf("Writing %d albums of %d x %d...\n", kAlbums - count, kWidth, kHeight);
    const StorePaths paths = store.BuildStorePaths();
    for (; count < kAlbums; ++count) {
        const PackedDib picture = PhotoLike(count);
        char comment[32];
        std::snprintf(comment, sizeof comment, "アルバム %03d", count);
        char written[kPathBytes] = {};
        if (store.WriteAlbum(paths.newAlbumFile, comment, 32, picture.Header(), picture.Bits(), written) !=
            AlbumWriteResult::Done)
            return false;
    }
    return true;
}

// The album list, timed from its start until its rows are filled and sorted,
// then a click on its first row (one album's body read for the preview).
class TimedAlbumList : public CAlbumListDlg {
public:
    using CAlbumListDlg::CAlbumListDlg;

    LARGE_INTEGER filled{};
    double previewMs = 0;
    int rows = 0;

protected:
    BOOL OnInitDialog() override {
        const BOOL focus = CAlbumListDlg::OnInitDialog();
        filled = Now();
        PostMessage(WM_APP);
        return focus;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_APP) return CAlbumListDlg::WindowProc(message, wParam, lParam);
        HWND list = GetDlgItem(IDC_ALBUM_LIST);
        rows = ListView_GetItemCount(list);
        RECT row{};
        ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS);
        const LPARAM at = MAKELPARAM(row.left + 60, (row.top + row.bottom) / 2);
        const LARGE_INTEGER start = Now();
        ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(list, WM_LBUTTONUP, 0, at);
        previewMs = Milliseconds(start, Now());
        EndDialog(1);
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CWinApp app("Pinboard Wall");
    app.InitInstance();
    const std::string folder = std::string(ProgramFolder()) + "bench-albums\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const AlbumStore store(folder.c_str());
    if (!MakeAlbums(store)) {
        std::fprintf(stderr, "The albums could not be written.\n");
        return 1;
    }

    double headers = 1e9, opening = 1e9, preview = 1e9;
    std::vector<AlbumEntry> entries(kAlbums);
    for (int run = 0; run < runs; ++run) {
        const LARGE_INTEGER start = Now();
        const int count = store.EnumerateAlbums(entries.data(), kAlbums);
        headers = std::min(headers, Milliseconds(start, Now()));
        if (count != kAlbums) {
            std::fprintf(stderr, "%d albums listed instead of %d.\n", count, kAlbums);
            return 1;
        }

        TimedAlbumList dialog(nullptr, store);
        const LARGE_INTEGER opened = Now();
        if (dialog.DoModal() != 1 || dialog.rows != kAlbums) {
            std::fprintf(stderr, "The album list did not show %d rows.\n", kAlbums);
            return 1;
        }
        opening = std::min(opening, Milliseconds(opened, dialog.filled));
        preview = std::min(preview, dialog.previewMs);
    }
    std::printf("Album list with %d albums of %d x %d, best of %d:\n", kAlbums, kWidth, kHeight, runs);
    std::printf("  reading the %d headers (EnumerateAlbums)        %8.1f ms\n", kAlbums, headers);
    std::printf("  opening the list until filled and sorted        %8.1f ms  (%.2fx the headers)\n", opening,
                opening / headers);
    std::printf("  choosing the first row: one body and its preview %7.1f ms\n", preview);
    return 0;
}
