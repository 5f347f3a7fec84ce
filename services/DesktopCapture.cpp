#include "services/DesktopCapture.h"

#include "framework/Application.h"
#include "framework/Dialog.h"
#include "framework/Handles.h"
#include "image/VirtualDib.h"
#include "resources/resource.h"
#include "services/WallpaperValues.h"

namespace {

// Dialog 189: covers the screen and paints nothing but the desktop.
class CDesktopCaptureWindow : public CDialog {
public:
    CDesktopCaptureWindow() : CDialog(IDD_DESKTOP_CAPTURE, HWND{nullptr}) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_ERASEBKGND:
            PaintDesktop(reinterpret_cast<HDC>(wParam));
            return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(m_hWnd, &paint);
            PaintDesktop(dc);
            EndPaint(m_hWnd, &paint);
            return 0;
        }
        default: return CDialog::WindowProc(message, wParam, lParam);
        }
    }
    void OnOK() override {}
    void OnCancel() override {}
};

bool CopyWindowOnto(HWND window, HDC target, int width, int height) {
    const fw::WindowDc source(window);
    if (!source) return false;
    // Painted once more on the context read from: what the desktop shows, whatever reached the screen yet.
    PaintDesktop(source.Get());
    return BitBlt(target, 0, 0, width, height, source.Get(), 0, 0, SRCCOPY) != FALSE;
}

// Whether PaintDesktop paints the wallpaper in this process. Under Wine the
// desktop belongs to its explorer process, which alone holds the wallpaper's
// picture: PaintDesktop elsewhere fills the desktop colour only.
bool PaintDesktopShowsWallpaper() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return !ntdll || !GetProcAddress(ntdll, "wine_get_version");
}

// The installed wallpaper drawn as the desktop draws it: tiled from the
// top-left corner, stretched over the screen (style 2), or centred on the
// desktop colour. Nothing is read past the picture's own rows, whatever the
// sizes. False when the installed wallpaper file cannot be loaded.
bool DrawInstalledWallpaper(HDC target, int width, int height) {
    const fw::Brush colour(CreateSolidBrush(GetSysColor(COLOR_BACKGROUND)));
    const RECT all{0, 0, width, height};
    if (colour) FillRect(target, &all, colour.Get());
    WallpaperInfo info{};
    if (ReadWallpaper(info) == kNoWallpaperKey || info.path[0] == '\0') return true;
    CVirtualDib picture;
    if (!picture.LoadBmp(info.path, 0)) return false;
    const SIZE size = picture.GetSize();
    if (size.cx <= 0 || size.cy <= 0) return false;
    if (info.tile == 1) {
        bool drawn = true;
        for (int y = 0; y < height; y += size.cy)
            for (int x = 0; x < width; x += size.cx) drawn = picture.DrawPart(target, x, y, 0, 0, size.cx, size.cy) && drawn;
        return drawn;
    }
    if (info.style == 2) return picture.Draw(target, 0, 0, width, height);
    return picture.DrawPart(target, (width - size.cx) / 2, (height - size.cy) / 2, 0, 0, size.cx, size.cy);
}

bool CaptureThroughWindow(HDC target, int width, int height) {
    CDesktopCaptureWindow window;
    if (!window.Create()) return false;
    SetWindowPos(window.m_hWnd, HWND_TOPMOST, 0, 0, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateWindow(window.m_hWnd);
    const bool copied = CopyWindowOnto(window.m_hWnd, target, width, height);
    window.DestroyWindow();
    PumpWaitingMessages();
    return copied;
}

}  // namespace

bool CaptureDesktop(HDC target, int width, int height) {
    if (!target || width <= 0 || height <= 0) return false;
    return PaintDesktopShowsWallpaper() ? CaptureThroughWindow(target, width, height)
                                : DrawInstalledWallpaper(target, width, height);
}
