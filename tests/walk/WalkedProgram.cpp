#include "tests/walk/WalkedProgram.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "framework/Handles.h"
#include "resources/resource.h"
#include "shell/TrayIconHandler.h"
#include "tests/win/TestFiles.h"
#include "tests/win/WindowShot.h"

namespace walk {

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    constexpr DWORD pollMs = 20;
    const DWORD start = GetTickCount();
    for (;;) {
        if (done()) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, pollMs, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
}

namespace {

constexpr char kSplashClass[] = "PinboardWallWindow";
constexpr char kMenuClass[] = "#32768";
constexpr DWORD kMessageTimeoutMs = 10000;
// The common file dialog's file name box: an edit, or a combo box holding one.
constexpr int kFileNameEdit = 0x480;   // edt1
constexpr int kFileNameCombo = 0x47c;  // cmb13

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

DWORD OwnerOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

struct WindowSearch {
    DWORD process;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindowOf(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<WindowSearch*>(search);
    if (OwnerOf(window) == s.process) s.windows.push_back(window);
    return TRUE;
}

// The top-level windows of a process, visible or not, from the top down.
// EnumWindows takes them all at once: walking the z-order by hand while the
// program moves a window within it meets that window twice or misses one.
std::vector<HWND> TopWindowsOf(DWORD process) {
    WindowSearch search{process, {}};
    EnumWindows(CollectWindowOf, reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

// The caption of a window of another process, through its own WM_GETTEXT.
std::string TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &length))
        return std::string();
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG,
                             kMessageTimeoutMs, &copied))
        return std::string();
    text.resize(copied);
    return text;
}

HWND VisibleWindowOf(DWORD process, const char* className, const char* caption) {
    for (HWND w : TopWindowsOf(process)) {
        if (!IsWindowVisible(w)) continue;
        if (className && ClassOf(w) != className) continue;
        if (caption && TextOf(w) != caption) continue;
        return w;
    }
    return nullptr;
}

// The place of a command in the tray menu: at each level, how many items that
// are not separators come before the one to open or choose.
std::vector<int> StepsTo(HMENU menu, UINT commandId) {
    int before = 0;
    for (int i = 0, count = GetMenuItemCount(menu); i < count; ++i) {
        MENUITEMINFOA item{sizeof item};
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &item)) continue;
        if (item.fType & MFT_SEPARATOR) continue;
        if (item.hSubMenu) {
            std::vector<int> inner = StepsTo(item.hSubMenu, commandId);
            if (!inner.empty()) {
                inner.insert(inner.begin(), before);
                return inner;
            }
        } else if (item.wID == commandId) {
            return {before};
        }
        ++before;
    }
    return {};
}

// The steps to the command in the tray menu as the program file holds it.
std::vector<int> TrayMenuStepsTo(const std::string& program, UINT commandId) {
    const fw::Library file(LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!file) return {};
    const fw::Menu menu(LoadMenuA(file.Get(), MAKEINTRESOURCEA(IDR_TRAY_MENU)));
    if (!menu) return {};
    return StepsTo(GetSubMenu(menu.Get(), 0), commandId);
}

void PostKey(HWND window, UINT key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        PostMessageA(window, WM_KEYDOWN, key, 1);
        PostMessageA(window, WM_KEYUP, key, 0xC0000001);
    }
}

// The program's file name, quoted, as its command line starts.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

bool CopyInto(const std::string& source, const std::string& folder, const std::string& name) {
    return CopyFileA(source.c_str(), (folder + "\\" + name).c_str(), FALSE) != FALSE;
}

// The plug-ins of the build's plug-in folder, copied into folder\plugins.
bool CopyPlugins(const std::string& folder) {
    const std::string target = folder + "\\plugins";
    CreateDirectoryA(target.c_str(), nullptr);
    const std::string source = std::string(PINWALL_PLUGIN_DIR) + "\\";
    bool copied = true;
    for (const std::string& name : FilesIn(source)) copied = CopyInto(source + name, target, name) && copied;
    return copied;
}

// The shell's drop block: the header, then the paths, each ended by a zero, and one zero more.
std::string DropBlock(const std::vector<std::string>& paths) {
    DROPFILES header{};
    header.pFiles = sizeof header;
    std::string block(reinterpret_cast<const char*>(&header), sizeof header);
    for (const std::string& path : paths) block += path + '\0';
    return block + '\0';
}

// The caption field of a dialog template: after the header, the menu and the
// class, each a zero word, an ordinal (0xFFFF and a word) or a string.
const WORD* SkipNameOrOrdinal(const WORD* field) {
    if (*field == 0xFFFF) return field + 2;
    while (*field) ++field;
    return field + 1;
}

