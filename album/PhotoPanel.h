// CPhotoPanel: dialog 133, one photo of album creation on the desktop. A
// borderless window showing the picture at its place and size in the future
// wallpaper, with an optional solid frame around it. It is moved with the
// mouse (on a grid, optionally locked to one axis) or the arrow keys, resized
// with its edges, the keypad or the size commands, framed, filtered and
// rotated from its popup menu 131, and reports focus changes and sending to
// the back to the layout editor as commands 3030 and 3031.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "album/core/PhotoPanelGeometry.h"
#include "album/core/PhotoScale.h"
#include "base/PackedDib.h"
#include "base/StackRanks.h"
#include "image/core/Progress.h"
#include "image/ShownPicture.h"
#include "image/VirtualDib.h"
#include "services/DesktopPanel.h"

#include "services/core/SettingsSchema.h"

class CSettingIO;

// What a new panel takes from the settings ("DefaultData").
struct PhotoPanelDefaults {
    int frameWidth = settings::kFrameWidth.fallback;
    COLORREF frameColour = static_cast<COLORREF>(settings::kFrameColour.fallback);
    bool freeResize = settings::kMouseResize.fallback != 0;
    bool keepRatio = settings::kMouseResizeKeepsRatio.fallback != 0;
    // How the composition scales the photo, and so the screen ("GRAPH_HOKAN_FLG").
    bool interpolate = settings::kPhotoInterpolation.fallback == 1;

    static PhotoPanelDefaults Read(const CSettingIO& settings);
};

// A photo as read for a panel.
struct PanelPicture {
    PackedDib picture;
    PhotoSize full{0, 0};  // the photo's upright size at 100 %; {0, 0}: the picture's own
    // 1 to kLargestReduction: a JPEG read at that reduction of full, read
    // again from the panel's path when its shown size needs another one;
    // 0: the picture is held whole.
    int reduction = 0;
};

// The primary screen's size, which new panels start inside.
PhotoSize ScreenSize();

class CPhotoPanel : public CDesktopPanel {
public:
    // owner: the panel's owner window; reportTo gets the panel's reports
    // (the layout editor; the owner when null).
    explicit CPhotoPanel(HWND owner, HWND reportTo = nullptr);
    ~CPhotoPanel() override;

    // The results of CreatePanel.
    static constexpr int kCreated = 0;
    static constexpr int kNoWindow = -1;
    static constexpr int kPictureRefused = -2;
    // Takes the loaded 24-bit picture (its as-loaded copy kept as the spare)
    // and opens the window at the slot's place at its start size: 100 %, or
    // inside the screen for a larger photo (StartSizeOnScreen). The path is
    // set before. On failure nothing is held and no window is left.
    int CreatePanel(int slot, PanelPicture photo, int gridStep, const PhotoPanelDefaults& defaults);
    int CreatePanel(int slot, PackedDib picture, int gridStep, const PhotoPanelDefaults& defaults) {
        return CreatePanel(slot, PanelPicture{std::move(picture)}, gridStep, defaults);
    }
    // Frees the slot: path cleared, picture released, window destroyed, rank 0.
    void RemovePanel();

    // percent of the base size (kNoPercent is ignored); then ApplySize.
    void SetPercent(int percent);
    // The window becomes the picture size plus the frame, without moving,
    // activating or restacking, the held copy read again when the size needs
    // another reduction; then repaints.
    void ApplySize();
    // The picture shown at size with the window's top-left corner at origin;
    // the percent becomes none, as after the fit commands.
    void ShowAt(PhotoPoint origin, PhotoSize size);
    // Draws the panel onto a canvas of the whole screen at its place: the
    // picture resampled first to its shown size when interpolate is set.
    void DrawOnto(HDC canvas, bool interpolate, Progress* progress);

    // Runs a menu command as if chosen from the popup menu; false for an unknown one.
    bool RunCommand(UINT id);

    std::string path;  // the source file; empty: the slot is free
    int frameWidth = 0;
    COLORREF frameColour = RGB(255, 255, 255);
    int gridStep = 1;  // 1 to 50; above 1 the mouse snaps to it

    // The transient ranks of a photo just focused and one sent to the back.
    static constexpr int kJustFocused = kJustFocusedRank;
    static constexpr int kSentBack = 21;

