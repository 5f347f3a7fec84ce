// With PINWALL_WINDOW_SHOTS naming a folder, a window as it shows on the
// screen is saved there as NAME.png to be looked at.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/PackedDib.h"
#include "framework/Handles.h"
#include "image/core/PngCodec.h"
#include "tests/win/DialogDriver.h"

// What the screen shows of the window, as a 24-bit picture; empty when it
// cannot be read.
inline PackedDib ScreenPictureOf(HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    const int width = place.right - place.left, height = place.bottom - place.top;
    PackedDib shot = PackedDib::Make24(width, height);
    const fw::WindowDc screen(nullptr);
    const fw::MemoryDc copy(CreateCompatibleDC(screen.Get()));
    const fw::Bitmap pixels(CreateCompatibleBitmap(screen.Get(), width, height));
    if (!shot || !copy || !pixels) return PackedDib();
    {
        const fw::SelectedObject selected(copy.Get(), pixels.Get());
        if (!BitBlt(copy.Get(), 0, 0, width, height, screen.Get(), place.left, place.top, SRCCOPY)) return PackedDib();
    }
    BITMAPINFO format{};
    std::memcpy(&format.bmiHeader, &shot.Header(), sizeof format.bmiHeader);
    if (GetDIBits(copy.Get(), pixels.Get(), 0, static_cast<UINT>(height), shot.Bits(), &format, DIB_RGB_COLORS) !=
        height)
        return PackedDib();
    return shot;
}

// Waits while the window manager draws the window's frame.
inline void LetTheFrameDraw() {
    const DWORD start = GetTickCount();
    PumpUntil([&] { return GetTickCount() - start >= 300; });
}

inline const char* WindowShotsFolder() {
    const char* folder = std::getenv("PINWALL_WINDOW_SHOTS");
    return folder && *folder ? folder : nullptr;
}

// False when shots are asked for and this one could not be written.
inline bool WriteShotWhenAsked(const PackedDib& shot, const char* name) {
    const char* folder = WindowShotsFolder();
    if (!folder) return true;
    const std::string path = std::string(folder) + "\\" + name + ".png";
    return shot && WritePng(path.c_str(), shot.Header(), shot.Bits());
}

// False when a shot was asked for and could not be written.
inline bool WriteWindowShotWhenAsked(HWND window, const char* name) {
    if (!WindowShotsFolder()) return true;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    LetTheFrameDraw();
    return WriteShotWhenAsked(ScreenPictureOf(window), name);
}