std::string CaptionOfTemplate(const BYTE* dialog) {
    const WORD* words = reinterpret_cast<const WORD*>(dialog);
    const bool extended = words[1] == 0xFFFF;
    // DLGTEMPLATEEX: version, signature, help id, extended style, style, item count, x, y, cx, cy.
    const size_t headerBytes = extended ? 26 : sizeof(DLGTEMPLATE);
    const WORD* field = reinterpret_cast<const WORD*>(dialog + headerBytes);
    field = SkipNameOrOrdinal(SkipNameOrOrdinal(field));
    const auto* title = reinterpret_cast<const wchar_t*>(field);
    const int bytes = WideCharToMultiByte(CP_ACP, 0, title, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string caption(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, title, -1, &caption[0], bytes, nullptr, nullptr);
    caption.resize(static_cast<size_t>(bytes) - 1);
    return caption;
}

}  // namespace

WalkedProgram::WalkedProgram(std::string folder) : folder_(std::move(folder)) {
    if (!CopyInto(PINWALL_PROGRAM, folder_, "PinWall.exe") || !CopyInto(PINWALL_HELP_FILE, folder_, "PinWall.chm") ||
        !CopyPlugins(folder_))
        return;
    process_ = std::make_unique<ChildProcess>(Quoted(folder_ + "\\PinWall.exe"), folder_);
    if (!process_->Started()) return;
    WaitUntil(
        [&] { return (tray_ = process_->TopWindow(nullptr, kTrayWindowTitle)) != nullptr || process_->HasEnded(); },
        20000);
    if (!tray_) return;
    // A first start shows its start-up picture with the tray window, before it
    // first waits for input; a key closes it as it does for the user.
    WaitForInputIdle(process_->handle(), kMessageTimeoutMs);
    if (const HWND splash = WaitForWindow(kSplashClass, nullptr, 1000)) {
        PostKey(splash, VK_SPACE);
        WaitUntilGone(splash);
    }
}

WalkedProgram::~WalkedProgram() = default;

bool WalkedProgram::Started() const { return tray_ && !process_->HasEnded(); }

DWORD WalkedProgram::Process() const { return process_ ? process_->id() : 0; }

HANDLE WalkedProgram::ProcessHandle() const { return process_ ? process_->handle() : nullptr; }

bool WalkedProgram::ChooseFromTray(UINT commandId) {
    const std::vector<int> steps = TrayMenuStepsTo(folder_ + "\\PinWall.exe", commandId);
    if (steps.empty() || !Started()) return false;
    if (VisibleWindowOf(Process(), kMenuClass, nullptr)) return false;  // a menu left open by someone else
    PostMessageA(tray_, WM_TRAY_CALLBACK, 0, WM_RBUTTONUP);
    const HWND menu = WaitForWindow(kMenuClass, nullptr);
    if (!menu) return false;
    // Nothing is selected when the menu opens: the first Down selects the first
    // item; Right opens a submenu with its first item selected. Wine's menus
    // skip separators with the arrow keys but stop on greyed items.
    PostKey(menu, VK_DOWN, steps[0] + 1);
    for (size_t level = 1; level < steps.size(); ++level) {
        PostKey(menu, VK_RIGHT);
        PostKey(menu, VK_DOWN, steps[level]);
    }
    PostKey(menu, VK_RETURN);
    // A menu the keys did not reach stays open: then it is closed without a choice.
    const bool chosen = WaitUntil([&] { return !VisibleWindowOf(Process(), kMenuClass, nullptr); }, 5000);
    if (!chosen) {
        PostKey(menu, VK_ESCAPE, static_cast<int>(steps.size()));
        WaitUntil([&] { return !VisibleWindowOf(Process(), kMenuClass, nullptr); }, 5000);
    }
    return chosen;
}

HWND WalkedProgram::WaitForWindow(const char* className, const char* caption, DWORD timeoutMs) const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = VisibleWindowOf(Process(), className, caption)) != nullptr; }, timeoutMs);
    return found;
}

bool WalkedProgram::WaitUntilGone(HWND window, DWORD timeoutMs) const {
    return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

std::vector<HWND> WalkedProgram::VisibleWindows() const {
    std::vector<HWND> shown;
    for (HWND w : TopWindowsOf(Process())) {
        RECT place{};
        GetWindowRect(w, &place);
        const bool empty = place.right <= place.left || place.bottom <= place.top;
        if (w != tray_ && IsWindowVisible(w) && !empty) shown.push_back(w);
    }
    return shown;
}

bool WalkedProgram::ExitFromTray(DWORD* exitCode) {
    if (!ChooseFromTray(ID_TRAY_EXIT)) return false;
    const std::optional<DWORD> code = process_->WaitForEnd({}, 20000);
    if (code) *exitCode = *code;
    return code.has_value();
}

bool WalkedProgram::WaitUntilSettled(HWND window, DWORD timeoutMs) const {
    const bool alone = WaitUntil(
        [&] {
            const std::vector<HWND> shown = VisibleWindows();
            return shown.size() == 1 && shown[0] == window;
        },
        timeoutMs);
    return alone && WaitForInputIdle(process_->handle(), timeoutMs) == 0;
}

bool WalkedProgram::DropFiles(HWND window, const std::vector<std::string>& paths) const {
    ProgramMemory block(*this, DropBlock(paths));
    if (!block.Address()) return false;
    // It stays until the program ends: DragFinish there cannot free a block it did not allocate.
    return PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block.HandOver()), 0) != FALSE;
}

