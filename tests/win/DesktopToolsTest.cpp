// Wallpaper installation (services/WallpaperValues) and the desktop probes
// (services/ShellProbes), on the test prefix's real registry and the real Wine
// desktop, with shell windows of our own; and that CDesktopTools hands each of
// its groups to its module.
#include "services/DesktopTools.h"

#include "services/ShellProbes.h"
#include "services/WallpaperValues.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/Handles.h"
#include "tests/win/SavedRegistryValue.h"

namespace {

// Generous bound for the desktop, the shell or a child process to catch up.
constexpr DWORD kPatienceMs = 30000;

// Pumps messages until done() holds or the bound passes; done()'s last answer.
bool PollUntil(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    // The condition is asked before the clock, so one that already holds returns without sleeping,
    // and one that came true during the last sleep still counts even if the bound has passed by
    // then.
    while (!done()) {
        // The unsigned difference stays right when the tick counter wraps: a start of 0xFFFFFFF0
        // and a reading of 0x10 give 0x20, so 32 ms.
        if (GetTickCount() - start > kPatienceMs) return false;
        // Without pumping, windows of this thread would neither paint nor take activation, and
        // another process sending them a message would hang until the bound passed.
        PumpWaitingMessages();
        Sleep(20);
    }
    return true;
}

// Pumps messages until the object is signalled (a child may be sending to our windows).
bool WaitPumping(HANDLE object) {
    // A timeout of 0 only probes the object, so the wait stays in PollUntil, where messages are
    // pumped. A null handle makes the probe fail on every pass and ends as false after the whole
    // bound.
    return PollUntil([object] { return WaitForSingleObject(object, 0) == WAIT_OBJECT_0; });
}

std::string FullPath(const char* name) {
    // The name is resolved against the working directory and the file need not exist. A result too
    // long for the buffer makes the call return the size it needs, which the check below turns
    // into an empty string.
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(name, sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? full : "";
}

// ---- registry -------------------------------------------------------------

fw::RegKey OpenKey(const std::string& key, REGSAM access) {
    // Failure for whatever reason gives an empty RegKey, which callers test as a bool before they
    // use the handle.
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, access, &opened) != ERROR_SUCCESS) return fw::RegKey();
    return fw::RegKey(opened);
}

// Every wallpaper value of one key.
struct SavedWallpaperValues {
    // Must be built before a test writes to the key, since Restore brings back what the six values
    // were then.
    explicit SavedWallpaperValues(const char* key)
        : wallpaper(key, kWallpaperValue), tile(key, kTileValue), style(key, kStyleValue),
          originX(key, kOriginXValue), originY(key, kOriginYValue), pattern(key, kPatternValue) {}
    void Restore() const {
        // The list holds pointers, so the loop works on the members themselves and copies no saved
        // value.
        for (const SavedValue* value : {&wallpaper, &tile, &style, &originX, &originY, &pattern}) value->Restore();
    }
    SavedValue wallpaper, tile, style, originX, originY, pattern;
};

// Writes exactly count bytes as REG_SZ, so the caller decides whether the terminator is part of
// the value. The key has to exist already. A failed ASSERT leaves only this helper: the calling
// test is marked as failed but runs on.
void StoreBytes(const char* key, const char* name, const char* bytes, DWORD count) {
    const fw::RegKey k = OpenKey(key, KEY_SET_VALUE);
    ASSERT_TRUE(k) << key;
    ASSERT_EQ(RegSetValueExA(k.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes), count), ERROR_SUCCESS);
}

void StoreText(const char* key, const char* name, const char* text) {
    // The added 1 stores the terminator too: "12" goes in as 3 bytes.
    StoreBytes(key, name, text, static_cast<DWORD>(std::strlen(text) + 1));
}

// Stores a text value without its terminator. The registry adds one when the
// byte after the given ones happens to be zero, so that byte is not.
void StoreUnterminated(const char* key, const char* name, const std::string& text) {
    // For "77" the buffer holds "77#" while the count passed on is 2, so the '#' sits right behind
    // the value and is not stored.
    std::string bytes = text + '#';
    StoreBytes(key, name, bytes.data(), static_cast<DWORD>(text.size()));
}

// Bytes of the stored value, terminator included if it has one.
DWORD StoredSize(const char* key, const char* name) {
    // A null data pointer asks for the size alone. A missing key, a missing value and a value of
    // no bytes all give 0.
    const fw::RegKey k = OpenKey(key, KEY_QUERY_VALUE);
    DWORD bytes = 0;
    if (!k || RegQueryValueExA(k.Get(), name, nullptr, nullptr, nullptr, &bytes) != ERROR_SUCCESS) return 0;
    return bytes;
}

// The stored text, or nothing when the value is absent.
std::optional<std::string> StoredText(const char* key, const char* name) {
    const fw::RegKey k = OpenKey(key, KEY_QUERY_VALUE);
    if (!k) return {};
    // The zeroed array and a limit one byte below its size leave a terminator in place even for
    // values stored without one. A value of more than 1023 bytes does not fit, makes the query
    // fail and reads as absent.
    char text[1024] = {};
    DWORD type = 0;
    DWORD bytes = sizeof text - 1;
    if (RegQueryValueExA(k.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS)
        return {};
    // A wrong type marks the test as failed but still returns the text, so the comparison in the
    // caller shows what was there.
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << name;
    return std::string(text);
}

// The key opened for the probe is closed again when the expression ends. A key that exists but may
// not be opened counts as absent.
bool KeyExists(const std::string& key) { return static_cast<bool>(OpenKey(key, KEY_QUERY_VALUE)); }

// Creates HKCU\key and, when the guard goes, removes whatever part of the
// path it had to create.
class CreatedKey {
public:
    // Walks the path from its root and notes the first prefix that is absent. For A\B\C with only
    // A present, the prefixes tried are A and then A\B, so A\B is noted and later removed together
    // with C. If the whole path exists, nothing is noted and nothing will be removed.
    explicit CreatedKey(const std::string& key) {
        for (std::size_t at = key.find('\\'); ; at = key.find('\\', at + 1)) {
            const std::string prefix = key.substr(0, at);
            if (!KeyExists(prefix)) {
                firstCreated_ = prefix;
                break;
            }
            // At npos the prefix was the whole key, so the walk is over. Going on would search
            // from npos + 1, which wraps to 0 and starts the walk again.
            if (at == std::string::npos) break;
        }
        HKEY created = nullptr;
        const bool made = RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &created,
                                          nullptr) == ERROR_SUCCESS;
        // Takes the handle only to close it at once; the key itself stays in the registry until
        // the destructor.
        const fw::RegKey opened(made ? created : nullptr);
    }
    ~CreatedKey() {
        // Deletes the noted key with all subkeys and values under it, including those a test
        // added. The check keeps a path that existed beforehand untouched.
        if (!firstCreated_.empty()) RegDeleteTreeA(HKEY_CURRENT_USER, firstCreated_.c_str());
    }
    // A copy would delete the same tree a second time, perhaps after someone else had created it
    // again.
    CreatedKey(const CreatedKey&) = delete;
    CreatedKey& operator=(const CreatedKey&) = delete;

private:
    std::string firstCreated_;
};

