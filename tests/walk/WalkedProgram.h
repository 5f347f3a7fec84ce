// The built PinWall.exe driven from outside, as a user drives it: started in a
// program folder of its own, its tray menu opened and its items chosen, its
// windows found by class and caption and answered through their controls.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/win/ChildProcess.h"

namespace walk {

class WalkedProgram {
public:
    // Copies the program, its plug-ins and its help file into folder and starts
    // it there; Started() tells whether its tray window came up.
    explicit WalkedProgram(std::string folder);
    ~WalkedProgram();
    WalkedProgram(const WalkedProgram&) = delete;
    WalkedProgram& operator=(const WalkedProgram&) = delete;

    bool Started() const;
    const std::string& Folder() const { return folder_; }
    DWORD Process() const;
    HANDLE ProcessHandle() const;
    HWND Tray() const { return tray_; }

    // Opens the tray menu with a right click on the icon and chooses the item
    // with this command id, walking into a submenu where the item lies in one.
    // False when the menu did not open, the item is not in it or the menu
    // stayed open. Under Wine a greyed item closes the menu too, without its
    // command: callers check the command's effect.
    bool ChooseFromTray(UINT commandId);

    // A visible top-level window of the program with this class (nullptr: any)
    // and caption (nullptr: any), waited for up to timeoutMs; nullptr if none came.
    HWND WaitForWindow(const char* className, const char* caption, DWORD timeoutMs = 20000) const;
    // True once window is destroyed or hidden, waited for up to timeoutMs.
    bool WaitUntilGone(HWND window, DWORD timeoutMs = 20000) const;
    // The program's visible top-level windows other than the tray window and
    // the desktop's panels: what a mode left behind.
    std::vector<HWND> VisibleWindows() const;

    // Chooses "終了(&X)" and waits for the process to end; its exit code.
    bool ExitFromTray(DWORD* exitCode);

    // Waits until window is the program's only visible window (the progress
    // windows of its start are gone) and the program waits for input.
    bool WaitUntilSettled(HWND window, DWORD timeoutMs = 20000) const;
    // Drops files on a window of the program as the shell does: the drop
    // block is made in the program's own memory (a block of this process
    // would mean nothing there) and WM_DROPFILES posted to the window.
    bool DropFiles(HWND window, const std::vector<std::string>& paths) const;

private:
    std::string folder_;
    std::unique_ptr<ChildProcess> process_;
    HWND tray_ = nullptr;
};

// Bytes placed in the program's own memory, for a message whose parameter
// points at them there (a pointer of this process means nothing to it); freed
// when this goes, unless handed over to the program.
class ProgramMemory {
public:
    ProgramMemory(const WalkedProgram& program, const std::string& bytes);
    ~ProgramMemory();
    ProgramMemory(const ProgramMemory&) = delete;
    ProgramMemory& operator=(const ProgramMemory&) = delete;

    void* Address() const { return address_; }
    // Copies size bytes in at the start, or out from offset, of the block.
    bool Write(const void* bytes, size_t size) const;
    bool Read(size_t offset, void* into, size_t size) const;
    // The program owns the bytes from now on; their address.
    void* HandOver();

private:
    HANDLE process_ = nullptr;  // the program's, owned by its WalkedProgram
    void* address_ = nullptr;
};

// The caption of a dialog resource of the program file, as the program shows it.
std::string DialogCaption(const WalkedProgram& program, int dialogId);

// Polls done() every few milliseconds, taking this thread's messages, until
// it holds or timeoutMs passed; whether it held.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);
// With PINWALL_WALK_SHOTS naming a folder, the whole screen is saved there as NAME.png.
void ShootScreenWhenAsked(const char* name);

// The wallpaper file of the program folder, "PinboardWall_<user>.bmp".
std::string WallpaperFile(const WalkedProgram& program);
// The file the desktop's wallpaper setting names, empty when none.
std::string InstalledWallpaper();
// The album files ("ALBUM\\<14 digits>.ALB") of the program folder, in full.
std::vector<std::string> AlbumFiles(const WalkedProgram& program);

// A control's text, sent across processes.
std::string ControlText(HWND dialog, int id);
bool SetControlText(HWND dialog, int id, const std::string& text);
// A button of a dialog pressed, as a click does (BM_CLICK), without waiting
// for what it starts.
void PressButton(HWND dialog, int id);
// Answers the program's common open or save dialog with this full path:
// waits for it, types the path into its file name box and confirms.
bool AnswerFileDialog(const WalkedProgram& program, const std::string& path, DWORD timeoutMs = 20000);

}  // namespace walk
