// Every section and key of PinWall.ini, defined once: the settings store,
// the windows and the tests read their names here.
#pragma once

#include <cstddef>

namespace settings {

constexpr char kFileName[] = "PinWall.ini";
// Values longer than this are read (and written) cut to it.
constexpr std::size_t kMaxValueLength = 2047;

constexpr char kDefaultData[] = "DefaultData";
constexpr char kSystemData[] = "SystemData";
constexpr char kWallChanger[] = "WALL_CHANGER";
constexpr char kHotkeySetup[] = "HOTKEY_SETUP";

// "DefaultData": the folder of the Susie plug-ins.
constexpr char kSpiFold[] = "SpiFold";
// "DefaultData": 1 shows the start-up picture.
constexpr char kSplashMode[] = "SplashMode";

// Window placements in "SystemData".
constexpr char kDirListWindowData[] = "DirListWindowData";   // catalogue windows
constexpr char kInputWindowData[] = "InputWindowData";       // album layout editor
constexpr char kAlbumWindowData[] = "AlbumWindowData";       // album list
constexpr char kDirectWindowData[] = "DrectWindowData";      // Wallpaper Direct
constexpr char kCalendarWindowData[] = "CalendWindowData";   // calendar layout editor

// "DefaultData": the default photo frame's colour and width (0 to 30), photos
// placed where the wallpaper says (0) or where the layout puts them (1),
// photos scaled with interpolation, an enlarged wallpaper interpolated, photos
// resized with the mouse and their aspect ratio kept while doing so, and the
// tray icon's double-click action (0 to 3).
constexpr char kFrameColour[] = "WakuColor";
constexpr char kFrameWidth[] = "WakuSize";
constexpr char kIgnoreWallpaperPosition[] = "BackXYMushi";
constexpr char kPhotoInterpolation[] = "GRAPH_HOKAN_FLG";
constexpr char kWallpaperInterpolation[] = "KABE_HOKAN_FLG";
constexpr char kMouseResize[] = "MOUSE_SIZE_MODE";
constexpr char kMouseResizeKeepsRatio[] = "MOUSE_SIZE_XY_MODE";
constexpr char kDoubleClickMode[] = "DoubleClickModeL";

// "DefaultData": the address the home page button opens.
constexpr char kHomePage[] = "HomePageURL";
constexpr char kDefaultHomePage[] = "https://pinboardwall.example/";

// "DefaultData": the layout editor's background mode (0 to 2), background
// colour and grid step in pixels (1 to 50).
constexpr char kBackMode[] = "BackMode";
constexpr char kBackColour[] = "BackColor";
constexpr char kGridStep[] = "TentativeMoveSize";

// "DefaultData": the folder of the last export with its trailing backslash,
// the filter chosen last (1 BMP, 2 PNG, 3 JPEG) and the JPEG quality (0 to 100).
constexpr char kSaveDefaultPath[] = "SaveDefaultPath";
constexpr char kSaveFilterIndex[] = "SaveFilterIndex";
constexpr char kJpegQuality[] = "JpegQuality";

// "DefaultData": the preview shown (1) or not, the preview resampled once
// with interpolation (1) or only stretched as drawn, and the last sort's
// direction (1 ascending, -1 descending) and column (1 comment, 2 size, 3 created).
constexpr char kPreviewMode[] = "PreviewMode";
constexpr char kAlbumPreviewInterpolation[] = "ALBUM_PREV_HOKAN";
constexpr char kAlbumSortDirection[] = "AlbumSortSw";
constexpr char kAlbumSortColumn[] = "AlbumSortIndex";

// "DefaultData": the catalogues' thumbnail side S, the image list's colour
// depth (0 4-bit, 1 8-bit, 2 16-bit, 3 24-bit), report mode (1) or thumbnails
// (0), archive members decoded from memory where possible (1) or always
// through a work file (0), every catalogue in a further window (1) or one of
// each kind reused (0), and both kinds open at once (1) or one at a time (0).
constexpr char kDirListSamSize[] = "DirList_SamSize";
constexpr char kDirListSamColor[] = "DirList_SamColor";
constexpr char kDirListReportMode[] = "DirList_ReportMode";
constexpr char kArchiveOpenMode[] = "ArchiveOpenMode";
constexpr char kDirListNewWindow[] = "DirList_NewWindow";
constexpr char kDirListSeparateMode[] = "DirList_SeparateMode";

// "DefaultData": the guide flag, the linked-move flag, the solid fill's last
// colour, and the monthly refresh of a baked calendar wallpaper (1 on).
constexpr char kCalendarGuide[] = "Cal_GuideFlg";
constexpr char kCalendarLinkedMove[] = "Cal_SetMoveFlg";
constexpr char kCalendarFillColour[] = "Cal_PaintColor";
constexpr char kCalendarAutoRefresh[] = "Cal_AutoRefresh";

// "DefaultData": the layout last applied (DirectLayout), and the preview
// resampled once with interpolation (1) or the whole picture stretched at
// every paint (0).
constexpr char kDirectLayout[] = "DirectPosInfo";
constexpr char kDirectPreviewInterpolation[] = "DIRECT_PREV_HOKAN";

}  // namespace settings
