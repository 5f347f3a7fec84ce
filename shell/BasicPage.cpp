/*
 * Edits start-up, interpolation, mouse and photo frame options, and the Run entry that starts the
 * program at logon. ReadSettings loads the fields, DoDataExchange moves them to and from the
 * controls, and OnOK writes them back. The frame colour takes its own path: ChooseFrameColour
 * changes the field directly and the swatch shows it. The Run entry lives outside the settings
 * store, so start_with_windows reads and writes it separately.
 */
#include "shell/BasicPage.h"

#include <commctrl.h>

#include <iterator>
#include <string>

#include "album/AlbumListDlg.h"
#include "direct/WallpaperDirectDlg.h"
#include "framework/Application.h"
#include "framework/CommonDialogs.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/ProgramFolder.h"
#include "services/RegistryText.h"
#include "shell/core/SettingsRules.h"

namespace {

constexpr int kButtonIconSize = 16;

// The double-click radios by value.
constexpr int kDoubleClickRadios[] = {IDC_BASIC_CLICK_CREATE, IDC_BASIC_CLICK_ALBUMS, IDC_BASIC_CLICK_DIRECT,
                                      IDC_BASIC_CLICK_CALENDAR};

// The index of a radio is its value: 2 checks IDC_BASIC_CLICK_DIRECT. When saving, value stays as
// it was if no radio is checked; when showing, a value outside 0 to 3 leaves all four clear.
void ExchangeRadios(CDataExchange& dx, HWND page, const int (&radios)[4], int& value) {
    const int count = static_cast<int>(std::size(radios));
    for (int i = 0; i < count; ++i) {
        if (dx.m_bSaveAndValidate) {
            if (IsDlgButtonChecked(page, radios[i]) == BST_CHECKED) value = i;
        } else {
            CheckDlgButton(page, radios[i], i == value ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

}  // namespace

namespace start_with_windows {

// Asks for neither type nor data, so the value's presence alone counts, whatever path it holds. A
// key that can't be opened reads as off.
bool IsOn() {
    const fw::RegKey key = OpenUserKey(kRunKey, KEY_QUERY_VALUE);
    return key && RegQueryValueExA(key.Get(), kValueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool Set(bool on) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // Takes over the opened handle, so the returns below need no closing call.
    const fw::RegKey key(opened);
    if (!on) {
        const LONG removed = RegDeleteValueA(key.Get(), kValueName);
        // A value that is already gone is the wanted result, so switching off twice succeeds both
        // times.
        return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
    }
    const char* path = ProgramPath();
    // An unknown program path fails before anything is written, leaving an existing value in
    // place.
    if (path[0] == '\0') return false;
    const std::string command = settings_rules::RunCommand(path);
    // The size of REG_SZ data includes the terminator: a command of 20 characters is written as 21
    // bytes.
    return RegSetValueExA(key.Get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                          static_cast<DWORD>(command.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace start_with_windows

CBasicPage::CBasicPage() : CPropertyPage(IDD_SETTINGS_BASIC) {}

BOOL CBasicPage::OnInitDialog() {
    ::SendMessageA(GetDlgItem(IDC_BASIC_FRAME_SPIN), UDM_SETRANGE32, 0, kMaxFrameWidth);
    // BM_SETIMAGE hands the button a handle, not a copy, so the icon is kept in a member for as
    // long as the button may draw it.
    buttonIcon_.Reset(static_cast<HICON>(LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_COLOUR_BUTTON),
                                                    IMAGE_ICON, kButtonIconSize, kButtonIconSize, 0)));
    ::SendMessageA(GetDlgItem(IDC_BASIC_FRAME_BUTTON), BM_SETIMAGE, IMAGE_ICON,
                   reinterpret_cast<LPARAM>(buttonIcon_.Get()));
    swatch_.SubclassDlgItem(IDC_BASIC_FRAME_SWATCH, *this);
    // Has to come before the swatch is shown and before the base OnInitDialog, or both would work
    // with the fallback values.
    ReadSettings();
    swatch_.Show(true, frameColour);
    return CPropertyPage::OnInitDialog();
}

void CBasicPage::ReadSettings() {
    splash = settings_.Read(settings::kSplashMode);
    albumPreviewInterpolation = settings_.Read(settings::kAlbumPreviewInterpolation);
    directPreviewInterpolation = settings_.Read(settings::kDirectPreviewInterpolation);
    photoInterpolation = settings_.Read(settings::kPhotoInterpolation);
    wallpaperInterpolation = settings_.Read(settings::kWallpaperInterpolation);
    ignoreWallpaperPosition = settings_.Read(settings::kIgnoreWallpaperPosition);
    mouseResize = settings_.Read(settings::kMouseResize);
    mouseResizeKeepsRatio = settings_.Read(settings::kMouseResizeKeepsRatio);
    // Colours are stored as int; the cast back to COLORREF restores the same bits that
    // WriteSettings cast away.
    frameColour = static_cast<COLORREF>(
        settings_.Read(settings::kFrameColour));
    frameWidth = settings_.Read(settings::kFrameWidth);
    doubleClickMode = settings_.Read(settings::kDoubleClickMode);
    // Read from the Run key itself, so an entry removed by another program shows as unchecked
    // here.
    startWithWindows = start_with_windows::IsOn() ? 1 : 0;
}

// One list serves both directions, so a control added here is shown and saved alike. frameColour
// is absent because no control holds its value.
void CBasicPage::DoDataExchange(CDataExchange& dx) {
    dx.Check(IDC_BASIC_SPLASH, splash);
    dx.Check(IDC_BASIC_ALBUM_HOKAN, albumPreviewInterpolation);
    dx.Check(IDC_BASIC_DIRECT_HOKAN, directPreviewInterpolation);
    dx.Check(IDC_BASIC_GRAPH_HOKAN, photoInterpolation);
    dx.Check(IDC_BASIC_KABE_HOKAN, wallpaperInterpolation);
    dx.Check(IDC_BASIC_IGNORE_XY, ignoreWallpaperPosition);
    dx.Check(IDC_BASIC_MOUSE_SIZE, mouseResize);
    dx.Check(IDC_BASIC_MOUSE_RATIO, mouseResizeKeepsRatio);
    dx.Check(IDC_BASIC_RUN_AT_LOGON, startWithWindows);
    ExchangeRadios(dx, m_hWnd, kDoubleClickRadios, doubleClickMode);
    dx.Int(IDC_BASIC_FRAME_WIDTH, frameWidth, 0, kMaxFrameWidth);
}

// The chain stops at the first refused write. If kFrameWidth fails, the four values before it are
// already stored and the six after it are not tried.
bool CBasicPage::WriteSettings() const {
    return settings_.Write(settings::kSplashMode, splash) &&
           settings_.Write(settings::kIgnoreWallpaperPosition, ignoreWallpaperPosition) &&
           settings_.Write(settings::kDoubleClickMode, doubleClickMode) &&
           settings_.Write(settings::kFrameColour, static_cast<int>(frameColour)) &&
           settings_.Write(settings::kFrameWidth, frameWidth) &&
           settings_.Write(settings::kPhotoInterpolation, photoInterpolation) &&
           settings_.Write(settings::kWallpaperInterpolation, wallpaperInterpolation) &&
           settings_.Write(settings::kMouseResize, mouseResize) &&
           settings_.Write(settings::kMouseResizeKeepsRatio, mouseResizeKeepsRatio) &&
           settings_.Write(settings::kAlbumPreviewInterpolation, albumPreviewInterpolation) &&
           settings_.Write(settings::kDirectPreviewInterpolation, directPreviewInterpolation);
}

void CBasicPage::OnOK() {
    const CWaitCursor wait;
    const bool stored = WriteSettings();
    // Runs even when the settings could not be stored, so the two results are independent and a
    // double failure still gives a single message.
    const bool registered = start_with_windows::Set(startWithWindows != 0);
    if (!stored || !registered) ShowMessage(m_hWnd, text::kSettingsNotStored, MessageKind::Warning);
}

void CBasicPage::ChooseFrameColour() {
    // A dismissed colour dialog leaves the swatch alone. A new colour stays in the field until
    // OnOK stores it.
    if (ChooseColour(m_hWnd, frameColour)) swatch_.Show(true, frameColour);
}

bool CBasicPage::OnCommand(UINT id, UINT code, HWND control) {
    if (id == IDC_BASIC_FRAME_BUTTON && code == BN_CLICKED) {
        ChooseFrameColour();
        return true;
    }
    return CPropertyPage::OnCommand(id, code, control);
}
