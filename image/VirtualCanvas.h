// CVirtualCanvas: a screen-sized (or any-sized) 24-bit surface to compose a
// picture on with ordinary drawing calls, then taken out as a packed bitmap.
// Each failing step tells the user, as the composing windows expect.
#pragma once

#include <windows.h>

#include <optional>

#include "framework/Handles.h"
#include "image/DibSurface.h"

// The texts of the steps whose wording depends on who composes; they point at
// texts that live as long as the program.
struct CanvasTexts {
    const char* noDevice;   // the window's device context
    const char* noMemory;   // the snapshot's block
};

namespace canvas_text {
extern const CanvasTexts kWallpaper;  // wallpaper composition and depth conversion
extern const CanvasTexts kCalendar;   // calendar rendering and the calendar wallpaper
}  // namespace canvas_text

class CVirtualCanvas {
public:
    explicit CVirtualCanvas(CanvasTexts texts = canvas_text::kWallpaper) : texts_(texts) {}
    ~CVirtualCanvas() { Close(); }
    CVirtualCanvas(const CVirtualCanvas&) = delete;
    CVirtualCanvas& operator=(const CVirtualCanvas&) = delete;

    // Opens on the device context of window (messages owned by it).
    bool Open(HWND window, int width, int height);
    // Opens compatible with reference; owner owns the messages.
    bool OpenOn(HDC reference, HWND owner, int width, int height);
    HDC Dc() const { return surface_.Dc(); }
    // The picture drawn so far as a new 24-bit block; empty (message shown) on failure.
    PackedDib Snapshot();
    void Close();

private:
    const CanvasTexts texts_;
    // The window's context outlives the surface made compatible with it.
    std::optional<fw::WindowDc> windowDc_;
    DibSurface surface_;
    HWND owner_ = nullptr;
};