ProgramMemory::ProgramMemory(const WalkedProgram& program, const std::string& bytes)
    : process_(program.ProcessHandle()) {
    if (!process_) return;
    address_ = VirtualAllocEx(process_, nullptr, bytes.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (address_ && !Write(bytes.data(), bytes.size())) {
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        address_ = nullptr;
    }
}

ProgramMemory::~ProgramMemory() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
}

bool ProgramMemory::Write(const void* bytes, size_t size) const {
    SIZE_T written = 0;
    return address_ && WriteProcessMemory(process_, address_, bytes, size, &written) && written == size;
}

bool ProgramMemory::Read(size_t offset, void* into, size_t size) const {
    SIZE_T read = 0;
    return address_ && ReadProcessMemory(process_, static_cast<const char*>(address_) + offset, into, size, &read) &&
           read == size;
}

void* ProgramMemory::HandOver() {
    void* const address = address_;
    address_ = nullptr;
    return address;
}

std::string DialogCaption(const WalkedProgram& program, int dialogId) {
    const std::string file = program.Folder() + "\\PinWall.exe";
    const fw::Library module(LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module) return std::string();
    const HRSRC found = FindResourceA(module.Get(), MAKEINTRESOURCEA(dialogId), reinterpret_cast<LPCSTR>(RT_DIALOG));
    const HGLOBAL loaded = found ? LoadResource(module.Get(), found) : nullptr;
    const auto* dialog = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    return dialog ? CaptionOfTemplate(dialog) : std::string();
}

std::string WallpaperFile(const WalkedProgram& program) {
    char user[256] = {};
    DWORD size = sizeof user;
    if (!GetUserNameA(user, &size)) user[0] = '\0';
    return program.Folder() + "\\PinboardWall_" + user + ".bmp";
}

std::string InstalledWallpaper() {
    char path[MAX_PATH] = {};
    DWORD size = sizeof path;
    if (RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "Wallpaper", RRF_RT_REG_SZ, nullptr, path, &size) !=
        ERROR_SUCCESS)
        return std::string();
    return path;
}

std::vector<std::string> AlbumFiles(const WalkedProgram& program) {
    const std::string folder = program.Folder() + "\\ALBUM\\";
    std::vector<std::string> albums;
    for (const std::string& name : FilesIn(folder)) {
        const bool stamped = name.size() == 14 + 4 && std::all_of(name.begin(), name.begin() + 14, [](char c) {
                                 return c >= '0' && c <= '9';
                             });
        if (stamped && lstrcmpiA(name.c_str() + 14, ".ALB") == 0) albums.push_back(folder + name);
    }
    return albums;
}

void ShootScreenWhenAsked(const char* name) {
    const char* folder = std::getenv("PINWALL_WALK_SHOTS");
    if (!folder || !*folder) return;
    const PackedDib shot = ScreenPictureOf(GetDesktopWindow());
    const std::string path = std::string(folder) + "\\" + name + ".png";
    if (shot) WritePng(path.c_str(), shot.Header(), shot.Bits());
}

std::string ControlText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

bool SetControlText(HWND dialog, int id, const std::string& text) {
    const HWND control = GetDlgItem(dialog, id);
    DWORD_PTR result = 0;
    return control && SendMessageTimeoutA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                                          SMTO_ABORTIFHUNG, kMessageTimeoutMs, &result) &&
           result == TRUE;
}

void PressButton(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool AnswerFileDialog(const WalkedProgram& program, const std::string& path, DWORD timeoutMs) {
    HWND dialog = nullptr;
    int nameBox = 0;
    // The program's own dialogs are "#32770" windows too: the file dialog is the one with a name box.
    const auto findFileDialog = [&] {
        for (HWND w : TopWindowsOf(program.Process())) {
            if (!IsWindowVisible(w) || ClassOf(w) != "#32770") continue;
            for (int id : {kFileNameCombo, kFileNameEdit}) {
                const HWND box = GetDlgItem(w, id);
                if (box && IsWindowVisible(box)) {
                    dialog = w;
                    nameBox = id;
                    return true;
                }
            }
        }
        return false;
    };
    if (!WaitUntil(findFileDialog, timeoutMs) || !SetControlText(dialog, nameBox, path)) return false;
    PressButton(dialog, IDOK);
    return program.WaitUntilGone(dialog, timeoutMs);
}

}  // namespace walk
