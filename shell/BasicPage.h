// The settings sheet's basic page (dialog 103): start-up, interpolation and
// mouse options, the default photo frame, the tray icon's double-click action
// and starting with Windows.
#pragma once

#include <windows.h>

#include "framework/ColourSwatch.h"
#include "framework/Handles.h"
#include "framework/PropertySheet.h"
#include "services/core/SettingsSchema.h"
#include "services/SettingIO.h"

namespace start_with_windows {

// The current user's programs started at logon, and our value there.
constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kValueName[] = "PinboardWall";

// Whether the Run key holds our value.
bool IsOn();
// On: writes the running executable's quoted path; off: removes the value.
// False when the registry refused.
bool Set(bool on);

}  // namespace start_with_windows

class CBasicPage : public CPropertyPage {
public:
    static constexpr int kMaxFrameWidth = 30;

    CBasicPage();

    // The fields, as read at the page's first showing.
    int splash = settings::kSplashMode.fallback;
    int albumPreviewInterpolation = settings::kAlbumPreviewInterpolation.fallback;
    int directPreviewInterpolation = settings::kDirectPreviewInterpolation.fallback;
    int photoInterpolation = settings::kPhotoInterpolation.fallback;
    int wallpaperInterpolation = settings::kWallpaperInterpolation.fallback;
    int ignoreWallpaperPosition = settings::kIgnoreWallpaperPosition.fallback;
    int mouseResize = settings::kMouseResize.fallback;
    int mouseResizeKeepsRatio = settings::kMouseResizeKeepsRatio.fallback;
    COLORREF frameColour = static_cast<COLORREF>(settings::kFrameColour.fallback);
    int frameWidth = settings::kFrameWidth.fallback;
    int doubleClickMode = settings::kDoubleClickMode.fallback;
    int startWithWindows = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void ReadSettings();
    bool WriteSettings() const;
    void ChooseFrameColour();

    CSettingIO settings_;
    CColourSwatch swatch_;
    fw::Icon buttonIcon_;
};
