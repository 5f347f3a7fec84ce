// Every section, key and default of PinWall.ini and of the changer's list
// file, defined once: the settings store, the windows and the tests read them
// here. A key with a fixed default carries it; a key whose missing value reads
// as something found at run time (the desktop colour, a calendar style's own
// value, the shell's caption colours) is a plain Key, and its reader says what.
#pragma once

#include <cstddef>
#include <string>

namespace settings {

struct Key {
    const char* section;
    const char* name;
};
// A number; a missing key reads as fallback.
struct IntKey : Key {
    int fallback;
};
// A text; a missing key reads as fallback.
struct TextKey : Key {
    const char* fallback;
};
// A family of keys named prefix + "_" + two digits ("ADD_FOLDER_00"); each
// missing one reads as fallback (a number, or the empty text).
struct NumberedKeys {
    const char* section;
    const char* prefix;
    int fallback;
};

// keys.prefix + "_" + index in two digits at least.
std::string NumberedKeyName(const NumberedKeys& keys, int index);

constexpr char kFileName[] = "PinWall.ini";
// Values longer than this are read (and written) cut to it.
constexpr std::size_t kMaxValueLength = 2047;

constexpr char kDefaultData[] = "DefaultData";
constexpr char kSystemData[] = "SystemData";
constexpr char kWallChanger[] = "WALL_CHANGER";
constexpr char kHotkeySetup[] = "HOTKEY_SETUP";

// ---- "DefaultData": the program -------------------------------------------

// The folder of the Susie plug-ins.
constexpr TextKey kSpiFold{{kDefaultData, "SpiFold"}, ""};
// 1 shows the start-up picture.
constexpr IntKey kSplashMode{{kDefaultData, "SplashMode"}, 1};
// The tray icon's double-click action (0 to 3).
constexpr IntKey kDoubleClickMode{{kDefaultData, "DoubleClickModeL"}, 2};
// The address the home page button opens.
constexpr TextKey kHomePage{{kDefaultData, "HomePageURL"}, "https://pinboardwall.example/"};

// ---- "DefaultData": albums, the layout editor and its photos --------------

// The default photo frame's colour (0x00BBGGRR, white) and width (0 to 30).
constexpr IntKey kFrameColour{{kDefaultData, "WakuColor"}, 0x00FFFFFF};
constexpr IntKey kFrameWidth{{kDefaultData, "WakuSize"}, 0};
// Photos placed where the wallpaper says (0) or where the layout puts them (1).
constexpr IntKey kIgnoreWallpaperPosition{{kDefaultData, "BackXYMushi"}, 1};
// Photos scaled with interpolation; an enlarged wallpaper interpolated.
constexpr IntKey kPhotoInterpolation{{kDefaultData, "GRAPH_HOKAN_FLG"}, 1};
constexpr IntKey kWallpaperInterpolation{{kDefaultData, "KABE_HOKAN_FLG"}, 1};
// Photos resized with the mouse, and their aspect ratio kept while doing so.
constexpr IntKey kMouseResize{{kDefaultData, "MOUSE_SIZE_MODE"}, 1};
constexpr IntKey kMouseResizeKeepsRatio{{kDefaultData, "MOUSE_SIZE_XY_MODE"}, 1};
// The layout editor's background mode (0 own colour, 1 desktop colour, 2 over
// the wallpaper), background colour and grid step in pixels (1 to 50).
constexpr IntKey kBackMode{{kDefaultData, "BackMode"}, 2};
constexpr IntKey kBackColour{{kDefaultData, "BackColor"}, 0};
constexpr IntKey kGridStep{{kDefaultData, "TentativeMoveSize"}, 1};
// The folder of the last export with its trailing backslash, the filter
// chosen last (1 BMP, 2 PNG, 3 JPEG) and the JPEG quality (0 to 100).
constexpr TextKey kSaveDefaultPath{{kDefaultData, "SaveDefaultPath"}, ""};
constexpr IntKey kSaveFilterIndex{{kDefaultData, "SaveFilterIndex"}, 1};
constexpr IntKey kJpegQuality{{kDefaultData, "JpegQuality"}, 80};
// The album list: the preview shown (1) or not, the preview resampled once
// with interpolation (1) or only stretched as drawn, and the last sort's
// direction (1 ascending, -1 descending) and column (1 comment, 2 size, 3 created).
constexpr IntKey kPreviewMode{{kDefaultData, "PreviewMode"}, 1};
constexpr IntKey kAlbumPreviewInterpolation{{kDefaultData, "ALBUM_PREV_HOKAN"}, 1};
constexpr IntKey kAlbumSortDirection{{kDefaultData, "AlbumSortSw"}, 1};
constexpr IntKey kAlbumSortColumn{{kDefaultData, "AlbumSortIndex"}, 3};

// ---- "DefaultData": Wallpaper Direct ---------------------------------------

// The layout last applied (DirectLayout), and the preview resampled once with
// interpolation (1) or the whole picture stretched at every paint (0).
constexpr IntKey kDirectLayout{{kDefaultData, "DirectPosInfo"}, 0};
constexpr IntKey kDirectPreviewInterpolation{{kDefaultData, "DIRECT_PREV_HOKAN"}, 1};

// ---- "DefaultData": the catalogues -----------------------------------------

// The thumbnail side S, the image list's colour depth (0 4-bit, 1 8-bit,
// 2 16-bit, 3 24-bit), report mode (1) or thumbnails (0), archive members
// decoded from memory where possible (1) or always through a work file (0),
// every catalogue in a further window (1) or one of each kind reused (0), and
// both kinds open at once (1) or one at a time (0).
constexpr IntKey kDirListSamSize{{kDefaultData, "DirList_SamSize"}, 64};
constexpr IntKey kDirListSamColor{{kDefaultData, "DirList_SamColor"}, 3};
constexpr IntKey kDirListReportMode{{kDefaultData, "DirList_ReportMode"}, 0};
constexpr IntKey kArchiveOpenMode{{kDefaultData, "ArchiveOpenMode"}, 1};
constexpr IntKey kDirListNewWindow{{kDefaultData, "DirList_NewWindow"}, 0};
constexpr IntKey kDirListSeparateMode{{kDefaultData, "DirList_SeparateMode"}, 1};

// ---- "DefaultData": the calendar -------------------------------------------

// The guide flag, the linked-move flag, the solid fill's last colour, and the
// monthly refresh of a baked calendar wallpaper (1 on).
constexpr IntKey kCalendarGuide{{kDefaultData, "Cal_GuideFlg"}, 1};
constexpr IntKey kCalendarLinkedMove{{kDefaultData, "Cal_SetMoveFlg"}, 1};
constexpr IntKey kCalendarFillColour{{kDefaultData, "Cal_PaintColor"}, 0};
constexpr IntKey kCalendarAutoRefresh{{kDefaultData, "Cal_AutoRefresh"}, 0};
// The calendar style; a missing key keeps the style's built-in value.
constexpr Key kCalendarSundayColour{kDefaultData, "Cal_ColSunday"};
constexpr Key kCalendarSaturdayColour{kDefaultData, "Cal_ColSaturday"};
constexpr Key kCalendarHolidayColour{kDefaultData, "Cal_ColHoliday"};
constexpr Key kCalendarWeekdayColour{kDefaultData, "Cal_ColWeekday"};
constexpr Key kCalendarYearColour{kDefaultData, "Cal_ColYear"};
constexpr Key kCalendarMonthColour{kDefaultData, "Cal_ColMonth"};
constexpr Key kCalendarShadowColour{kDefaultData, "Cal_ColShadow"};
constexpr Key kCalendarFrameColour{kDefaultData, "Cal_ColWaku"};
constexpr Key kCalendarUseShadow{kDefaultData, "Cal_UseShadow"};
constexpr Key kCalendarUseFrame{kDefaultData, "Cal_UseWaku"};
constexpr Key kCalendarFontName{kDefaultData, "Cal_FontName"};
constexpr Key kCalendarFontStyle{kDefaultData, "Cal_FontStyle"};
constexpr Key kCalendarFontSize{kDefaultData, "Cal_FontSize"};
constexpr Key kCalendarMargin{kDefaultData, "Cal_Margine"};
constexpr Key kCalendarSpacing{kDefaultData, "Cal_MargSpace"};
constexpr Key kCalendarPattern{kDefaultData, "Cal_Pattern"};

// ---- "DefaultData": desktop icon colours -----------------------------------

// The colours applied (1) or not; the text colour's mode (0 the shell's,
// 1 chosen) and the background's (0 the shell's, 1 transparent, 2 chosen).
constexpr IntKey kIconColoursOn{{kDefaultData, "DISettingFlag"}, 0};
constexpr IntKey kIconTextMode{{kDefaultData, "DITextColMode"}, 0};
constexpr IntKey kIconBackMode{{kDefaultData, "DIBackColMode"}, 1};
// The chosen colours; a missing key reads as the shell's colour at the time.
constexpr Key kIconTextColour{kDefaultData, "DITextCol"};
constexpr Key kIconBackColour{kDefaultData, "DIBackCol"};

// ---- "SystemData" -----------------------------------------------------------

// 1 once the older registry settings were removed.
constexpr IntKey kRegistryChecked{{kSystemData, "RegCheckedFlag"}, 0};
// Window placements.
constexpr Key kDirListWindowData{kSystemData, "DirListWindowData"};  // catalogue windows
constexpr Key kInputWindowData{kSystemData, "InputWindowData"};      // album layout editor
constexpr Key kAlbumWindowData{kSystemData, "AlbumWindowData"};      // album list
constexpr Key kDirectWindowData{kSystemData, "DrectWindowData"};     // Wallpaper Direct
constexpr Key kCalendarWindowData{kSystemData, "CalendWindowData"};  // calendar layout editor

// ---- "HOTKEY_SETUP" ----------------------------------------------------------

// "KEYINFO_00" to "KEYINFO_15": key in the low byte, modifiers in the second.
constexpr NumberedKeys kHotkeys{kHotkeySetup, "KEYINFO", 0};

// ---- "WALL_CHANGER" ------------------------------------------------------------

// 1 while the changer is switched on; 1: change at once when switched on;
// 1: switch on after the settings are confirmed.
constexpr IntKey kChangerRunning{{kWallChanger, "USEDPROC_FLAG"}, 0};
constexpr IntKey kChangerChangeAtStart{{kWallChanger, "STARTCHANGE_FLAG"}, 1};
constexpr IntKey kChangerRunAfterSettings{{kWallChanger, "EXECCHANGER_FLAG"}, 1};
// Change at the step interval ("hhmmss") and at the daily times.
constexpr IntKey kChangerStepTimeFlag{{kWallChanger, "STEPTIME_FLAG"}, 1};
constexpr TextKey kChangerStepTime{{kWallChanger, "STEPTIME"}, "010000"};
constexpr IntKey kChangerEntryTimeFlag{{kWallChanger, "ENTRYTIME_FLAG"}, 0};
// "ENTRYTIME_00" to "ENTRYTIME_98", "hhmmss" each, up to the first empty one.
constexpr NumberedKeys kChangerEntryTimes{kWallChanger, "ENTRYTIME", 0};
// No change while a screen saver runs; none while the processor load is at
// or above the limit in percent.
constexpr IntKey kChangerScreenSaverCheck{{kWallChanger, "SSCHECK_FLAG"}, 0};
constexpr IntKey kChangerLoadCheck{{kWallChanger, "CPUCHECK_FLAG"}, 0};
constexpr IntKey kChangerLoadLimit{{kWallChanger, "CPUCHECK_MAX"}, 80};
// The display method (0 to 5). A change reads a missing key as 2; the
// settings window shows 3 for it, shrinking large pictures.
constexpr IntKey kChangerViewMode{{kWallChanger, "VIEW_SETMODE"}, 2};
constexpr int kChangerViewModeShownWhenMissing = 3;
// 0 keeps the desktop colour, 1 takes BACK_COLOR, 2 the picture's border average.
constexpr IntKey kChangerBackMode{{kWallChanger, "BACK_MODE"}, 0};
// 0x00BBGGRR; a missing key reads as the desktop colour at the time.
constexpr Key kChangerBackColour{kWallChanger, "BACK_COLOR"};
// Play SOUND_FILE after a change.
constexpr IntKey kChangerSoundFlag{{kWallChanger, "SOUND_FLAG"}, 0};
constexpr TextKey kChangerSoundFile{{kWallChanger, "SOUND_FILE"}, ""};
// Which pictures the list holds: 0 the albums, 1 the chosen folders, 2 both.
constexpr IntKey kChangerFolderEntry{{kWallChanger, "FOLDER_ENTRY"}, 0};
// "ADD_FOLDER_00" to "ADD_FOLDER_98", up to the first empty one.
constexpr NumberedKeys kChangerFolders{kWallChanger, "ADD_FOLDER", 0};
// The list's order: 0 ascending, 1 descending, any other value shuffled. A
// rebuild reads a missing key as 2; the settings window shows 0 for it.
constexpr IntKey kChangerOrder{{kWallChanger, "ORDER"}, 2};
constexpr int kChangerOrderShownWhenMissing = 0;
// The entries the list file holds, and the one shown last (-1 for none).
constexpr IntKey kChangerDataCount{{kWallChanger, "DataCount"}, 0};
constexpr IntKey kChangerNowPos{{kWallChanger, "NowPos"}, -1};

// ---- The changer's list file, "CangerList.ini" beside the program ------------

constexpr char kChangerListFileName[] = "CangerList.ini";
constexpr char kChangerListSection[] = "CHANGER_LIST";
// The entries "LIST0000", "LIST0001", ... (changer_list's ListKey spells them).
constexpr char kChangerListEntryPrefix[] = "LIST";

}  // namespace settings
