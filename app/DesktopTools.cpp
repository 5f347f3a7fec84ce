/*
 * Carries out desktop and file-system work through Win32 calls, with the registry as the store for
 * wallpaper settings. Installing a wallpaper writes its placement to the registry and then has the
 * system load the bitmap; reading goes back to the same values. Active Desktop is detected by
 * walking the shell's child windows, and that answer decides which registry keys both directions
 * use. The path, listing and number methods pass through to free functions. Dialog anchoring works
 * in two steps that share the caller's table. The one thing kept between calls is the process-wide
 * list of held mutexes.
 */
#include "app/DesktopTools.h"

#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/RegistryText.h"
#include "framework/Win32FolderSearch.h"
#include "base/ShiftJis.h"
#include "app/core/NumberText.h"
#include "app/core/TimeParts.h"

namespace {

// Longest text read for the tile, style and origin values.
constexpr DWORD kNumberTextBytes = 20;
// Longest "Pattern" text read.
constexpr DWORD kPatternTextBytes = 50;
// Class names longer than this cannot equal one we look for.
constexpr int kClassNameChars = 400;
constexpr char kScreenSaverExtension[] = "scr";

// Parsing stops at the first character that is no digit, so an empty or non-numeric text gives 0.
int NumberOf(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

// The length includes the terminating null, which REG_SZ data is expected to carry.
bool SetText(HKEY key, const char* name, const char* text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

// A value that is already absent counts as success, since its absence is all the caller wants.
bool DeleteIfPresent(HKEY key, const char* name) {
    const LONG status = RegDeleteValueA(key, name);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// Sets the tile and style texts and removes the origins under one key.
bool WritePlacement(const char* keyPath, const char* tileText, const char* styleText) {
    fw::RegKey key = OpenUserKey(keyPath, KEY_SET_VALUE);
    if (!key) return false;
    const bool written = SetText(key.Get(), kTileValue, tileText) && SetText(key.Get(), kStyleValue, styleText);
    // Tried even when a text could not be written, so one failure does not leave old origins
    // behind; the result still reports it.
    const bool originsGone = DeleteIfPresent(key.Get(), kOriginXValue) && DeleteIfPresent(key.Get(), kOriginYValue);
    return written && originsGone;
}

// An origin as read, or -1 when it is absent or not meaningful for the source.
int32_t OriginOf(const char* text, WallpaperSource source) {
    // The Active Desktop key's origins are never used, whatever they hold.
    return source == kFromDesktopKey && text[0] != '\0' ? NumberOf(text) : -1;
}

// Eight blank-separated decimals, the low byte of each; values missing from a
// short text stay 0.
void ParsePattern(const char* text, uint8_t (&pattern)[kDesktopPatternBytes]) {
    int values[kDesktopPatternBytes] = {};
    std::sscanf(text, "%d %d %d %d %d %d %d %d", &values[0], &values[1], &values[2], &values[3], &values[4],
                &values[5], &values[6], &values[7]);
    // Values outside a byte wrap: 257 becomes 1 and -1 becomes 255.
    for (std::size_t i = 0; i < kDesktopPatternBytes; ++i) pattern[i] = static_cast<uint8_t>(values[i] & 0xFF);
}

// Leaves pattern untouched when the key does not open or no pattern is set, so the caller must
// zero it first.
void ReadPattern(uint8_t (&pattern)[kDesktopPatternBytes]) {
    fw::RegKey key = OpenUserKey(kDesktopKey, KEY_QUERY_VALUE);
    if (!key) return;
    char text[kPatternTextBytes];
    ReadText(key.Get(), kPatternValue, text, sizeof text);
    if (text[0] != '\0' && std::strcmp(text, kNoPatternText) != 0) ParsePattern(text, pattern);
}

// Mutexes this process holds for good; they are released when it ends.
std::vector<fw::KernelHandle>& HeldMutexes() {
    // The list lives until the process exits. Dropping a handle earlier could destroy the named
    // mutex, and a second instance would then take itself for the first.
    static std::vector<fw::KernelHandle> held;
    return held;
}

HWND FindTopLevelWithProperty(const char* propertyName) {
    // The desktop window's children are the top-level windows, visited from the top of the z-order
    // down.
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT))
        if (GetPropA(window, propertyName)) return window;
    return nullptr;
}

void BringForward(HWND window) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    // If the window has a dialog open, the popup last active gets the focus instead of its owner,
    // which a modal dialog disables.
    SetForegroundWindow(GetLastActivePopup(window));
}

bool IsScreenSaverFile(const char* exeFile) { return HasExtension(exeFile, kScreenSaverExtension); }

bool CoversPrimaryScreen(HWND window) {
    RECT r;
    return GetWindowRect(window, &r) && r.right - r.left == GetSystemMetrics(SM_CXSCREEN) &&
           r.bottom - r.top == GetSystemMetrics(SM_CYSCREEN);
}

Rect ToRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

Rect ScreenRectOf(HWND window) {
    // Zeroed so that a failed query gives an empty rectangle rather than stray values.
    RECT r{};
    GetWindowRect(window, &r);
    return ToRect(r);
}

// Places a control at a screen rectangle, in its dialog's client coordinates.
// The control paints itself anew rather than keeping bits copied from where it
// was, which can leave the part now lying in the dialog's grown area unpainted.
void PlaceControl(HWND dialog, HWND control, const Rect& screen) {
    POINT topLeft{screen.left, screen.top};
    // SetWindowPos takes a child window's position in its parent's client coordinates, not the
    // screen's.
    ScreenToClient(dialog, &topLeft);
    SetWindowPos(control, nullptr, topLeft.x, topLeft.y, screen.Width(), screen.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

}  // namespace

bool CDesktopTools::InstallWallpaper(const WallpaperInfo& info) const {
    char tileText[kNumberTextBytes];
    char styleText[kNumberTextBytes];
    std::snprintf(tileText, sizeof tileText, "%d", static_cast<int>(info.tile));
    std::snprintf(styleText, sizeof styleText, "%d", static_cast<int>(info.style));

    // The registry comes first because the system takes the tile and style from there when it
    // loads the wallpaper; the other order would show the new picture with the old placement. A
    // failure further down does not undo what is already written.
    if (!WritePlacement(kDesktopKey, tileText, styleText)) return false;
    if (IsActiveDesktop() && !WritePlacement(kActiveDesktopKey, tileText, styleText)) return false;

    // The system takes a writable path; the caller's record stays as it is.
    char path[kPathBytes];
    // strnlen stops at the end of the array, so a path that lacks its terminating null is not read
    // past.
    sjis::CopyText(path, sizeof path, info.path, strnlen(info.path, sizeof info.path));
    // The flags save the path in the user's profile and tell running windows about the change.
    return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != FALSE;
}

bool CDesktopTools::EraseWallpaper() const {
    WallpaperInfo none{};
    return InstallWallpaper(none);
}

WallpaperSource CDesktopTools::ReadWallpaper(WallpaperInfo& info) const {
    WallpaperSource source = kFromActiveDesktopKey;
    fw::RegKey key;
    if (IsActiveDesktop()) key = OpenUserKey(kActiveDesktopKey, KEY_QUERY_VALUE);
    // One test covers both ways to get here without a key: Active Desktop is off, or its key did
    // not open. source must change along with the key, because OriginOf depends on it.
    if (!key) {
        source = kFromDesktopKey;
        key = OpenUserKey(kDesktopKey, KEY_QUERY_VALUE);
    }
    if (!key) return kNoWallpaperKey;

    char tile[kNumberTextBytes];
    char style[kNumberTextBytes];
    char originX[kNumberTextBytes];
    char originY[kNumberTextBytes];
    ReadText(key.Get(), kWallpaperValue, info.path, sizeof info.path);
    ReadText(key.Get(), kTileValue, tile, sizeof tile);
    ReadText(key.Get(), kStyleValue, style, sizeof style);
    ReadText(key.Get(), kOriginXValue, originX, sizeof originX);
    ReadText(key.Get(), kOriginYValue, originY, sizeof originY);
    key.Reset();

    info.tile = NumberOf(tile);
    info.style = NumberOf(style);
    info.originX = OriginOf(originX, source);
    info.originY = OriginOf(originY, source);
    // ReadPattern writes only when it finds a pattern, so this supplies the all-zero result for a
    // desktop without one.
    std::memset(info.pattern, 0, sizeof info.pattern);
    ReadPattern(info.pattern);
    return source;
}

bool CDesktopTools::IsActiveDesktop() const {
    // Active Desktop draws through a browser window inside the desktop view, so that child's
    // presence is the test.
    return FindChildByClass(FindDesktopView(), kActiveDesktopClass) != nullptr;
}

HWND CDesktopTools::FindDesktopView() const {
    if (HWND manager = FindWindowA(kProgramManagerClass, kProgramManagerTitle))
        if (HWND view = FindChildByClass(manager, kDesktopViewClass)) return view;
    // Gives callers a window to search even when the shell is not running or has no view below
    // Program Manager.
    return GetDesktopWindow();
}

HWND CDesktopTools::FindChildByClass(HWND parent, const char* className) const {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[kClassNameChars];
        if (GetClassNameA(child, name, sizeof name) > 0 && sjis::EqualNoCase(name, className)) return child;
    }
    return nullptr;
}

bool CDesktopTools::IsScreenSaverRunning() const {
    HWND foreground = GetForegroundWindow();
    DWORD owner = 0;
    // These cheap tests come first, so the process list is built only when a window as large as
    // the screen is in front.
    if (!foreground || !GetWindowThreadProcessId(foreground, &owner) || !CoversPrimaryScreen(foreground))
        return false;

    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // This call reports failure as INVALID_HANDLE_VALUE, not null, so the test comes before the
    // holder takes the handle.
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    const fw::KernelHandle processes(snapshot);
    PROCESSENTRY32 process{};
    // Process32First fails unless the structure's size is filled in beforehand.
    process.dwSize = sizeof process;
    for (BOOL more = Process32First(processes.Get(), &process); more;
         more = Process32Next(processes.Get(), &process))
        if (process.th32ProcessID == owner && IsScreenSaverFile(process.szExeFile)) return true;
    return false;
}

bool CDesktopTools::CheckSingleInstance(const char* mutexName, const char* propertyName) const {
    HANDLE created = CreateMutexA(nullptr, TRUE, mutexName);
    // Must directly follow CreateMutexA: the call returns a valid handle for an existing mutex
    // too, only the error code tells the cases apart, and a later API call could overwrite it.
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    fw::KernelHandle mutex(created);
    if (!existed) {
        // Moved into the list so that the handle outlives this call. If creation failed for a
        // reason other than an existing name, nothing is held and the answer is still true.
        if (mutex) HeldMutexes().push_back(std::move(mutex));
        return true;
    }
    // With no window carrying the property, as while the first instance is still starting, nothing
    // is brought forward and the answer stays false.
    if (HWND first = FindTopLevelWithProperty(propertyName)) BringForward(first);
    return false;
}

PathType CDesktopTools::FileType(const char* path) const {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return kPathMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? kPathFolder : kPathFile;
}

int64_t CDesktopTools::FileSize(const char* path) const {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return -1;
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void CDesktopTools::PathPart(PathPartKind kind, const char* path, char* out) const {
    ::PathPart(kind, path, out, kPathBytes);
}

// The leading :: reaches the free function; without it the method would call itself.
bool CDesktopTools::HasExtension(const char* path, const char* ext) const { return ::HasExtension(path, ext); }

// Calling this before ListEntries tells how large the entries array must be.
int CDesktopTools::CountEntries(const char* folder, const char* pattern, bool recurse, int start) const {
    Win32FolderSearch search;
    return ::CountEntries(search, folder, pattern, recurse, start);
}

int CDesktopTools::ListEntries(FileEntry* entries, int capacity, const char* folder, const char* pattern,
                               bool recurse, int first) const {
    Win32FolderSearch search;
    return ::ListEntries(search, entries, capacity, folder, pattern, recurse, first);
}

void CDesktopTools::FormatThousands(unsigned long long value, char* out, std::size_t outSize) const {
    ::FormatThousands(value, out, outSize);
}

int CDesktopTools::CurrentTimePart(int kind) const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const LocalTime time{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    return SelectTimePart(time, kind);
}

// The control only borrows the font, so the holder must outlive the control's use of it.
bool CDesktopTools::CreateDialogFont(HWND dialog, fw::Font& font, int control, int height, int weight,
                                     const char* faceName, bool apply) const {
    fw::Font created(CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_CHARACTER_PRECIS,
                                 CLIP_TT_ALWAYS, PROOF_QUALITY, FF_MODERN | VARIABLE_PITCH, faceName));
    // Returning here leaves both the holder and the control with the old font.
    if (!created) return false;
    // The control lets go of the old font before the holder deletes it.
    if (apply) SendDlgItemMessageA(dialog, control, WM_SETFONT, reinterpret_cast<WPARAM>(created.Get()), TRUE);
    font = std::move(created);
    return true;
}

// Call this while the dialog still has its original layout, before ApplyAnchors uses the table.
// Rows whose control does not exist are passed over.
void CDesktopTools::RecordAnchors(HWND dialog, const RECT& dialogRect, AnchorRow* table) const {
    for (AnchorRow* row = table; row->control != 0; ++row) {
        HWND control = GetDlgItem(dialog, static_cast<int>(row->control));
        if (control) RecordAnchor(*row, ToRect(dialogRect), ScreenRectOf(control));
    }
}

void CDesktopTools::ApplyAnchors(HWND dialog, const RECT& dialogRect, const AnchorRow* table) const {
    if (!IsWindowVisible(dialog)) return;
    for (const AnchorRow* row = table; row->control != 0; ++row) {
        HWND control = GetDlgItem(dialog, static_cast<int>(row->control));
        // A hidden control keeps its old place and is not moved until a later call finds it
        // visible.
        if (!control || !IsWindowVisible(control)) continue;
        Rect placed;
        if (!PlaceAnchored(*row, ToRect(dialogRect), ScreenRectOf(control), placed)) continue;
        PlaceControl(dialog, control, placed);
        // Hiding and showing makes the control repaint completely, for rows that ask for it.
        if (row->redraw == 1) {
            ShowWindow(control, SW_HIDE);
            ShowWindow(control, SW_SHOW);
        }
    }
}
