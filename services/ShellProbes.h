// Probes of the shell's desktop and of other processes: the desktop view,
// Active Desktop, a child window by class, a running screen saver, and the
// single-instance test.
#pragma once

#include <windows.h>

// The shell's desktop windows.
inline constexpr char kProgramManagerClass[] = "Progman";
inline constexpr char kProgramManagerTitle[] = "Program Manager";
inline constexpr char kDesktopViewClass[] = "SHELLDLL_DefView";
inline constexpr char kActiveDesktopClass[] = "Internet Explorer_Server";

// True when the desktop view holds an Active Desktop window.
bool IsActiveDesktop();
// The shell's desktop view, or the desktop window when there is none.
HWND FindDesktopView();
// The first child from the top of the z-order whose class name equals
// className without regard to case; null when none does.
HWND FindChildByClass(HWND parent, const char* className);
// True when a ".scr" process owns the foreground window and that window
// covers exactly the primary screen.
bool IsScreenSaverRunning();
// True when this process is the first to hold the named mutex, which then
// stays held until the process ends. Otherwise the first top-level window
// carrying the property is restored and brought to the foreground.
bool CheckSingleInstance(const char* mutexName, const char* propertyName);
