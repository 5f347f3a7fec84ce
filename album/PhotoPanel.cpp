#include "album/PhotoPanel.h"

#include <cstdlib>
#include <utility>

#include "album/PhotoSizeDlg.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "framework/WaitCursor.h"
#include "image/HslDialog.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/BarProgress.h"
#include "services/core/SettingsSchema.h"
#include "services/ProgressDlg.h"
#include "services/SettingIO.h"

namespace {

constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOACTIVATE;

PhotoSize ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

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

void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
    const fw::Brush brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.Get());
}

}  // namespace

PhotoPanelDefaults PhotoPanelDefaults::Read(const CSettingIO& settings) {
    const PhotoPanelDefaults fallback;
    PhotoPanelDefaults read;
    const int width = settings.ReadInt(settings::kDefaultData, settings::kFrameWidth, fallback.frameWidth);
    read.frameWidth = width < 0 ? 0 : width > kLargestFrameWidth ? kLargestFrameWidth : width;
    read.frameColour = static_cast<COLORREF>(settings.ReadInt(
                           settings::kDefaultData, settings::kFrameColour, static_cast<int>(fallback.frameColour))) &
                       0xFFFFFFu;
    read.freeResize = settings.ReadInt(settings::kDefaultData, settings::kMouseResize, 1) != 0;
    read.keepRatio = settings.ReadInt(settings::kDefaultData, settings::kMouseResizeKeepsRatio, 1) != 0;
    return read;
}

