/*
 * Runs one photo on the desktop, from taking a loaded picture to drawing it into the wallpaper.
 * Menu commands, keys and edge drags change the shown size, and ApplySize then fits the held copy
 * and the window to it. Edits go through MakeEdit, which records them so that FitHeldCopy can
 * repeat them on a copy read again from the file. The ready_ flag keeps painting and resizing out
 * while a panel is being set up or taken down, and resizing_ keeps ApplySize from answering its
 * own size messages.
 */
#include "album/PhotoPanel.h"

#include <cstdlib>
#include <utility>

#include "album/PhotoSizeDlg.h"
#include "album/core/PanelJpeg.h"
#include "framework/Handles.h"
#include "framework/WaitCursor.h"
#include "image/HslDialog.h"
#include "resources/resource.h"
#include "services/FileProbes.h"
#include "resources/Texts.h"
#include "services/BarProgress.h"
#include "services/core/SettingsSchema.h"
#include "services/ProgressDlg.h"
#include "services/SettingIO.h"

namespace {

// SWP_NOZORDER is absent on purpose of MoveTo: its HWND_TOP takes effect, so a move also raises
// the panel, without activating it.
constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOACTIVATE;

struct PercentCommand {
    UINT id;
    int percent;
};

constexpr PercentCommand kPercentCommands[] = {
    {ID_PHOTO_ORIGINAL_SIZE, 100}, {ID_PHOTO_PERCENT_200, 200}, {ID_PHOTO_PERCENT_150, 150},
    {ID_PHOTO_PERCENT_100, 100},   {ID_PHOTO_PERCENT_75, 75},   {ID_PHOTO_PERCENT_50, 50},
    {ID_PHOTO_PERCENT_25, 25},
};

struct PlaceCommand {
    UINT id;
    PanelPlace place;
};

constexpr PlaceCommand kPlaceCommands[] = {
    {ID_PHOTO_CENTRE, PanelPlace::Centre},         {ID_PHOTO_TOP_LEFT, PanelPlace::TopLeft},
    {ID_PHOTO_BOTTOM_LEFT, PanelPlace::BottomLeft}, {ID_PHOTO_TOP_RIGHT, PanelPlace::TopRight},
    {ID_PHOTO_BOTTOM_RIGHT, PanelPlace::BottomRight},
};

struct FitCommand {
    UINT id;
    ScreenFit fit;
};

constexpr FitCommand kFitCommands[] = {
    {ID_PHOTO_FIT_SCREEN, ScreenFit::Both},
    {ID_PHOTO_FIT_HEIGHT, ScreenFit::Height},
    {ID_PHOTO_FIT_WIDTH, ScreenFit::Width},
};

struct FilterCommand {
    UINT id;
    // Filters take a progress argument and turns do not, so each kind has its own table and member
    // pointer type.
    bool (CVirtualDib::*filter)(Progress*);
    const char* progressText;  // null: no progress window
};

const FilterCommand kFilterCommands[] = {
    {ID_PHOTO_SEPIA, &CVirtualDib::Sepia, text::kSepiaToning},
    {ID_PHOTO_MONOCHROME, &CVirtualDib::Monochrome, nullptr},
    {ID_PHOTO_CHANNELS, &CVirtualDib::RotateChannels, nullptr},
    {ID_PHOTO_INVERT, &CVirtualDib::Invert, nullptr},
};

struct TurnCommand {
    UINT id;
    bool (CVirtualDib::*turn)();
    bool quarter;  // a quarter turn exchanges the sides
};

const TurnCommand kTurnCommands[] = {
    {ID_PHOTO_MIRROR, &CVirtualDib::Mirror, false},
    {ID_PHOTO_FLIP, &CVirtualDib::Flip, false},
    {ID_PHOTO_ROTATE_RIGHT, &CVirtualDib::RotateRight, true},
    {ID_PHOTO_ROTATE_LEFT, &CVirtualDib::RotateLeft, true},
    {ID_PHOTO_ROTATE_180, &CVirtualDib::Rotate180, false},
};

// Read in both directions: HitTest turns a zone into a hit code, and StartEdgeDrag turns the code
// that comes back with the press into its zone.
struct ZoneHit {
    PanelZone zone;
    LRESULT hit;
};

constexpr ZoneHit kZoneHits[] = {
    {PanelZone::Body, HTCLIENT},          {PanelZone::Left, HTLEFT},         {PanelZone::Right, HTRIGHT},
    {PanelZone::Top, HTTOP},              {PanelZone::Bottom, HTBOTTOM},     {PanelZone::TopLeft, HTTOPLEFT},
    {PanelZone::TopRight, HTTOPRIGHT},    {PanelZone::BottomLeft, HTBOTTOMLEFT},
    {PanelZone::BottomRight, HTBOTTOMRIGHT},
};

void Check(HMENU menu, UINT id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

// FillRect leaves out the right and bottom edges, so a rectangle from 0 to 5 fills five pixels and
// neighbouring rectangles meet without overlap.
void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
    const fw::Brush brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.Get());
}

}  // namespace

