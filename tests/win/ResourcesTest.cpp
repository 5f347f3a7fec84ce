#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <string>
#include <vector>

#include "framework/Handles.h"
#include "resources/resource.h"

namespace {

// The colour bits of an icon drawn at 32 x 32.
std::vector<BYTE> IconPixels(int id) {
    fw::Icon icon(static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR)));
    if (!icon) return {};
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB};
    void* bits = nullptr;
    fw::Bitmap canvas(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    fw::MemoryDc dc(CreateCompatibleDC(nullptr));
    {
        fw::SelectedObject selected(dc.Get(), canvas.Get());
        DrawIconEx(dc.Get(), 0, 0, icon.Get(), 32, 32, 0, nullptr, DI_NORMAL);
        GdiFlush();
    }
    const BYTE* start = static_cast<const BYTE*>(bits);
    return std::vector<BYTE>(start, start + 32 * 32 * 4);
}

TEST(Resources, TheFourIconsLoadAndLookDifferent) {
    const int ids[] = {IDI_PINWALL, IDI_TRAY, IDI_TRAY_BUSY, IDI_TRAY_CHANGER};
    std::vector<std::vector<BYTE>> pixels;
    for (int id : ids) {
        pixels.push_back(IconPixels(id));
        ASSERT_FALSE(pixels.back().empty()) << id;
    }
    for (size_t a = 0; a < pixels.size(); ++a)
        for (size_t b = a + 1; b < pixels.size(); ++b) EXPECT_NE(pixels[a], pixels[b]) << ids[a] << " " << ids[b];
}

TEST(Resources, TheManifestBringsCommonControlsSixAndDpiAwareness) {
    // The common controls library our own imports were bound to: the side-by-side
    // version 6 assembly (Wine's reports 5.81 from DllGetVersion, so its place tells).
    HMODULE controls = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCSTR>(&InitCommonControlsEx), &controls));
    char where[MAX_PATH] = {};
    GetModuleFileNameA(controls, where, sizeof where);
    EXPECT_NE(StrStrIA(where, "microsoft.windows.common-controls_6595b64144ccf1df_6.0"), nullptr) << where;
    EXPECT_TRUE(IsProcessDPIAware());
}

TEST(Resources, VersionInformationNamesTheProgram) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, data.data()));
    char* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\041103a4\\ProductName",
                               reinterpret_cast<void**>(&value), &length));
    EXPECT_EQ(std::string(value), "Pinboard Wall");
}

}  // namespace