    bool InUse() const { return !path.empty(); }
    bool IsBusy() const { return busy_ || IsMenuOpen(); }
    bool IsReady() const { return ready_; }
    bool IsSizing() const { return sizing_; }
    int Percent() const { return percent_; }
    PhotoSize Size() const { return size_; }
    PhotoSize BaseSize() const { return base_; }
    // The reduction the held copy was read at; 0 when it is held whole.
    int HeldReduction() const { return reduction_; }
    PhotoPoint Origin() const { return origin_; }
    bool FreeMove() const { return freeMove_; }
    bool FreeResize() const { return freeResize_; }
    bool KeepsRatio() const { return keepRatio_; }
    bool SizeDialogKeepsRatio() const { return sizeDialogKeepsRatio_; }
    CVirtualDib& Picture() { return picture_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    // Enter does nothing; Escape and closing remove the photo without asking.
    void OnCancel() override { RemovePanel(); }
    void PaintOn(HDC dc) override;
    void OnKey(UINT key) override;
    // The body drags only with the free move on, the cursor on the grid.
    bool CanDrag() const override { return freeMove_; }
    POINT DragPoint(POINT cursor) const override;
    void OnDragStarted() override;
    // The corner on the grid, with Shift held locked to one axis.
    void DragTo(const PanelDrag& drag) override;
    void PrepareMenu(HMENU popup) override;
    void RunMenuCommand(UINT id) override { RunCommand(id); }
    // Whether a Shift key is down (its key-state byte has a high bit set).
    virtual bool ShiftHeld() const;
    // The cursor, which the edge drags follow as the body's drag does.
    PhotoPoint CursorPhotoPoint() const {
        const POINT at = CursorPoint();
        return {at.x, at.y};
    }
    // The modal dialogs; true on OK with the panel's fields updated.
    virtual bool AskSize();
    virtual bool AskFrame();
    virtual bool AskHsl(int& hue, int& saturation, int& lightness);

private:
    class BusyScope;
    // A file's length and last write time: a photo is read again only from
    // the file it was read from (a catalogue's work file takes each picture
    // opened from an archive in turn).
    struct FileStamp {
        uint64_t length = 0;
        uint64_t written = 0;
        bool operator==(const FileStamp& other) const { return length == other.length && written == other.written; }
    };
    static FileStamp StampOf(const std::string& file);
    using Edit = std::function<bool(CVirtualDib&, Progress*)>;

    void SendToBack();
    // Ends a drag of the body or the edges.
    void StopDragging();
    void StopSizing();
    LRESULT HitTest(LPARAM screenPoint) const;
    bool StartEdgeDrag(WPARAM hit);
    void DragEdgesTo(PhotoPoint cursor);
    void LimitTracking(MINMAXINFO& info) const;
    void OnResizedByUser();
    void MoveTo(PhotoPoint at);
    void Place(PanelPlace place);
    void Fit(ScreenFit fit);
    void Rotate(bool (CVirtualDib::*turn)(), bool quarter);
    void Filter(bool (CVirtualDib::*filter)(Progress*), const char* progressText);
    void AdjustHsl();
    void Restore();
    // Makes the edit and keeps it for a copy read again.
    bool MakeEdit(Edit edit, Progress* progress);
    void FitHeldCopy();
    PhotoPoint WindowOrigin() const;

    HWND reportTo_;
    CVirtualDib picture_;
    PhotoSize full_{0, 0};  // upright, as loaded
    StartSize start_{100, {0, 0}};
    int reduction_ = 0;
    FileStamp stamp_;
    std::vector<Edit> edits_;  // since the load or the last restore
    bool quarterTurned_ = false;  // the sides exchanged since then
    // The picture at its shown size as the composition will draw it.
    CShownPicture shown_;
    ShownScaling scaling_ = ShownScaling::Interpolated;
    PhotoSize base_{0, 0};
    PhotoSize size_{0, 0};
    PhotoPoint origin_{0, 0};
    int percent_ = 100;
    bool sizeDialogKeepsRatio_ = true;
    bool busy_ = false;
    bool ready_ = false;
    bool resizing_ = false;
    bool freeMove_ = true;
    bool freeResize_ = true;
    bool keepRatio_ = true;
    AxisLock lock_ = AxisLock::Undecided;  // of the body's drag
    // The edge drag: the zone grabbed, the window and the cursor at the press.
    bool sizing_ = false;
    PanelZone sizingZone_ = PanelZone::Body;
    PhotoRect sizeStart_{0, 0, 0, 0};
    PhotoPoint sizeCursor_{0, 0};
};
