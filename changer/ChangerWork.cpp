/*
 * Carries out one wallpaper change from end to end. ChangeWallpaper applies the refusals, then
 * gives RunChange two callbacks: one resolves a list index to a path, the other makes the
 * wallpaper from that path. Making it means loading, shaping for the screen and replacing the
 * bitmap file, and only then come sound, desktop colour and installation. Plug-ins are loaded for
 * a single change and freed at its end.
 */
#include "changer/ChangerWork.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstring>

#include "base/ProcessRandom.h"
#include "changer/ChangerList.h"
#include "changer/core/CpuLoad.h"
#include "framework/Handles.h"
#include "framework/SystemLibrary.h"
#include "image/core/BmpCodec.h"
#include "image/core/JpegCodec.h"
#include "image/ImageLoader.h"
#include "image/VirtualDib.h"
#include "services/FileProbes.h"
#include "services/SafeFileWrite.h"
#include "services/SettingIO.h"
#include "services/ShellProbes.h"
#include "services/StoreLocation.h"
#include "services/WallpaperValues.h"


namespace {

uint64_t FileTimeValue(const FILETIME& time) {
    // The high half is widened before the shift, which would otherwise lose it: high 1 and low 5
    // give 4294967301.
    return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

bool LoadRefused(const CSettingIO& settings) {
    // Asked before the load, so a refusal here takes no measurement and the next one spans a
    // longer time.
    if (settings.Read(settings::kChangerScreenSaverCheck) == 1 && IsScreenSaverRunning()) return true;
    // Reaching the limit is enough to refuse: with a limit of 80, a load of 80 stops the change
    // and 79 does not.
    return settings.Read(settings::kChangerLoadCheck) == 1 &&
           MeasureCpuLoad() >= settings.Read(settings::kChangerLoadLimit);
}

PictureSize ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// The desktop colour the settings ask for; false to leave it.
bool WantedDesktopColour(const CSettingIO& settings, COLORREF borderAverage, COLORREF& colour) {
    const int backMode = settings.Read(settings::kChangerBackMode);
    if (backMode == 1) {
        colour = static_cast<COLORREF>(settings.Read(settings::kChangerBackColour, static_cast<int>(GetSysColor(COLOR_BACKGROUND))));
        return true;
    }
    // Modes other than 1 and 2 leave the desktop colour alone.
    if (backMode != 2) return false;
    colour = borderAverage;
    return true;
}

void PlayChangeSound(const CSettingIO& settings) {
    if (settings.Read(settings::kChangerSoundFlag) != 1) return;
    const std::string sound = settings.ReadText(settings::kChangerSoundFile);
    // Loaded for the first sound and kept: an asynchronous sound plays on after the call.
    static fw::SystemLibrary multimedia("winmm.dll");
    // SND_NODEFAULT keeps Windows from playing its default sound when the file is not found. If
    // the function cannot be found, the change goes on silently.
    if (const auto play = multimedia.Find<decltype(PlaySoundA)>("PlaySoundA"))
        play(sound.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT | SND_ASYNC);
}

void SetDesktopColour(COLORREF colour) {
    // SetSysColors makes every top-level window handle a colour change, so an equal colour is not
    // set again.
    if (GetSysColor(COLOR_BACKGROUND) == colour) return;
    const int element = COLOR_BACKGROUND;
    SetSysColors(1, &element, &colour);
}

bool Install(const char* wallpaperFile, DisplayMethod method) {
    WallpaperInfo info{};
    std::snprintf(info.path, sizeof info.path, "%s", wallpaperFile);
    info.tile = TileFlag(method);
    info.style = WallpaperStyle(method);
    info.originX = -1;
    info.originY = -1;
    if (IsActiveDesktop()) EraseWallpaper();
    return InstallWallpaper(info);
}

}  // namespace

bool PrepareChangerPicture(const char* path, const CImageLoader& loader, DisplayMethod method, PictureSize screen,
                           JpegDecode decode, CVirtualDib& picture, COLORREF& borderAverage) {
    PictureSize original{};
    // A reduced decode yields a smaller bitmap than the picture really is, so the true size is
    // taken from the file beforehand. A 4000 by 3000 JPEG decoded at a quarter arrives as 1000 by
    // 750 but is still shaped as 4000 by 3000.
    const bool knownJpeg = JpegFileUprightSize(path, original);
    const int target = knownJpeg && decode == JpegDecode::Reduced ? ReducedDecodeTarget(method, original, screen) : 0;
    PackedDib block;
    loader.Load(path, block, target);
    if (!block) return false;
    const fw::WindowDc screenDc(nullptr);
    // The block is moved away here; from now on the pixels are reached through picture.Current().
    if (!picture.Attach(std::move(block), screenDc.Get())) return false;
    PackedDib& loaded = picture.Current();
    if (!knownJpeg) original = {loaded.Header().width, loaded.Header().height};
    // Must come before ShapeForScreen, which works on this same bitmap; afterwards the border
    // could be a different one.
    borderAverage = BorderAverage(loaded);
    return ShapeForScreen(loaded, method, original, screen);
}

bool WriteChangerWallpaperFile(const char* wallpaperFile, PackedDib& picture) {
    DibHeader& header = picture.Header();
    // These fields are cleared in the caller's picture itself, not in a copy.
    header.imageSize = 0;
    header.xPelsPerMeter = 0;
    header.yPelsPerMeter = 0;
    SafeFileWrite out(wallpaperFile);
    // Commit is reached only after the temporary file was opened and the whole bitmap written.
    return out.File() && WriteBmp(wallpaperFile, picture, picture.Length(), out.File()) && out.Commit();
}

int MeasureCpuLoad() {
    // Kept between calls because a load is the difference between two readings; all callers share
    // it, so each call shortens the span the next one measures.
    static CpuLoadMeter meter;
    FILETIME idle{}, kernel{}, user{};
    // A failed reading counts as no load and does not reach the meter.
    if (!GetSystemTimes(&idle, &kernel, &user)) return 0;
    // The kernel time includes the idle time.
    return meter.Measure(FileTimeValue(idle), FileTimeValue(kernel) + FileTimeValue(user));
}

ShowOutcome MakeChangerWallpaper(const char* path, const CImageLoader& loader) {
    const CSettingIO settings;
    DisplayMethod method{};
    if (!DisplayMethodFromSetting(settings.Read(settings::kChangerViewMode), method))
        return ShowOutcome::NotMade;
    const StorePaths paths = StoreLocation().BuildStorePaths();
    if (paths.wallpaperFile[0] == '\0') return ShowOutcome::NotMade;
    CVirtualDib picture;
    COLORREF borderAverage = 0;
    if (!PrepareChangerPicture(path, loader, method, ScreenSize(), JpegDecode::Reduced, picture, borderAverage))
        return ShowOutcome::NotMade;
    if (!WriteChangerWallpaperFile(paths.wallpaperFile, picture.Current())) return ShowOutcome::NotMade;
    COLORREF colour = 0;
    const bool setColour = WantedDesktopColour(settings, borderAverage, colour);
    PlayChangeSound(settings);
    if (setColour) SetDesktopColour(colour);
    // By now the file has been replaced and sound and colour are done, so NotInstalled does not
    // mean that nothing changed.
    return Install(paths.wallpaperFile, method) ? ShowOutcome::Shown : ShowOutcome::NotInstalled;
}

void ChangeWallpaper(ChangeDirection direction) {
    const CSettingIO settings;
    const int count = settings.Read(settings::kChangerDataCount);
    // The count is checked first, so an empty list costs no load measurement.
    if (count <= 0 || LoadRefused(settings)) return;
    const int nowPos = settings.Read(settings::kChangerNowPos);
    const std::string listPath = ChangerListPath();
    if (FileType(listPath.c_str()) != kPathFile) return;
    CImageLoader loader;
    const std::string pluginFolder = settings.ReadText(settings::kSpiFold);
    // Has to happen before RunChange, since the loader's plug-ins help decide whether an entry is
    // usable.
    if (!pluginFolder.empty()) loader.ScanPlugins(pluginFolder.c_str());
    // Shared by both callbacks: the first fills it, the second ignores its index and uses this
    // text. An entry must therefore be read just before it is shown.
    std::string entry;
    const EntryActions actions{
        [&](int index) { return ReadListEntry(index, listPath.c_str(), loader, entry); },
        [&](int) { return MakeChangerWallpaper(entry.c_str(), loader); },
    };
    const ChangeResult result = RunChange(direction, count, nowPos, ProcessRandom, actions);
    // A picture shown from the fallback leaves the stored position where it was.
    if (result.shown && !result.fromFallback) settings.Write(settings::kChangerNowPos, result.index);
    loader.FreePlugins(CImageLoader::kAllSlots);
}