// Busy, with the wait cursor, for the life of one command; repaints at its end.
class CPhotoPanel::BusyScope {
public:
    explicit BusyScope(CPhotoPanel& panel) : panel_(panel) { panel_.busy_ = true; }
    ~BusyScope() {
        panel_.busy_ = false;
        if (panel_.m_hWnd) InvalidateRect(panel_.m_hWnd, nullptr, FALSE);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CPhotoPanel& panel_;
    CWaitCursor wait_;
};

CPhotoPanel::CPhotoPanel(HWND owner, HWND reportTo)
    : CDialog(IDD_PHOTO_PANEL, owner), reportTo_(reportTo ? reportTo : owner) {}

CPhotoPanel::~CPhotoPanel() { RemovePanel(); }

int CPhotoPanel::CreatePanel(int slot, PackedDib picture, int step, const PhotoPanelDefaults& defaults) {
    busy_ = false;
    ready_ = false;
    if (!picture_.Attach(std::move(picture))) {
        picture_.Release();
        return kPictureRefused;
    }
    const SIZE loaded = picture_.GetSize();
    base_ = size_ = {static_cast<int>(loaded.cx), static_cast<int>(loaded.cy)};
    percent_ = 100;
    sizeDialogKeepsRatio_ = true;
    frameWidth = defaults.frameWidth;
    frameColour = defaults.frameColour;
    gridStep = step;
    if (!Create()) {
        picture_.Release();
        return kNoWindow;
    }
    const int h = GetSystemMetrics(SM_CYCAPTION);
    const int x = h * (slot % 10);
    SetWindowPos(m_hWnd, nullptr, x, x + h * (slot / 10), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    origin_ = WindowOrigin();
    ApplySize();
    dragging_ = false;
    freeMove_ = true;
    freeResize_ = defaults.freeResize;
    keepRatio_ = defaults.keepRatio;
    ready_ = true;
    SetFocus(m_hWnd);
    InvalidateRect(m_hWnd, nullptr, FALSE);
    return kCreated;
}

void CPhotoPanel::RemovePanel() {
    StopDragging();
    path.clear();
    ready_ = false;
    busy_ = false;
    picture_.Release();
    if (m_hWnd) DestroyWindow();
    rank = 0;
}

BOOL CPhotoPanel::OnInitDialog() {
    CDialog::OnInitDialog();
    return FALSE;  // CreatePanel gives the focus once the panel is placed
}

PhotoPoint CPhotoPanel::WindowOrigin() const {
    const RECT r = GetWindowRect();
    return {r.left, r.top};
}

void CPhotoPanel::SetPercent(int percent) {
    if (percent == kNoPercent) return;
    percent_ = percent;
    size_ = SizeAtPercent(base_, percent);
    ApplySize();
}

void CPhotoPanel::ApplySize() {
    if (!m_hWnd) return;
    const PhotoSize window = WindowSize(size_, frameWidth);
    resizing_ = true;
    SetWindowPos(m_hWnd, nullptr, 0, 0, window.width, window.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    InvalidateRect(m_hWnd, nullptr, FALSE);
    resizing_ = false;
}

void CPhotoPanel::PaintOn(HDC dc) {
    if (!ready_ || !picture_.Current()) return;
    origin_ = WindowOrigin();
    const int f = frameWidth;
    const int w = size_.width;
    const int h = size_.height;
    if (f > 0) {
        FillColour(dc, {0, 0, w + 2 * f, f}, frameColour);
        FillColour(dc, {0, f + h, w + 2 * f, h + 2 * f}, frameColour);
        FillColour(dc, {0, 0, f, h + 2 * f}, frameColour);
        FillColour(dc, {f + w, 0, w + 2 * f, h + 2 * f}, frameColour);
    }
    picture_.Draw(dc, f, f, w, h);
}

void CPhotoPanel::DrawOnto(HDC canvas, bool interpolate, Progress* progress) {
    if (!ready_) return;
    if (m_hWnd) origin_ = WindowOrigin();
    const SIZE held = picture_.GetSize();
    if (interpolate && (held.cx != size_.width || held.cy != size_.height))
        picture_.Resize(size_.width, size_.height, progress);
    const int f = frameWidth;
    if (f > 0)
        FillColour(canvas, {origin_.x, origin_.y, origin_.x + size_.width + 2 * f, origin_.y + size_.height + 2 * f},
                   frameColour);
    picture_.Draw(canvas, origin_.x + f, origin_.y + f, size_.width, size_.height);
}

void CPhotoPanel::Report(UINT command) const {
    if (reportTo_) ::SendMessageA(reportTo_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void CPhotoPanel::OnFocus() {
    rank = kJustFocused;
    constexpr UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, keep);
    SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
    Report(ID_PHOTO_FOCUSED);
}

void CPhotoPanel::SendToBack() {
    rank = kSentBack;
    SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Report(ID_PHOTO_SENT_BACK);
}

void CPhotoPanel::MoveTo(PhotoPoint at) {
    SetWindowPos(m_hWnd, HWND_TOP, at.x, at.y, 0, 0, kMoveOnly);
    origin_ = WindowOrigin();
}

void CPhotoPanel::OnButtonDown() {
    if (!freeMove_) return;
    SetCapture(m_hWnd);
    const PhotoPoint cursor = SnapToGrid(CursorPoint(), gridStep);
    pressOrigin_ = origin_ = WindowOrigin();
    grab_ = {cursor.x - origin_.x, cursor.y - origin_.y};
    pressCursor_ = lastCursor_ = cursor;
    lock_ = AxisLock::Undecided;
    dragging_ = true;
}

// A press on a resize zone: the panel tracks the edges itself, so that
// resizing works the same with or without a window manager's size loop.
bool CPhotoPanel::StartEdgeDrag(WPARAM hit) {
    if (!freeResize_ || hit == HTCLIENT) return false;
    for (const ZoneHit& z : kZoneHits) {
        if (z.hit != static_cast<LRESULT>(hit) || z.zone == PanelZone::Body) continue;
        const RECT r = GetWindowRect();
        sizeStart_ = {r.left, r.top, r.right, r.bottom};
        sizeCursor_ = CursorPoint();
        sizingZone_ = z.zone;
        sizing_ = true;
        SetCapture(m_hWnd);
        return true;
    }
    return false;
}

void CPhotoPanel::DragEdgesTo(PhotoPoint cursor) {
    const PhotoRect r = DragEdges(sizingZone_, sizeStart_, {cursor.x - sizeCursor_.x, cursor.y - sizeCursor_.y},
                                  SmallestDragWindow(base_));
    SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPhotoPanel::OnMouseMove() {
    if (sizing_) {
        DragEdgesTo(CursorPoint());
        return;
    }
    if (!dragging_) return;
    const PhotoPoint raw = CursorPoint();
    const PhotoPoint cursor = SnapToGrid(raw, gridStep);
    PhotoPoint wanted = SnapToGrid(PhotoPoint{raw.x - grab_.x, raw.y - grab_.y}, gridStep);
    if (cursor.x == lastCursor_.x && cursor.y == lastCursor_.y) return;
    lastCursor_ = cursor;
    if (ShiftHeld()) {
        lock_ = NextAxisLock(lock_, std::abs(pressCursor_.x - cursor.x), std::abs(pressCursor_.y - cursor.y));
        wanted = LockedPosition(lock_, wanted, pressOrigin_);
    }
    MoveTo(wanted);
}

bool CPhotoPanel::ShiftHeld() const { return (static_cast<unsigned>(GetKeyState(VK_SHIFT)) & 0xF000u) != 0; }

PhotoPoint CPhotoPanel::CursorPoint() const {
    POINT cursor{};
    GetCursorPos(&cursor);
    return {cursor.x, cursor.y};
}

void CPhotoPanel::StopDragging() {
    const bool wasDragging = dragging_ || sizing_;
    dragging_ = false;
    sizing_ = false;
    if (wasDragging && GetCapture() == m_hWnd) ReleaseCapture();
}

void CPhotoPanel::OnKey(UINT key) {
    const PhotoPoint at = WindowOrigin();
    switch (key) {
    case VK_LEFT: MoveTo({at.x - 1, at.y}); return;
    case VK_UP: MoveTo({at.x, at.y - 1}); return;
    case VK_RIGHT: MoveTo({at.x + 1, at.y}); return;
    case VK_DOWN: MoveTo({at.x, at.y + 1}); return;
    case VK_ADD:
    case VK_SUBTRACT: {
        const int stepped = KeypadPercent(percent_, key == VK_ADD ? 1 : -1);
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
    info.ptMaxTrackSize = {kLargestDragSide, kLargestDragSide};
}

void CPhotoPanel::OnResizedByUser() {
    if (resizing_ || !ready_) return;
    const RECT r = GetWindowRect();
    size_ = SizeAfterWindowResize({r.right - r.left, r.bottom - r.top}, frameWidth, base_, keepRatio_);
    ApplySize();
}

void CPhotoPanel::Place(PanelPlace place) { MoveTo(PlaceOnScreen(place, ScreenSize(), frameWidth, size_)); }

void CPhotoPanel::Fit(ScreenFit fit) {
    const FittedPhoto fitted = FitToScreen(fit, ScreenSize(), frameWidth, base_, WindowOrigin());
    ShowAt(fitted.origin, fitted.picture);
}

void CPhotoPanel::ShowAt(PhotoPoint origin, PhotoSize size) {
    size_ = size;
    percent_ = kNoPercent;
    sizeDialogKeepsRatio_ = false;
    MoveTo(origin);
    ApplySize();
}

void CPhotoPanel::Rotate(bool (CVirtualDib::*turn)(), bool quarter) {
    const BusyScope busy(*this);
    const bool turned = (picture_.*turn)();
    if (!quarter || !turned) return;
    std::swap(base_.width, base_.height);
    std::swap(size_.width, size_.height);
    ApplySize();
}

void CPhotoPanel::Filter(bool (CVirtualDib::*filter)(Progress*), const char* progressText) {
    const BusyScope busy(*this);
    if (!progressText) {
        (picture_.*filter)(nullptr);
        return;
    }
    CProgressDlg progress(progressText, m_hWnd);
    BarProgress bar(progress.Bar());
    (picture_.*filter)(&bar);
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
    picture_.AdjustHsl(hue, saturation, lightness, &bar);
    progress.DestroyWindow();
}

bool CPhotoPanel::AskSize() {
    CPhotoSizeDlg dialog(m_hWnd);
    dialog.percent = percent_;
    dialog.size = size_;
    dialog.keepRatio = sizeDialogKeepsRatio_;
    if (dialog.DoModal() != IDOK) return false;
    if (dialog.byPercent) {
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
    ApplySize();
    return true;
}

void CPhotoPanel::Restore() {
    const BusyScope busy(*this);
    picture_.RestoreSpare();
    const SIZE loaded = picture_.GetSize();
    base_ = size_ = {static_cast<int>(loaded.cx), static_cast<int>(loaded.cy)};
    SetPercent(100);
}

bool CPhotoPanel::RunCommand(UINT id) {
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
    case ID_PHOTO_FRAME_OFF: frameWidth = 0; ApplySize(); return true;
    case ID_PHOTO_HSL: AdjustHsl(); return true;
    case ID_PHOTO_FREE_MOVE: freeMove_ = !freeMove_; return true;
    case ID_PHOTO_FREE_RESIZE: freeResize_ = !freeResize_; return true;
    case ID_PHOTO_KEEP_RATIO: keepRatio_ = !keepRatio_; return true;
    case ID_PHOTO_TO_BACK: SendToBack(); return true;
    case ID_PHOTO_REMOVE: RemovePanel(); return true;
    default: return false;
    }
}

bool CPhotoPanel::OnCommand(UINT id, UINT code, HWND control) {
    return RunCommand(id) || CDialog::OnCommand(id, code, control);
}

UINT CPhotoPanel::ChooseFromMenu(HMENU menu, POINT at) {
    SetForegroundWindow(m_hWnd);
    return static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, m_hWnd, nullptr));
}

void CPhotoPanel::OnContextMenu(POINT at) {
    StopDragging();
    const fw::Menu menu(LoadMenuA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_PHOTO_MENU)));
    if (!menu) return;
    const HMENU popup = GetSubMenu(menu.Get(), 0);
    Check(popup, ID_PHOTO_FREE_MOVE, freeMove_);
    Check(popup, ID_PHOTO_FREE_RESIZE, freeResize_);
    Check(popup, ID_PHOTO_KEEP_RATIO, keepRatio_);
    EnableMenuItem(popup, ID_PHOTO_KEEP_RATIO, MF_BYCOMMAND | (freeResize_ ? MF_ENABLED : MF_GRAYED));
    busy_ = true;
    const UINT chosen = ChooseFromMenu(popup, at);
    busy_ = false;
    if (chosen != 0) RunCommand(chosen);
}

LRESULT CPhotoPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (AnswerPaint(m_hWnd, message, wParam, [this](HDC dc) { PaintOn(dc); })) return 0;
    switch (message) {
    case WM_ERASEBKGND: return TRUE;  // the paint covers every pixel
    case WM_MOVE:
        if (ready_) InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
    case WM_SIZE: OnResizedByUser(); break;
    case WM_NCHITTEST: return HitTest(lParam);
    case WM_NCLBUTTONDOWN:
        if (StartEdgeDrag(wParam)) return 0;
        break;
    case WM_GETMINMAXINFO: LimitTracking(*reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_SETFOCUS: OnFocus(); break;
    case WM_LBUTTONDOWN: OnButtonDown(); return 0;
    case WM_MOUSEMOVE: OnMouseMove(); return 0;
    case WM_LBUTTONUP: StopDragging(); return 0;
    case WM_CAPTURECHANGED:
        // Capture taken by another window: the drag or edge drag ends.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) dragging_ = sizing_ = false;
        return 0;
    case WM_KEYDOWN: OnKey(static_cast<UINT>(wParam)); return 0;
    case WM_RBUTTONUP: {
        const PhotoPoint at = CursorPoint();
        OnContextMenu({at.x, at.y});
        return 0;
    }
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