PhotoPanelDefaults PhotoPanelDefaults::Read(const CSettingIO& settings) {
    PhotoPanelDefaults read;
    const int width = settings.Read(settings::kFrameWidth);
    // Held within 0 to kLargestFrameWidth, so a stored -3 becomes 0.
    read.frameWidth = width < 0 ? 0 : width > kLargestFrameWidth ? kLargestFrameWidth : width;
    // The top byte of a COLORREF selects palette forms instead of plain RGB, so it is cleared:
    // 0xFF123456 becomes 0x123456.
    read.frameColour = static_cast<COLORREF>(settings.Read(settings::kFrameColour)) &
                       0xFFFFFFu;
    read.freeResize = settings.Read(settings::kMouseResize) != 0;
    read.keepRatio = settings.Read(settings::kMouseResizeKeepsRatio) != 0;
    // Only the value 1 interpolates; any other setting gives plain stretching.
    read.interpolate = settings.Read(settings::kPhotoInterpolation) == 1;
    return read;
}

// Busy, with the wait cursor, for the life of one command; repaints at its
// end from the picture as the command left it.
class CPhotoPanel::BusyScope {
public:
    // Declare it first in a command: it is then destroyed last, after the progress window and the
    // edit, and its repaint sees the final state.
    explicit BusyScope(CPhotoPanel& panel) : panel_(panel) { panel_.busy_ = true; }
    ~BusyScope() {
        panel_.busy_ = false;
        // An edit can change the pixels without changing the size, so the scaled copy is dropped
        // here rather than left to ApplySize.
        panel_.shown_.Forget();
        if (panel_.m_hWnd) InvalidateRect(panel_.m_hWnd, nullptr, FALSE);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CPhotoPanel& panel_;
    CWaitCursor wait_;
};

CPhotoPanel::CPhotoPanel(HWND owner, HWND reportTo)
    : CDesktopPanel(IDD_PHOTO_PANEL, owner, reportTo ? reportTo : owner, ID_PHOTO_FOCUSED, IDR_PHOTO_MENU) {}

// Done here and not left to the base class, because DestroyWindow sends messages that still need
// this class's overrides.
CPhotoPanel::~CPhotoPanel() { RemovePanel(); }

int CPhotoPanel::CreatePanel(int slot, PanelPicture photo, int step, const PhotoPanelDefaults& defaults) {
    busy_ = false;
    // Off until the window has its place and size. The size messages sent in between would
    // otherwise reach OnResizedByUser and be taken for a drag by the user.
    ready_ = false;
    shown_.Forget();
    if (!picture_.Attach(std::move(photo.picture))) {
        picture_.Release();
        return kPictureRefused;
    }
    scaling_ = defaults.interpolate ? ShownScaling::Interpolated : ShownScaling::Stretched;
    const SIZE loaded = picture_.GetSize();
    // A reduced JPEG carries the photo's real size in full. With none given, the loaded picture's
    // own size counts as 100 %.
    full_ = photo.full.width > 0 ? photo.full : PhotoSize{static_cast<int>(loaded.cx), static_cast<int>(loaded.cy)};
    reduction_ = photo.reduction;
    // Only a reduced copy is ever read again, so only it needs the stamp. The path must be set
    // before this call, or the stamp would not be that of the photo's file.
    if (reduction_ > 0) stamp_ = StampOf(path);
    edits_.clear();
    quarterTurned_ = false;
    frameWidth = defaults.frameWidth;
    frameColour = defaults.frameColour;
    // The start size is kept whole, with its percent, because Restore returns to it later.
    start_ = StartSizeOnScreen(full_, ScreenSize(), frameWidth);
    base_ = full_;
    size_ = start_.picture;
    percent_ = start_.percent;
    sizeDialogKeepsRatio_ = true;
    gridStep = step;
    // The sizes and the frame are set before the window exists, since its messages may read them
    // as soon as it does.
    if (!Create()) {
        picture_.Release();
        return kNoWindow;
    }
    // Panels cascade by one caption height, ten to a diagonal, and each further ten starts one
    // caption lower. With a caption of 23, slot 12 gets x = 23 * 2 = 46 and y = 46 + 23 * 1 = 69.
    const int h = GetSystemMetrics(SM_CYCAPTION);
    const int x = h * (slot % 10);
    SetWindowPos(m_hWnd, nullptr, x, x + h * (slot / 10), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    origin_ = WindowOrigin();
    ApplySize();
    freeMove_ = true;
    freeResize_ = defaults.freeResize;
    keepRatio_ = defaults.keepRatio;
    // Set before the focus and the repaint, as PaintOn draws nothing until then.
    ready_ = true;
    SetFocus(m_hWnd);
    InvalidateRect(m_hWnd, nullptr, FALSE);
    return kCreated;
}

// Works on a free slot too, as the destructor may call it for a panel that was never opened. The
// flags and the picture go before the window, so messages sent during its destruction find nothing
// to paint or resize.
void CPhotoPanel::RemovePanel() {
    StopDragging();
    path.clear();
    ready_ = false;
    busy_ = false;
    shown_.Forget();
    picture_.Release();
    edits_.clear();
    reduction_ = 0;
    if (m_hWnd) DestroyWindow();
    rank = 0;
}

PhotoPoint CPhotoPanel::WindowOrigin() const {
    const POINT at = TopLeft();
    return {at.x, at.y};
}

void CPhotoPanel::SetPercent(int percent) {
    if (percent == kNoPercent) return;
    percent_ = percent;
    // Worked out from the base size and not from the shown one, so repeated steps do not add up
    // rounding errors.
    size_ = SizeAtPercent(base_, percent);
    ApplySize();
}

PhotoSize ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// Every change of size_ or frameWidth ends here. Without a window it does nothing and the fields
// simply keep their values.
void CPhotoPanel::ApplySize() {
    if (!m_hWnd) return;
    FitHeldCopy();
    const PhotoSize window = WindowSize(size_, frameWidth);
    // SetWindowPos sends WM_SIZE before it returns. The flag makes OnResizedByUser ignore it,
    // which would otherwise call back into this method.
    resizing_ = true;
    SetWindowPos(m_hWnd, nullptr, 0, 0, window.width, window.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    InvalidateRect(m_hWnd, nullptr, FALSE);
    resizing_ = false;
}

CPhotoPanel::FileStamp CPhotoPanel::StampOf(const std::string& file) {
    FileStamp stamp;
    ReadFileStamp(file.c_str(), stamp.length, stamp.written);
    return stamp;
}

// The held copy read again from the file at the reduction the shown size
// needs, smaller or larger, with the edits made again. A file that changed or
// no longer reads leaves the copy as it is, held whole from then on.
void CPhotoPanel::FitHeldCopy() {
    if (reduction_ == 0) return;
    // full_ stays upright, so the sides of a turned photo are exchanged back before comparing. A
    // 4000 x 3000 photo turned once and shown at 300 x 400 is compared as 400 x 300.
    const PhotoSize shown = quarterTurned_ ? PhotoSize{size_.height, size_.width} : size_;
    const int needed = CoveringReduction(full_, shown);
    if (needed == reduction_) return;
    const CWaitCursor wait;
    PackedDib read;
    // The stamp is compared first, so a file replaced under the same path is never read in as this
    // photo.
    if (!(StampOf(path) == stamp_) || ReadReducedJpeg(path.c_str(), full_, needed, read) < 0) {
        // With 0 this method returns at once from now on, and the copy with its edits is scaled as
        // it is.
        reduction_ = 0;
        return;
    }
    reduction_ = needed;
    shown_.Forget();
    if (!picture_.Attach(std::move(read))) return;
    // Repeated in the order they were made, since a filter or turn works on the result of the one
    // before. They run after Attach, on the new picture.
    for (const Edit& edit : edits_) edit(picture_, nullptr);
}

// Only an edit that succeeded is recorded, so a failed one is not repeated on a copy read later.
bool CPhotoPanel::MakeEdit(Edit edit, Progress* progress) {
    if (!edit(picture_, progress)) return false;
    edits_.push_back(std::move(edit));
    return true;
}

void CPhotoPanel::PaintOn(HDC dc) {
    if (!ready_ || !picture_.Current()) return;
    // The window may have moved by other means than MoveTo, so the stored place is refreshed at
    // each paint.
    origin_ = WindowOrigin();
    const int f = frameWidth;
    const int w = size_.width;
    const int h = size_.height;
    if (f > 0) {
        // Four strips around the picture, which leave its own area unpainted and so free of
        // flicker. For a 100 x 80 picture with a frame of 5, the top strip is 110 x 5 at the
        // origin, the bottom one starts at y = 85 and the right one at x = 105.
        FillColour(dc, {0, 0, w + 2 * f, f}, frameColour);
        FillColour(dc, {0, f + h, w + 2 * f, h + 2 * f}, frameColour);
        FillColour(dc, {0, 0, f, h + 2 * f}, frameColour);
        FillColour(dc, {f + w, 0, w + 2 * f, h + 2 * f}, frameColour);
    }
    shown_.Draw(dc, picture_, f, f, w, h, scaling_);
}

void CPhotoPanel::DrawOnto(HDC canvas, bool interpolate, Progress* progress) {
    if (!ready_) return;
    // Without a window the last known place is used.
    if (m_hWnd) origin_ = WindowOrigin();
    const SIZE held = picture_.GetSize();
    // Resampling changes the held picture itself, and is skipped when it already has the shown
    // size.
    if (interpolate && (held.cx != size_.width || held.cy != size_.height))
        picture_.Resize(size_.width, size_.height, progress);
    const int f = frameWidth;
    if (f > 0)
        FillColour(canvas, {origin_.x, origin_.y, origin_.x + size_.width + 2 * f, origin_.y + size_.height + 2 * f},
                   frameColour);
    picture_.Draw(canvas, origin_.x + f, origin_.y + f, size_.width, size_.height);
}

void CPhotoPanel::SendToBack() {
    // One past the twenty photos an album can hold, so it sorts behind them all. It is set before
    // the report goes out, so the receiver finds it in place.
    rank = kSentBack;
    SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Report(ID_PHOTO_SENT_BACK);
}

void CPhotoPanel::MoveTo(PhotoPoint at) {
    SetWindowPos(m_hWnd, HWND_TOP, at.x, at.y, 0, 0, kMoveOnly);
    // Read back from the window rather than copied from at, so origin_ holds where the window
    // really ended up.
    origin_ = WindowOrigin();
}

POINT CPhotoPanel::DragPoint(POINT cursor) const {
    const PhotoPoint snapped = SnapToGrid(PhotoPoint{cursor.x, cursor.y}, gridStep);
    return {snapped.x, snapped.y};
}

void CPhotoPanel::OnDragStarted() {
    origin_ = WindowOrigin();
    // A new drag chooses its axis afresh; within one drag the choice is carried from move to move.
    lock_ = AxisLock::Undecided;
}

void CPhotoPanel::DragTo(const PanelDrag& drag) {
    PhotoPoint wanted = SnapToGrid(PhotoPoint{drag.corner.x, drag.corner.y}, gridStep);
    if (ShiftHeld()) {
        // The distances run from the press, not from the last move. A press at (100, 100) with the
        // cursor now at (130, 104) gives 30 and 4.
        lock_ = NextAxisLock(lock_, std::abs(drag.pressCursor.x - drag.cursor.x),
                             std::abs(drag.pressCursor.y - drag.cursor.y));
        wanted = LockedPosition(lock_, wanted, {drag.pressCorner.x, drag.pressCorner.y});
    }
    MoveTo(wanted);
}

// A press on a resize zone: the panel tracks the edges itself, so that
// resizing works the same with or without a window manager's size loop.
bool CPhotoPanel::StartEdgeDrag(WPARAM hit) {
    if (!freeResize_ || hit == HTCLIENT) return false;
    for (const ZoneHit& z : kZoneHits) {
        if (z.hit != static_cast<LRESULT>(hit) || z.zone == PanelZone::Body) continue;
        const RECT r = GetWindowRect();
        // The rectangle and the cursor at the press stay fixed for the whole drag. Each move is
        // computed from them, so errors do not build up.
        sizeStart_ = {r.left, r.top, r.right, r.bottom};
        sizeCursor_ = CursorPhotoPoint();
        sizingZone_ = z.zone;
        sizing_ = true;
        // With the capture the panel goes on getting mouse moves when the cursor leaves it, as it
        // does at once when an edge is pulled outwards.
        SetCapture(m_hWnd);
        return true;
    }
    return false;
}

void CPhotoPanel::DragEdgesTo(PhotoPoint cursor) {
    const PhotoRect r = DragEdges(sizingZone_, sizeStart_, {cursor.x - sizeCursor_.x, cursor.y - sizeCursor_.y},
                                  SmallestDragWindow(base_));
    // The new size comes back as WM_SIZE, where OnResizedByUser turns it into a picture size and
    // applies the ratio.
    SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// GetKeyState marks a key that is down in the high bit and a toggled one in the low bit. The mask
// therefore ignores a value of 1.
bool CPhotoPanel::ShiftHeld() const { return (static_cast<unsigned>(GetKeyState(VK_SHIFT)) & 0xF000u) != 0; }

void CPhotoPanel::StopDragging() {
    ForgetDrag();
    StopSizing();
}

void CPhotoPanel::StopSizing() {
    if (!sizing_) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back to this window.
    sizing_ = false;
    // A capture that meanwhile belongs to another window is left alone.
    if (GetCapture() == m_hWnd) ReleaseCapture();
}

void CPhotoPanel::OnKey(UINT key) {
    // The arrows move by single pixels from the window's real place, whatever the grid step, so
    // they can place a photo between grid lines.
    const PhotoPoint at = WindowOrigin();
    switch (key) {
    case VK_LEFT: MoveTo({at.x - 1, at.y}); return;
    case VK_UP: MoveTo({at.x, at.y - 1}); return;
    case VK_RIGHT: MoveTo({at.x + 1, at.y}); return;
    case VK_DOWN: MoveTo({at.x, at.y + 1}); return;
    case VK_ADD:
    case VK_SUBTRACT: {
        const int stepped = KeypadPercent(percent_, key == VK_ADD ? 1 : -1);
        // An unchanged percent means there is no further step, and the panel is not resized or
        // repainted for nothing.
        if (stepped != percent_) SetPercent(stepped);
        return;
    }
    case VK_ESCAPE: OnCancel(); return;
    case VK_RETURN: OnOK(); return;
    default: return;
    }
}

LRESULT CPhotoPanel::HitTest(LPARAM screenPoint) const {
    if (!freeResize_) return HTCLIENT;
    // The coordinates are signed 16-bit values, negative on a monitor left of or above the primary
    // one: 0xFFF6 must become -10, not 65526.
    POINT point{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
    ScreenToClient(m_hWnd, &point);
    const RECT client = GetClientRect();
    const PanelZone zone = ZoneAt({point.x, point.y}, {client.right, client.bottom});
    for (const ZoneHit& z : kZoneHits)
        if (z.zone == zone) return z.hit;
    return HTCLIENT;
}

void CPhotoPanel::LimitTracking(MINMAXINFO& info) const {
    const PhotoSize smallest = SmallestDragWindow(base_);
    info.ptMinTrackSize = {smallest.width, smallest.height};
    // By default Windows limits tracking to about the size of the screen; the raised maximum lets
    // a photo grow beyond it. The minimum is the one DragEdgesTo uses, so both ways of sizing
    // agree.
    info.ptMaxTrackSize = {kLargestDragSide, kLargestDragSide};
}

void CPhotoPanel::OnResizedByUser() {
    // Passes over the sizes ApplySize sets itself and those that arrive while the panel is being
    // set up.
    if (resizing_ || !ready_) return;
    const RECT r = GetWindowRect();
    size_ = SizeAfterWindowResize({r.right - r.left, r.bottom - r.top}, frameWidth, base_, keepRatio_);
    // Sizes the window a second time, since keeping the ratio can give a picture that differs from
    // what the drag asked for.
    ApplySize();
}

void CPhotoPanel::Place(PanelPlace place) { MoveTo(PlaceOnScreen(place, ScreenSize(), frameWidth, size_)); }

void CPhotoPanel::Fit(ScreenFit fit) {
    const FittedPhoto fitted = FitToScreen(fit, ScreenSize(), frameWidth, base_, WindowOrigin());
    ShowAt(fitted.origin, fitted.picture);
}

// The size is given freely here, so no percent describes it any more and the size dialog opens
// with its ratio lock off.
void CPhotoPanel::ShowAt(PhotoPoint origin, PhotoSize size) {
    size_ = size;
    percent_ = kNoPercent;
    sizeDialogKeepsRatio_ = false;
    MoveTo(origin);
    ApplySize();
}

void CPhotoPanel::Rotate(bool (CVirtualDib::*turn)(), bool quarter) {
    const BusyScope busy(*this);
    // The member pointer is captured by value, because the recorded edit outlives this call.
    const bool turned = MakeEdit([turn](CVirtualDib& picture, Progress*) { return (picture.*turn)(); }, nullptr);
    if (!quarter || !turned) return;
    // The flag and both sizes change together, before ApplySize. FitHeldCopy then sees the same
    // upright size as before the turn. Two quarter turns bring the flag back to false.
    quarterTurned_ = !quarterTurned_;
    std::swap(base_.width, base_.height);
    std::swap(size_.width, size_.height);
    ApplySize();
}

void CPhotoPanel::Filter(bool (CVirtualDib::*filter)(Progress*), const char* progressText) {
    const BusyScope busy(*this);
    const Edit edit = [filter](CVirtualDib& picture, Progress* progress) { return (picture.*filter)(progress); };
    if (!progressText) {
        MakeEdit(edit, nullptr);
        return;
    }
    CProgressDlg progress(progressText, m_hWnd);
    // The bar belongs to the progress window, so that window is destroyed only after the edit has
    // finished.
    BarProgress bar(progress.Bar());
    MakeEdit(edit, &bar);
    progress.DestroyWindow();
}

bool CPhotoPanel::AskHsl(int& hue, int& saturation, int& lightness) {
    CHslDialog dialog(picture_.Current(), this);
    if (dialog.DoModal() != IDOK) return false;
    hue = dialog.hue;
    saturation = dialog.saturation;
    lightness = dialog.lightness;
    return true;
}

void CPhotoPanel::AdjustHsl() {
    const BusyScope busy(*this);
    int hue = 0, saturation = 0, lightness = 0;
    if (!AskHsl(hue, saturation, lightness)) return;
    CProgressDlg progress(text::kAdjustingHsl, m_hWnd);
    BarProgress bar(progress.Bar());
    // The three values are copied into the edit, so a copy read again later gets the same
    // adjustment without asking.
    MakeEdit([hue, saturation, lightness](CVirtualDib& picture, Progress* p) {
        return picture.AdjustHsl(hue, saturation, lightness, p);
    }, &bar);
    progress.DestroyWindow();
}

bool CPhotoPanel::AskSize() {
    CPhotoSizeDlg dialog(m_hWnd);
    dialog.percent = percent_;
    dialog.size = size_;
    dialog.keepRatio = sizeDialogKeepsRatio_;
    if (dialog.DoModal() != IDOK) return false;
    if (dialog.byPercent) {
        // A percent goes through SetPercent and follows the base size; a size typed in is taken as
        // it is and leaves no percent.
        SetPercent(dialog.percent);
        return true;
    }
    size_ = dialog.size;
    percent_ = kNoPercent;
    sizeDialogKeepsRatio_ = dialog.keepRatio;
    ApplySize();
    return true;
}

bool CPhotoPanel::AskFrame() {
    CPhotoFrameDlg dialog(m_hWnd);
    dialog.width = frameWidth;
    dialog.colour = frameColour;
    if (dialog.DoModal() != IDOK) return false;
    frameWidth = dialog.width;
    frameColour = dialog.colour;
    // The picture keeps its size and the window's corner stays put, so a wider frame pushes the
    // picture right and down. From 5 to 8 the window grows by 6 each way.
    ApplySize();
    return true;
}

void CPhotoPanel::Restore() {
    const BusyScope busy(*this);
    picture_.RestoreSpare();
    // The edits and the turn are forgotten before ApplySize. Otherwise a copy read again there
    // would get the old edits back. The frame and the window's place are not restored.
    edits_.clear();
    quarterTurned_ = false;
    base_ = full_;
    size_ = start_.picture;
    percent_ = start_.percent;
    ApplySize();
}

bool CPhotoPanel::RunCommand(UINT id) {
    // A free slot, or a panel still being set up, refuses each command.
    if (!m_hWnd || !ready_) return false;
    for (const PercentCommand& c : kPercentCommands)
        if (c.id == id) {
            SetPercent(c.percent);
            return true;
        }
    for (const PlaceCommand& c : kPlaceCommands)
        if (c.id == id) {
            Place(c.place);
            return true;
        }
    for (const FitCommand& c : kFitCommands)
        if (c.id == id) {
            Fit(c.fit);
            return true;
        }
    for (const FilterCommand& c : kFilterCommands)
        if (c.id == id) {
            Filter(c.filter, c.progressText);
            return true;
        }
    for (const TurnCommand& c : kTurnCommands)
        if (c.id == id) {
            Rotate(c.turn, c.quarter);
            return true;
        }
    switch (id) {
    case ID_PHOTO_RESTORE: Restore(); return true;
    case ID_PHOTO_SIZE: {
        const BusyScope busy(*this);
        AskSize();
        return true;
    }
    case ID_PHOTO_FRAME: {
        const BusyScope busy(*this);
        AskFrame();
        return true;
    }
    // The window shrinks by twice the old frame around an unchanged picture, which moves up and
    // left by one frame width.
    case ID_PHOTO_FRAME_OFF: frameWidth = 0; ApplySize(); return true;
    case ID_PHOTO_HSL: AdjustHsl(); return true;
    case ID_PHOTO_FREE_MOVE: freeMove_ = !freeMove_; return true;
    case ID_PHOTO_FREE_RESIZE: freeResize_ = !freeResize_; return true;
    case ID_PHOTO_KEEP_RATIO: keepRatio_ = !keepRatio_; return true;
    case ID_PHOTO_TO_BACK: SendToBack(); return true;
    // The window is gone after this, so nothing of the panel is used on the way out.
    case ID_PHOTO_REMOVE: RemovePanel(); return true;
    default: return false;
    }
}

bool CPhotoPanel::OnCommand(UINT id, UINT code, HWND control) {
    // Ids that RunCommand does not know go on to the dialog's own handling.
    return RunCommand(id) || CDialog::OnCommand(id, code, control);
}

void CPhotoPanel::PrepareMenu(HMENU popup) {
    Check(popup, ID_PHOTO_FREE_MOVE, freeMove_);
    Check(popup, ID_PHOTO_FREE_RESIZE, freeResize_);
    Check(popup, ID_PHOTO_KEEP_RATIO, keepRatio_);
    // The ratio setting only affects dragging the edges, so it is greyed while that is off, and
    // its tick is kept.
    EnableMenuItem(popup, ID_PHOTO_KEEP_RATIO, MF_BYCOMMAND | (freeResize_ ? MF_ENABLED : MF_GRAYED));
}

LRESULT CPhotoPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOVE:
        if (ready_) InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
    case WM_SIZE: OnResizedByUser(); break;
    case WM_NCHITTEST: return HitTest(lParam);
    case WM_NCLBUTTONDOWN:
        // Returning 0 keeps the press from the default handling, which would start Windows' own
        // sizing loop beside this one.
        if (StartEdgeDrag(wParam)) return 0;
        break;
    case WM_GETMINMAXINFO: LimitTracking(*reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_MOUSEMOVE:
        // Without an edge drag the move falls through to the base class, which handles the body's
        // drag.
        if (!sizing_) break;
        DragEdgesTo(CursorPhotoPoint());
        return 0;
    // The edge drag ends as the body's drag does.
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: StopSizing(); break;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. Taking it again for this panel does not end
        // the drag; losing it to another window or to none does.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) sizing_ = false;
        break;
    default: break;
    }
    return CDesktopPanel::WindowProc(message, wParam, lParam);
}
