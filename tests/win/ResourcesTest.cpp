/*
 * Loads the icons, the common controls library and the version block that the running test program
 * carries, and checks each through the system's own functions. Icons are drawn into memory and
 * compared byte by byte, the library is traced from one of its functions back to its place on
 * disk, and version data is read from the executable's own file. The helpers give an empty vector
 * when loading fails, so a test asserts on that before it uses the data.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <string>
#include <vector>

#include "framework/CommonControls.h"
#include "framework/Handles.h"
#include "resources/Version.h"
#include "resources/resource.h"

namespace {

// The colour bits of an icon drawn at 32 x 32.
std::vector<BYTE> IconPixels(int id) {
    fw::Icon icon(static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR)));
    if (!icon) return {};
    BITMAPINFO info{};
    // The negative height makes the rows run from the top down. At 32 bits a pixel a row needs no
    // padding, so the picture is exactly 32 * 32 * 4 = 4096 bytes.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB};
    void* bits = nullptr;
    fw::Bitmap canvas(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    fw::MemoryDc dc(CreateCompatibleDC(nullptr));
    {
        fw::SelectedObject selected(dc.Get(), canvas.Get());
        DrawIconEx(dc.Get(), 0, 0, icon.Get(), 32, 32, 0, nullptr, DI_NORMAL);
        // GDI may hold drawing back in a batch; the bits are read directly below, so it must be
        // finished first.
        GdiFlush();
    }
    // The bits belong to the bitmap and go with it when canvas is destroyed, hence the copy.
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
    // b starts after a, so each pair is compared once: six comparisons for four icons.
    for (size_t a = 0; a < pixels.size(); ++a)
        for (size_t b = a + 1; b < pixels.size(); ++b) EXPECT_NE(pixels[a], pixels[b]) << ids[a] << " " << ids[b];
}

TEST(Resources, TheManifestBringsCommonControlsSixAndDpiAwareness) {
    // The common controls library the framework loads by name: the side-by-side
    // version 6 assembly (Wine's reports 5.81 from DllGetVersion, so its place tells).
    const auto initialise = fw::CommonControls().Find<decltype(InitCommonControlsEx)>("InitCommonControlsEx");
    ASSERT_NE(initialise, nullptr);
    HMODULE controls = nullptr;
    // The function's address stands in for a module name here. The reference count stays as it
    // was, so there is no handle to free.
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCSTR>(initialise), &controls));
    char where[MAX_PATH] = {};
    GetModuleFileNameA(controls, where, sizeof where);
    EXPECT_NE(StrStrIA(where, "microsoft.windows.common-controls_6595b64144ccf1df_6.0"), nullptr) << where;
    EXPECT_TRUE(IsProcessDPIAware());
}

// The version block of this program (which holds the program's resources), or nothing.
std::vector<char> OwnVersionBlock() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    std::vector<char> data(size);
    if (size == 0 || !GetFileVersionInfoA(path, 0, size, data.data())) return {};
    return data;
}

// A text of the Japanese string table, or "(missing)".
std::string VersionText(std::vector<char>& block, const std::string& name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string key = "\\StringFileInfo\\041103a4\\" + name;
    // The value found lies inside block, which must stay alive until the text has been copied into
    // the returned string.
    if (!VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) return "(missing)";
    return value;
}

TEST(Resources, VersionInformationNamesTheProgram) {
    std::vector<char> block = OwnVersionBlock();
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(VersionText(block, "ProductName"), "Pinboard Wall");
}

// The numbers and the texts carry the version that CMake's project() defines.
TEST(Resources, VersionInformationCarriesTheProjectVersion) {
    const std::string text = std::to_string(PINWALL_VERSION_MAJOR) + "." + std::to_string(PINWALL_VERSION_MINOR) +
                             "." + std::to_string(PINWALL_VERSION_PATCH) + ".0";
    EXPECT_EQ(text, PINWALL_VERSION_TEXT);
    std::vector<char> block = OwnVersionBlock();
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    // MAKELONG takes the low word first, so the major number lands in the high word: 2.5 would
    // give 0x00020005.
    const DWORD high = MAKELONG(PINWALL_VERSION_MINOR, PINWALL_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, PINWALL_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(VersionText(block, "FileVersion"), text);
    EXPECT_EQ(VersionText(block, "ProductVersion"), text);
}

}  // namespace