// ---- windows --------------------------------------------------------------

// A window of ours, destroyed with the object.
class OwnedWindow {
public:
    // Holds a window or null. DestroyWindow works only on the thread that created the window, so
    // these objects must end on that thread.
    OwnedWindow() = default;
    explicit OwnedWindow(HWND window) : window_(window) {}
    ~OwnedWindow() {
        if (window_) DestroyWindow(window_);
    }
    // The source is left with null, so just one of the two objects destroys the window.
    OwnedWindow(OwnedWindow&& other) noexcept : window_(std::exchange(other.window_, nullptr)) {}
    OwnedWindow& operator=(OwnedWindow&& other) noexcept {
        // After the swap the source holds the window this object had before and destroys it when
        // it goes itself. For a temporary, as in BuildShell, that is at the end of the statement.
        std::swap(window_, other.window_);
        return *this;
    }
    HWND Get() const { return window_; }

private:
    HWND window_ = nullptr;
};

// Registers (once) a class of the given name with the default behaviour.
const char* PlainClass(const char* name) {
    WNDCLASSA wc{};
    // Registering a name twice fails, and the class stays registered until the process ends, so
    // the lookup lets several tests ask for the same one. The name is returned so that the call
    // can stand directly in the argument list of CreateWindowExA.
    if (!GetClassInfoA(GetModuleHandleA(nullptr), name, &wc)) {
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = name;
        RegisterClassA(&wc);
    }
    return name;
}

// A hidden window of the class; a child (placed below its earlier siblings)
// when parent is given.
OwnedWindow MakeWindow(const char* className, const char* title = "", HWND parent = nullptr) {
    // Neither style includes WS_VISIBLE, so the window can be found by searches but never covers
    // the desktop or another test's window.
    const DWORD style = parent ? WS_CHILD : WS_POPUP;
    HWND window = CreateWindowExA(0, PlainClass(className), title, style, 0, 0, 10, 10, parent, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    // Makes the order of siblings follow the order of creation: the first child made is the
    // topmost. The test for the topmost child of a class depends on this.
    if (parent) SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return OwnedWindow(window);
}

// A visible popup over the whole primary screen, brought to the foreground.
OwnedWindow MakeFullScreenForeground() {
    HWND window = CreateWindowExA(WS_EX_TOPMOST, PlainClass("DesktopToolsCover"), "", WS_POPUP | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    // This is only a request, which the system may grant late or not at all. Tests that depend on
    // it poll GetForegroundWindow before they go on.
    SetForegroundWindow(window);
    return OwnedWindow(window);
}

// The shell's desktop windows as far as a case builds them.
struct FakeShell {
    // Members go in reverse order, so the server is destroyed before the view that contains it,
    // and the view before the manager.
    OwnedWindow manager, view, server;
};

// Each value includes the windows of the one before it.
enum class ShellParts { None, Manager, ManagerAndView, ActiveDesktop };

// Nests the windows: the view inside the manager, the server inside the view. It stops after the
// part asked for and leaves the remaining members null. The title goes to the manager alone, so
// another title gives a complete tree under a manager that must not be recognised.
FakeShell BuildShell(ShellParts parts, const char* title = kProgramManagerTitle) {
    FakeShell shell;
    if (parts == ShellParts::None) return shell;
    shell.manager = MakeWindow(kProgramManagerClass, title);
    if (parts == ShellParts::Manager) return shell;
    shell.view = MakeWindow(kDesktopViewClass, "", shell.manager.Get());
    if (parts == ShellParts::ManagerAndView) return shell;
    shell.server = MakeWindow(kActiveDesktopClass, "", shell.view.Get());
    return shell;
}

// ---- child processes ------------------------------------------------------

// Variables that turn a test below into a child process's part.
constexpr char kSecondInstanceVariable[] = "PINWALL_TEST_SECOND_INSTANCE";
constexpr char kScreenSaverVariable[] = "PINWALL_TEST_SCREEN_SAVER";
constexpr char kInstanceProperty[] = "PinboardWall.Test.Instance";
// Both codes differ from the 0 and 1 that a test program returns by itself, so a child that
// skipped or failed its part cannot pass for an answer.
constexpr UINT kChildWasFirst = 41;
constexpr UINT kChildWasSecond = 40;

std::string ProgramPath() {
    char path[MAX_PATH];
    // When the path does not fit, the call returns the buffer size itself, so n equal to the size
    // means a cut path and gives an empty string.
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    return n > 0 && n < sizeof path ? path : "";
}

std::string Variable(const char* name) {
    char value[MAX_PATH];
    // A variable that is missing, empty or too long for the buffer gives an empty string. The
    // child tests take that to mean they were not started as a child.
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n > 0 && n < sizeof value ? value : "";
}

// A name no other run uses.
std::string UniqueName(const char* what) {
    char name[96];
    // The process id separates runs that overlap and the tick count separates later ones. Within a
    // run, calls in the same tick differ only by what, so tests pass a different word each.
    std::snprintf(name, sizeof name, "PinboardWall.Test.%s.%lu.%lu", what, GetCurrentProcessId(), GetTickCount());
    return name;
}

// Starts program (this test program or a copy of it) running one of the
// disabled tests that are a child's part, with variable set to value in its
// environment; its output is discarded.
fw::KernelHandle StartChild(const std::string& program, const char* test, const char* variable,
                            const std::string& value) {
    // The handle to NUL must be inheritable, and CreateProcessA must be told to pass handles on,
    // or the child would have no valid output handle.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    fw::FileHandle discard(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                       OPEN_EXISTING, 0, nullptr));
    STARTUPINFOA startup{sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = discard.Get();
    startup.hStdError = discard.Get();

    // The quotes keep a program path with spaces in one piece. The flag is needed because the
    // child's tests have names starting with DISABLED_, and the filter keeps the child from
    // running the other tests too.
    std::string commandLine = "\"" + program + "\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
    // The child gets a copy of this process's environment at creation, because no block of its own
    // is passed. The variable is therefore set just before and removed right after, and later
    // children or tests here do not see it.
    SetEnvironmentVariableA(variable, value.c_str());
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    SetEnvironmentVariableA(variable, nullptr);
    // An empty handle reports the failure; callers check it before they wait.
    if (!started) return fw::KernelHandle();
    // Only the process handle is waited on and asked for an exit code, so the thread handle would
    // otherwise leak.
    CloseHandle(process.hThread);
    return fw::KernelHandle(process.hProcess);
}

// ---- the desktop picture --------------------------------------------------

// A 32 x 24 picture of 4 x 3 blocks of 8 x 8 pixels, each block its own colour.
constexpr int kPictureWidth = 32;
// Both sides must stay multiples of kBlock, since the tests count and visit whole blocks: 32 / 8
// gives 4 across and 24 / 8 gives 3 down.
constexpr int kPictureHeight = 24;
constexpr int kBlock = 8;

// The point (9, 17) lies in block (1, 2) and gets RGB(90, 200, 150). Inside the picture the
// largest red is 210, the largest green 200 and the smallest blue 70, so no part leaves the range
// of a byte. Callers must reduce the coordinates to the picture first.
COLORREF PictureColour(int x, int y) {
    const int bx = x / kBlock;
    const int by = y / kBlock;
    return RGB(30 + 60 * bx, 40 + 80 * by, 230 - 40 * bx - 20 * by);
}

// Writes the picture as a 24-bit bottom-up BMP file.
bool WritePicture(const char* path) {
    // BMP rows are padded to a multiple of 4 bytes. Here 32 * 3 = 96 needs no padding, but another
    // width would.
    const int rowBytes = (kPictureWidth * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = kPictureWidth;
    info.biHeight = kPictureHeight;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = rowBytes * kPictureHeight;
    file.bfType = 0x4D42;  // "BM"
    // The pixels follow the two headers directly: 14 + 40 = 54 bytes. With 96 * 24 = 2304 bytes of
    // pixels the file size comes to 2358.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;

    std::vector<BYTE> pixels(info.biSizeImage);
    for (int y = 0; y < kPictureHeight; ++y) {
        // A positive height means the bottom row is stored first, so y = 0 goes to stored row 23,
        // at byte 2208.
        BYTE* row = &pixels[(kPictureHeight - 1 - y) * rowBytes];
        for (int x = 0; x < kPictureWidth; ++x) {
            const COLORREF c = PictureColour(x, y);
            // The format stores blue, green, red, the reverse of the order in RGB().
            row[3 * x] = GetBValue(c);
            row[3 * x + 1] = GetGValue(c);
            row[3 * x + 2] = GetRValue(c);
        }
    }
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
                         std::fwrite(pixels.data(), pixels.size(), 1, out) == 1;
    // The file is closed first, so this happens even after a failed write. Closing also flushes,
    // and its failure counts as a failed write.
    return std::fclose(out) == 0 && written;
}

using DesktopLook = std::function<COLORREF(int x, int y)>;

// Asked anew for each comparison instead of being stored. The mask leaves the three colour bytes,
// the form in which GetPixel reports a pixel.
COLORREF DesktopColour() { return GetSysColor(COLOR_BACKGROUND) & 0xFFFFFF; }

DesktopLook Tiled() {
    // The first tile starts at the screen's top left corner, so x = 33 shows column 1 of the
    // picture. Coordinates must not be negative, as the remainder would be negative too.
    return [](int x, int y) { return PictureColour(x % kPictureWidth, y % kPictureHeight); };
}

DesktopLook Centred() {
    // On a screen of 1024 x 768 the picture starts at (496, 372). The place is computed once, when
    // the look is made, and captured by value.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - kPictureWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - kPictureHeight) / 2;
    return [left, top](int x, int y) {
        const bool inside = x >= left && x < left + kPictureWidth && y >= top && y < top + kPictureHeight;
        return inside ? PictureColour(x - left, y - top) : DesktopColour();
    };
}

DesktopLook Plain() {
    return [](int, int) { return DesktopColour(); };
}

// Screen points that tell tiled, centred and plain apart: the corners of the
// first tiles, one point of every block of a few tiles across the screen, and
// the blocks of the centre.
std::vector<POINT> SamplePoints() {
    // The third point is (97, 49), one pixel right of and below the corner of tile (3, 2), where a
    // tiling shifted by a pixel would show.
    std::vector<POINT> points = {{0, 0}, {kPictureWidth, 0}, {3 * kPictureWidth + 1, 2 * kPictureHeight + 1}};
    const POINT tiles[] = {{0, 0}, {1, 0}, {0, 1}, {7, 5}, {20, 13}, {31, 25}};
    // The offsets 3 and 5 keep each point within its block, away from the edges. The last tile
    // reaches as far as (1019, 621); on a smaller screen GetPixel gives CLR_INVALID there, which
    // matches no look.
    for (const POINT& tile : tiles)
        for (int by = 0; by < kPictureHeight / kBlock; ++by)
            for (int bx = 0; bx < kPictureWidth / kBlock; ++bx)
                points.push_back({tile.x * kPictureWidth + bx * kBlock + 3, tile.y * kPictureHeight + by * kBlock + 5});
    const int cx = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int cy = GetSystemMetrics(SM_CYSCREEN) / 2;
    // Steps of 5 are shorter than a block, so no block of the centred picture is skipped. Across,
    // dx runs from -18 to 17 while the picture covers -16 to 15, so both outer columns fall on the
    // plain desktop beside it.
    for (int dy = -kPictureHeight / 2 - 2; dy <= kPictureHeight / 2 + 2; dy += 5)
        for (int dx = -kPictureWidth / 2 - 2; dx <= kPictureWidth / 2 + 2; dx += 5)
            points.push_back({cx + dx, cy + dy});
    return points;
}

// The first sample point where the screen differs from the look; empty when none does.
std::string FirstDifference(const DesktopLook& look) {
    fw::WindowDc screen(nullptr);
    for (const POINT& p : SamplePoints()) {
        // This reads the screen, not the desktop window, so a window lying over a sample point
        // shows up as a difference.
        const COLORREF seen = GetPixel(screen.Get(), p.x, p.y);
        const COLORREF wanted = look(p.x, p.y);
        if (seen != wanted) {
            char text[96];
            // A COLORREF prints with blue first: RGB(30, 40, 230) appears as E6281E.
            std::snprintf(text, sizeof text, "(%ld,%ld): screen %06lX, wanted %06lX", p.x, p.y, seen, wanted);
            return text;
        }
    }
    return "";
}

// Waits for the desktop to show the look; the difference still seen, if any.
std::string AwaitDesktop(const DesktopLook& look) {
    std::string difference;
    // Every poll overwrites the text, so it ends empty on success and holds the difference of the
    // last look when the bound passes. That text then appears in the test's failure message.
    PollUntil([&] { return (difference = FirstDifference(look)).empty(); });
    return difference;
}

WallpaperInfo Wallpaper(const std::string& path, int tile, int style) {
    // Fields not named here, the origin and pattern among them, stay zero. A path longer than the
    // buffer is cut.
    WallpaperInfo info{};
    std::snprintf(info.path, sizeof info.path, "%s", path.c_str());
    info.tile = tile;
    info.style = style;
    return info;
}

// Keeps the wallpaper as it was: its values and what the desktop shows.
class WallpaperValues : public testing::Test {
protected:
    static constexpr char kPictureFile[] = "WallpaperValues.bmp";

    void SetUp() override {
        // Read before anything is installed. A missing value becomes an empty text, which TearDown
        // hands back to the desktop in the same way.
        shownBefore_ = StoredText(kDesktopKey, kWallpaperValue).value_or("");
        ASSERT_TRUE(WritePicture(kPictureFile));
        // The full path goes into the registry, because whoever loads the picture from there need
        // not share this program's working directory.
        picture_ = FullPath(kPictureFile);
        // Visits one pixel of each of the 12 blocks. If a block had the desktop's colour, the
        // looks could not be told apart at its sample points.
        for (int x = 0; x < kPictureWidth; x += kBlock)
            for (int y = 0; y < kPictureHeight; y += kBlock)
                ASSERT_NE(PictureColour(x, y), DesktopColour()) << "the picture must stand out from the desktop";
    }
    // The desktop reloads what it shows, the pattern too, from the values once
    // they are back. (Wine's desktop keeps the first pattern it loads, so no
    // test may let it reload while a test pattern is stored.)
    void TearDown() override {
        desktopValues_.Restore();
        SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, shownBefore_.data(), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
        // The picture is deleted last, after the desktop has been told to show the earlier one.
        DeleteFileA(kPictureFile);
    }

    std::string shownBefore_;
    std::string picture_;
    // Filled when the fixture is constructed, so before SetUp and before any test writes a value.
    SavedWallpaperValues desktopValues_{kDesktopKey};
};

TEST_F(WallpaperValues, TiledPictureCoversTheDesktopAndLeavesItsValues) {
    // Origins left from earlier must not move the new picture: they are stored here so that their
    // absence after the install means something.
    StoreText(kDesktopKey, kOriginXValue, "5");
    StoreText(kDesktopKey, kOriginYValue, "6");

    ASSERT_TRUE(InstallWallpaper(Wallpaper(picture_, 1, 0)));

    EXPECT_EQ(StoredText(kDesktopKey, kTileValue), "1");
    EXPECT_EQ(StoredText(kDesktopKey, kStyleValue), "0");
    EXPECT_EQ(StoredText(kDesktopKey, kOriginXValue), std::nullopt);
    EXPECT_EQ(StoredText(kDesktopKey, kOriginYValue), std::nullopt);
    EXPECT_EQ(StoredText(kDesktopKey, kWallpaperValue), picture_);
    // The screen comes last, with a wait, because the desktop repaints in its own time while the
    // values are checked at once.
    EXPECT_EQ(AwaitDesktop(Tiled()), "");
}

TEST_F(WallpaperValues, UntiledPictureStandsAloneInTheCentre) {
    ASSERT_TRUE(InstallWallpaper(Wallpaper(picture_, 0, 0)));

    EXPECT_EQ(StoredText(kDesktopKey, kTileValue), "0");
    EXPECT_EQ(AwaitDesktop(Centred()), "");
}

TEST_F(WallpaperValues, EraseLeavesThePlainDesktop) {
    // Style 2 is installed so that the 0 expected after erasing has to come from the erase.
    ASSERT_TRUE(InstallWallpaper(Wallpaper(picture_, 1, 2)));
    // Waiting for the tiles first makes the plain desktop below a real change; otherwise a desktop
    // that had not drawn the picture yet would pass as erased.
    ASSERT_EQ(AwaitDesktop(Tiled()), "");

    ASSERT_TRUE(EraseWallpaper());

    EXPECT_EQ(StoredText(kDesktopKey, kTileValue), "0");
    EXPECT_EQ(StoredText(kDesktopKey, kStyleValue), "0");
    EXPECT_EQ(AwaitDesktop(Plain()), "");
}

// A window of this process filled with its own colour, for what the screen shows of it.
class FilledWindow {
public:
    // The window is visible before its user data points to this object, so an erase during
    // creation finds no colour and takes the default path. The InvalidateRect at the end asks for
    // another erase, which then uses the colour.
    FilledWindow(DWORD style, RECT place, HWND parent, COLORREF colour) : colour_(colour) {
        window_ = CreateWindowExA(0, ClassName(), "", style | WS_VISIBLE, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, parent, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        InvalidateRect(window_, nullptr, TRUE);
    }
    ~FilledWindow() { DestroyWindow(window_); }
    // The window keeps the address of this object, so it may be neither copied nor moved.
    FilledWindow(const FilledWindow&) = delete;
    FilledWindow& operator=(const FilledWindow&) = delete;

    HWND Handle() const { return window_; }
    COLORREF Colour() const { return colour_; }
    // The middle of the window on the screen.
    POINT Middle() const {
        // GetWindowRect gives screen coordinates for a child window too, so the point can go
        // straight to GetPixel on the screen.
        RECT r{};
        GetWindowRect(window_, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Null until the constructor has stored the pointer; messages that arrive before then get
        // the default treatment.
        const auto* self = reinterpret_cast<const FilledWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message != WM_ERASEBKGND || !self) return DefWindowProcA(window, message, wParam, lParam);
        RECT client{};
        GetClientRect(window, &client);
        const fw::Brush brush(CreateSolidBrush(self->colour_));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush.Get());
        // A nonzero result says the background is done, so it is not erased again while painting.
        return 1;
    }
    static const char* ClassName() {
        // The initialiser of a local static runs once, so the class is registered at the first
        // window and the name is reused afterwards.
        static const char* name = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = Procedure;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "PinWallFilledWindow";
            RegisterClassA(&wc);
            return wc.lpszClassName;
        }();
        return name;
    }

    COLORREF colour_;
    HWND window_ = nullptr;
};

bool ShowsOwnColour(const FilledWindow& window) {
    // Also false when something else covers the middle of the window, such as a freshly painted
    // wallpaper.
    const POINT at = window.Middle();
    const fw::WindowDc screen(nullptr);
    return GetPixel(screen.Get(), at.x, at.y) == window.Colour();
}

// Wine's desktop paints a new picture over every window on it; ours are drawn again.
TEST_F(WallpaperValues, OurWindowsShowAgainOverTheNewPicture) {
    // The child covers (220, 170) to (300, 230) on the screen, so its middle is (260, 200). The
    // frame's middle, (320, 230), lies outside the child, and both colours can be read at once.
    const FilledWindow frame(WS_POPUP, RECT{200, 150, 440, 310}, nullptr, RGB(255, 0, 255));
    const FilledWindow child(WS_CHILD, RECT{20, 20, 100, 80}, frame.Handle(), RGB(0, 255, 255));
    const DesktopLook tiled = Tiled();
    const auto pictureShown = [&] {
        const fw::WindowDc screen(nullptr);
        // Both points lie outside the frame. The second falls on column 24 and row 20 of its tile,
        // so on the last block, RGB(210, 200, 70).
        return GetPixel(screen.Get(), 5, 5) == tiled(5, 5) && GetPixel(screen.Get(), 600, 500) == tiled(600, 500);
    };
    // The starting state must show both windows and not yet the picture; only then does the later
    // wait prove that the picture came and the windows were drawn again after it.
    ASSERT_TRUE(PollUntil([&] { return !pictureShown() && ShowsOwnColour(frame) && ShowsOwnColour(child); }));

    ASSERT_TRUE(InstallWallpaper(Wallpaper(picture_, 1, 0)));

    EXPECT_TRUE(PollUntil([&] { return pictureShown() && ShowsOwnColour(frame) && ShowsOwnColour(child); }))
        << "the picture " << pictureShown() << ", the window " << ShowsOwnColour(frame) << ", its child "
        << ShowsOwnColour(child);
}

TEST_F(WallpaperValues, ReadsBackWhatWasInstalled) {
    // Tile and style get different values, so fields that were mixed up on the way would be
    // noticed.
    ASSERT_TRUE(InstallWallpaper(Wallpaper(picture_, 0, 2)));

    WallpaperInfo read{};
    EXPECT_EQ(ReadWallpaper(read), kFromDesktopKey);
    EXPECT_STREQ(read.path, picture_.c_str());
    EXPECT_EQ(read.tile, 0);
    EXPECT_EQ(read.style, 2);
    // -1 stands for an absent origin value, which is what the install leaves behind.
    EXPECT_EQ(read.originX, -1);
    EXPECT_EQ(read.originY, -1);

    // Stored after the install, which would remove them. The second one checks that a minus sign
    // survives the reading.
    StoreText(kDesktopKey, kOriginXValue, "12");
    StoreText(kDesktopKey, kOriginYValue, "-34");
    EXPECT_EQ(ReadWallpaper(read), kFromDesktopKey);
    EXPECT_EQ(read.originX, 12);
    EXPECT_EQ(read.originY, -34);
}

TEST_F(WallpaperValues, ReadsThePatternAsEightLowBytes) {
    const struct {
        const char* stored;
        uint8_t pattern[kDesktopPatternBytes];
    } cases[] = {
        {"1 2 3 4 5 6 7 8", {1, 2, 3, 4, 5, 6, 7, 8}},
        {kNoPatternText, {}},
        {"", {}},
        {"255 256 257 -1 0 170 85 9", {255, 0, 1, 255, 0, 170, 85, 9}},
        {"3 4", {3, 4}},
    };
    // Numbers beyond a byte keep their low 8 bits: 256 becomes 0, 257 becomes 1 and -1 becomes
    // 255. Places without a number become 0, so "3 4" ends in six zeros.
    for (const auto& c : cases) {
        StoreText(kDesktopKey, kPatternValue, c.stored);
        WallpaperInfo read;
        // The fill makes a byte that ReadWallpaper leaves alone show up as 127 instead of passing
        // as a zero.
        std::memset(&read, 0x7F, sizeof read);
        ASSERT_EQ(ReadWallpaper(read), kFromDesktopKey);
        for (std::size_t i = 0; i < kDesktopPatternBytes; ++i)
            EXPECT_EQ(read.pattern[i], c.pattern[i]) << '"' << c.stored << "\" byte " << i;
    }
}

// Texts stored without their terminator come back terminated inside their
// buffers; a path that would fill the whole buffer reads as none.
TEST_F(WallpaperValues, UnterminatedTextsNeverRunPastTheirBuffers) {
    // With its terminator this text takes the buffer exactly; the next one is a byte longer and
    // leaves no room for a terminator.
    const std::string fits(kPathBytes - 1, 'p');
    const std::string fills(kPathBytes, 'q');
    const struct {
        const std::string& stored;
        const char* expected;
    } cases[] = {{fits, fits.c_str()}, {fills, ""}};
    for (const auto& c : cases) {
        StoreUnterminated(kDesktopKey, kWallpaperValue, c.stored);
        StoreUnterminated(kDesktopKey, kStyleValue, "2");
        StoreUnterminated(kDesktopKey, kOriginXValue, "77");
        // Makes sure the case is what it claims to be: with a terminator the size would be one
        // larger.
        ASSERT_EQ(StoredSize(kDesktopKey, kWallpaperValue), c.stored.size()) << "stored with a terminator";
        WallpaperInfo read;
        std::memset(&read, 0x7F, sizeof read);
        ASSERT_EQ(ReadWallpaper(read), kFromDesktopKey);
        // Comes before the string comparison and must stop the test, because EXPECT_STREQ would
        // read past a buffer without a terminator.
        ASSERT_NE(std::memchr(read.path, '\0', sizeof read.path), nullptr) << c.stored.size();
        EXPECT_STREQ(read.path, c.expected);
        EXPECT_EQ(read.style, 2);
        EXPECT_EQ(read.originX, 77);
    }
}

// With Active Desktop on (our own shell windows), the same values go under its key too.
class WallpaperValuesActiveDesktop : public WallpaperValues {
protected:
    void SetUp() override {
        // The base goes first, so the picture exists before a test body needs it. The check after
        // it ensures that the windows in shell_ are taken for Active Desktop; without that these
        // tests would run on the ordinary desktop key.
        WallpaperValues::SetUp();
        ASSERT_TRUE(IsActiveDesktop());
    }
    // Built during construction, after the base has saved the desktop's values and before SetUp
    // asks for Active Desktop.
    FakeShell shell_ = BuildShell(ShellParts::ActiveDesktop);
};

TEST_F(WallpaperValuesActiveDesktop, InstallWritesBothKeysAndReadsTheActiveOne) {
    // The key must exist before values can be stored in it. It is declared first and therefore
    // removed last, after activeValues has gone.
    CreatedKey activeKey(kActiveDesktopKey);
    SavedWallpaperValues activeValues(kActiveDesktopKey);
    StoreText(kActiveDesktopKey, kOriginXValue, "5");
    // This path differs from the installed one and is expected to outlast the install, so the read
    // below can tell which key it came from.
    StoreText(kActiveDesktopKey, kWallpaperValue, "C:\\active.bmp");

    ASSERT_TRUE(InstallWallpaper(Wallpaper(picture_, 1, 0)));

    for (const char* key : {kDesktopKey, kActiveDesktopKey}) {
        EXPECT_EQ(StoredText(key, kTileValue), "1") << key;
        EXPECT_EQ(StoredText(key, kStyleValue), "0") << key;
        EXPECT_EQ(StoredText(key, kOriginXValue), std::nullopt) << key;
    }
    // The origin and the pattern are expected from the desktop key even when the path comes from
    // the active one: the 5 stored here must not be read, and the pattern set on the next line
    // must.
    StoreText(kActiveDesktopKey, kOriginXValue, "5");
    StoreText(kDesktopKey, kPatternValue, "8 7 6 5 4 3 2 1");
    WallpaperInfo read{};
    EXPECT_EQ(ReadWallpaper(read), kFromActiveDesktopKey);
    EXPECT_STREQ(read.path, "C:\\active.bmp");
    EXPECT_EQ(read.tile, 1);
    EXPECT_EQ(read.originX, -1);
    EXPECT_EQ(read.pattern[0], 8);
}

TEST_F(WallpaperValuesActiveDesktop, MissingActiveKeyFailsBeforeTheDesktopChanges) {
    // The test needs the key to be absent; if it existed, the install would have no reason to
    // fail.
    ASSERT_FALSE(KeyExists(kActiveDesktopKey));
    const auto wallpaperBefore = StoredText(kDesktopKey, kWallpaperValue);

    EXPECT_FALSE(InstallWallpaper(Wallpaper(picture_, 1, 0)));
    EXPECT_EQ(StoredText(kDesktopKey, kWallpaperValue), wallpaperBefore);

    WallpaperInfo read{};
    EXPECT_EQ(ReadWallpaper(read), kFromDesktopKey);
    // The failed install does not take back what it stored under the desktop key: its tile of 1 is
    // still read there, although the wallpaper path is unchanged.
    EXPECT_EQ(read.tile, 1);
}

// ---- desktop windows ------------------------------------------------------

TEST(ShellProbes, FindsTheDesktopViewAndActiveDesktop) {
    const struct {
        ShellParts parts;
        const char* title;
        bool findsView;
        bool active;
    } cases[] = {
        {ShellParts::None, kProgramManagerTitle, false, false},
        {ShellParts::Manager, kProgramManagerTitle, false, false},
        {ShellParts::ManagerAndView, kProgramManagerTitle, true, false},
        {ShellParts::ActiveDesktop, kProgramManagerTitle, true, true},
        {ShellParts::ActiveDesktop, "Other Manager", false, false},
    };
    for (const auto& c : cases) {
        // The windows go at the end of each pass, so a case never finds those of the case before
        // it.
        const FakeShell shell = BuildShell(c.parts, c.title);
        // Without a view under a manager of the right class and title, the search falls back to
        // the system's desktop window. It does not return null.
        const HWND expected = c.findsView ? shell.view.Get() : GetDesktopWindow();
        EXPECT_EQ(FindDesktopView(), expected) << static_cast<int>(c.parts) << ' ' << c.title;
        EXPECT_EQ(IsActiveDesktop(), c.active) << static_cast<int>(c.parts) << ' ' << c.title;
    }
}

TEST(ShellProbes, FindsTheTopmostDirectChildOfTheClassInAnyCase) {
    OwnedWindow parent = MakeWindow("DesktopToolsParent");
    // Created first and therefore topmost. Its class name begins with the one searched for, so a
    // search that compared only the beginning would return this window.
    OwnedWindow longer = MakeWindow("SHELLDLL_DefViewExtra", "", parent.Get());
    OwnedWindow first = MakeWindow(kDesktopViewClass, "", parent.Get());
    OwnedWindow second = MakeWindow(kDesktopViewClass, "", parent.Get());
    OwnedWindow grandchild = MakeWindow(kActiveDesktopClass, "", longer.Get());

    EXPECT_EQ(FindChildByClass(parent.Get(), "shelldll_defview"), first.Get());
    EXPECT_EQ(FindChildByClass(parent.Get(), "SHELLDLL_DEFVIEWEXTRA"), longer.Get());
    // A window of this class exists, but one level deeper, under longer. The search looks at
    // direct children only.
    EXPECT_EQ(FindChildByClass(parent.Get(), kActiveDesktopClass), nullptr);
    EXPECT_EQ(FindChildByClass(second.Get(), kDesktopViewClass), nullptr);
}

// ---- screen saver ---------------------------------------------------------

// The screen saver's part, in a copy of this program named *.scr: a full-screen
// foreground window until the event named by the variable is set.
TEST(ShellProbesChild, DISABLED_ScreenSaver) {
    const std::string doneEvent = Variable(kScreenSaverVariable);
    if (doneEvent.empty()) GTEST_SKIP() << "runs only as a child process";
    // The right to wait is all the child needs; the parent sets the event through its own handle.
    fw::KernelHandle done(OpenEventA(SYNCHRONIZE, FALSE, doneEvent.c_str()));
    ASSERT_TRUE(done);
    OwnedWindow cover = MakeFullScreenForeground();
    HANDLE waitFor = done.Get();
    // An arriving message gives WAIT_OBJECT_0 + 1 and is pumped, so the window keeps answering
    // while the child waits. The set event gives WAIT_OBJECT_0 and ends the loop, after which the
    // window and the process go.
    while (MsgWaitForMultipleObjects(1, &waitFor, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        PumpWaitingMessages();
}

// A copy of this program named *.scr playing the screen saver, ended and
// removed with the object.
class ScreenSaverChild {
public:
    ScreenSaverChild() {
        // FALSE overwrites a copy left from an earlier run. If copying fails, no process is
        // started and Started() reports it.
        if (!CopyFileA(ProgramPath().c_str(), kFile, FALSE)) return;
        const std::string doneName = UniqueName("SaverDone");
        // The event must exist before the child starts, as the child opens it by name. It is
        // manual-reset and stays set, so the child sees it even if it begins to wait later.
        done_.Reset(CreateEventA(nullptr, TRUE, FALSE, doneName.c_str()));
        process_ =
            StartChild(FullPath(kFile), "ShellProbesChild.DISABLED_ScreenSaver", kScreenSaverVariable, doneName);
    }
    ~ScreenSaverChild() {
        // The child is told to end and is waited for before its file is deleted, since the file of
        // a running program cannot be removed.
        if (process_) {
            SetEvent(done_.Get());
            WaitPumping(process_.Get());
            process_.Reset();
        }
        // The file may stay locked for a moment after the process has ended, so deletion is
        // retried. A file that is not there also ends the wait, which covers a copy that failed.
        PollUntil([] { return DeleteFileA(kFile) || GetLastError() == ERROR_FILE_NOT_FOUND; });
    }
    ScreenSaverChild(const ScreenSaverChild&) = delete;
    ScreenSaverChild& operator=(const ScreenSaverChild&) = delete;

    bool Started() const { return static_cast<bool>(process_); }

private:
    static constexpr char kFile[] = "DesktopToolsSaver.scr";
    fw::KernelHandle done_;
    fw::KernelHandle process_;
};

TEST(ScreenSaverProbe, OnlyAFullScreenScrProcessInTheForegroundCounts) {
    OwnedWindow ours = MakeFullScreenForeground();
    // The negative check means something only once our window really has the foreground.
    ASSERT_TRUE(PollUntil([&] { return GetForegroundWindow() == ours.Get(); }));
    EXPECT_FALSE(IsScreenSaverRunning()) << "our full-screen window is no screen saver";

    ScreenSaverChild saver;
    ASSERT_TRUE(saver.Started());
    ASSERT_TRUE(PollUntil([&] { return IsScreenSaverRunning(); }));

    // The probe has just said yes, so the foreground window is taken to be the saver's.
    const HWND saverWindow = GetForegroundWindow();
    // One pixel of width less is enough to miss the full screen. The window keeps its place and
    // its rank among the others.
    SetWindowPos(saverWindow, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The foreground is checked in the same poll, so the probe's no must come from the size and
    // not from another window having taken over.
    EXPECT_TRUE(PollUntil([&] { return GetForegroundWindow() == saverWindow && !IsScreenSaverRunning(); }))
        << "a screen saver short of the full screen";

    // The desktop may hand the foreground back to the saver's window once more
    // after we took it, so take it until it stays with us.
    EXPECT_TRUE(PollUntil([&] {
        if (GetForegroundWindow() != ours.Get()) SetForegroundWindow(ours.Get());
        return GetForegroundWindow() == ours.Get() && !IsScreenSaverRunning();
    })) << "the screen saver runs behind our window";
}

// ---- single instance ------------------------------------------------------

// The second start's part: exits with what CheckSingleInstance said.
TEST(ShellProbesChild, DISABLED_SecondInstance) {
    const std::string mutexName = Variable(kSecondInstanceVariable);
    if (mutexName.empty()) GTEST_SKIP() << "runs only as a child process";
    // Leaves the process at once with the answer as exit code, before the test runner can return
    // its own.
    ExitProcess(CheckSingleInstance(mutexName.c_str(), kInstanceProperty) ? kChildWasFirst
                                                                                            : kChildWasSecond);
}

// What CheckSingleInstance of the mutex said in another process: kChildWasFirst
// or kChildWasSecond (anything else: the child did not get that far).
DWORD RunSecondStart(const std::string& mutexName) {
    fw::KernelHandle child =
        StartChild(ProgramPath(), "ShellProbesChild.DISABLED_SecondInstance", kSecondInstanceVariable, mutexName);
    DWORD exitCode = 0;
    // Messages are pumped while waiting because the child may be bringing one of our windows
    // forward, which needs this thread to respond. A failed start, wait or query gives 0, which
    // equals neither of the child's codes.
    if (!child || !WaitPumping(child.Get()) || !GetExitCodeProcess(child.Get(), &exitCode)) return 0;
    return exitCode;
}

TEST(SingleInstance, SecondProcessIsTurnedAwayAndBringsTheFirstForward) {
    const std::string mutexName = UniqueName("Instance");
    // Claims the name in this process first, so that the child finds it taken.
    ASSERT_TRUE(CheckSingleInstance(mutexName.c_str(), kInstanceProperty));

    OwnedWindow resident(CreateWindowExA(0, PlainClass("DesktopToolsResident"), "常駐", WS_OVERLAPPEDWINDOW, 100,
                                         100, 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
    // The property is how the second process can recognise the window; its name must be the one
    // the child passes to CheckSingleInstance.
    SetPropA(resident.Get(), kInstanceProperty, resident.Get());
    // Minimised and then covered by a full-screen window, the resident can pass the last check
    // only if it was both restored and brought forward.
    ShowWindow(resident.Get(), SW_SHOWMINIMIZED);
    OwnedWindow other = MakeFullScreenForeground();
    ASSERT_TRUE(PollUntil([&] { return GetForegroundWindow() == other.Get(); }));

    EXPECT_EQ(RunSecondStart(mutexName), kChildWasSecond);

    EXPECT_TRUE(PollUntil([&] { return !IsIconic(resident.Get()) && GetForegroundWindow() == resident.Get(); }));
    // Properties should be removed before their window is destroyed, which happens when resident
    // goes out of scope.
    RemovePropA(resident.Get(), kInstanceProperty);
}

TEST(SingleInstance, FreshNameIsFirstInAnotherProcess) {
    // The counterpart to the test above: with a name nobody holds, the child must say it is first,
    // so its other answer there is due to the name being taken.
    EXPECT_EQ(RunSecondStart(UniqueName("Fresh")), kChildWasFirst);
}

// ---- the facade -----------------------------------------------------------

// A visible window with one child control, to anchor.
struct AnchoredPair {
    // Members are initialised in the order of their declaration, so dialog must stay before
    // control, whose creation needs it as parent. For a child window the menu argument carries the
    // control's id.
    AnchoredPair()
        : dialog(CreateWindowExA(0, PlainClass("DesktopToolsFacade"), "", WS_POPUP | WS_VISIBLE, 40, 40, 200, 100,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)),
          control(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, dialog.Get(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControl)), GetModuleHandleA(nullptr),
                                  nullptr)) {}
    static constexpr int kControl = 77;
    OwnedWindow dialog;
    OwnedWindow control;
};

RECT WindowRectOf(HWND window) {
    // Stays all zero if the window is gone.
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// One call into each group of CDesktopTools reaches its module.
TEST(DesktopToolsFacade, HandsEachGroupToItsModule) {
    const CDesktopTools tools;
    const FakeShell shell = BuildShell(ShellParts::ActiveDesktop);
    EXPECT_EQ(tools.FindDesktopView(), shell.view.Get());
    EXPECT_TRUE(tools.IsActiveDesktop());
    EXPECT_EQ(tools.FindChildByClass(shell.view.Get(), "internet explorer_server"), shell.server.Get());
    EXPECT_FALSE(tools.IsScreenSaverRunning());
    const std::string mutexName = UniqueName("Facade");
    EXPECT_TRUE(tools.CheckSingleInstance(mutexName.c_str(), kInstanceProperty));
    // The same name is refused the second time even within one process.
    EXPECT_FALSE(tools.CheckSingleInstance(mutexName.c_str(), kInstanceProperty));
    // Both start zeroed, so memcmp can compare the whole structs, including bytes that a read does
    // not fill.
    WallpaperInfo viaTools{};
    WallpaperInfo viaModule{};
    EXPECT_EQ(tools.ReadWallpaper(viaTools), ReadWallpaper(viaModule));
    EXPECT_EQ(std::memcmp(&viaTools, &viaModule, sizeof viaTools), 0);

    const std::string program = ProgramPath();
    EXPECT_EQ(tools.FileType(program.c_str()), kPathFile);
    EXPECT_EQ(tools.FileSize(program.c_str()), FileSize(program.c_str()));
    char folder[kPathBytes];
    // Fills the folder that the counting and listing below search; the test program itself is the
    // one match sure to be there.
    tools.PathPart(PathPartKind::Folder, program.c_str(), folder);
    EXPECT_TRUE(tools.HasExtension(program.c_str(), "EXE"));
    const int count = tools.CountEntries(folder, "*.exe", false, 0);
    EXPECT_GE(count, 1);
    // Sized by the count, which is also passed as the limit, so files that appear in between
    // cannot be written past the end.
    std::vector<FileEntry> entries(count);
    EXPECT_EQ(tools.ListEntries(entries.data(), count, folder, "*.exe", false, 0), count);

    char digits[16];
    tools.FormatThousands(1234567, digits, sizeof digits);
    EXPECT_STREQ(digits, "1,234,567");
    // A part number out of range gives 0, while part 0 is the year.
    EXPECT_EQ(tools.CurrentTimePart(-1), 0);
    EXPECT_GE(tools.CurrentTimePart(0), 2024);

    fw::Font font;  // outlives the window that uses it
    AnchoredPair pair;
    EXPECT_TRUE(tools.CreateDialogFont(pair.dialog.Get(), font, AnchoredPair::kControl, -12, FW_NORMAL,
                                       "ＭＳ ゴシック", true));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(pair.control.Get(), WM_GETFONT, 0, 0)), font.Get());
    // The row with id 0 ends the table.
    AnchorRow table[] = {{AnchoredPair::kControl, 2, 0}, {0}};
    // Recording must come before the resize and applying after it, each with the window's
    // rectangle at that time, because the growth is the difference between the two.
    tools.RecordAnchors(pair.dialog.Get(), WindowRectOf(pair.dialog.Get()), table);
    SetWindowPos(pair.dialog.Get(), nullptr, 0, 0, 260, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    tools.ApplyAnchors(pair.dialog.Get(), WindowRectOf(pair.dialog.Get()), table);
    const RECT placed = WindowRectOf(pair.control.Get());
    // The dialog grew from 200 to 260, and this row gives the whole 60 to the control's width,
    // which becomes 110.
    EXPECT_EQ(placed.right - placed.left, 50 + 60);
}

}  // namespace
