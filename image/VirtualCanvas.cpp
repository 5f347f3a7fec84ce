/*
 * Opens a memory surface for composing pictures and turns each failing step into a warning box.
 * Open takes the window's device context and hands it to OpenOn, which makes the surface. Drawing
 * then goes through Dc() until Snapshot takes the pixels out.
 */
#include "image/VirtualCanvas.h"

#include "framework/MessageBoxes.h"

namespace canvas_text {
const CanvasTexts kWallpaper{"デバイス情報の取得に失敗しました。", "壁紙情報の作成に必要なメモリの取得に\n失敗しました。"};
const CanvasTexts kCalendar{"仮想DC用デバイス情報の取得に失敗しました。",
                            "カレンダー情報の作成に必要なメモリの取得に\n失敗しました。"};
}  // namespace canvas_text

namespace {

const char* TextOfStep(DibSurface::Step step) {
    switch (step) {
    case DibSurface::Step::CompatibleDc: return "仮想デバイス情報の作成に失敗しました。";
    case DibSurface::Step::Section: return "仮想BMPの作成に失敗しました。";
    case DibSurface::Step::Select: return "オブジェクトの生成に失敗しました。";
    case DibSurface::Step::Describe: return "仮想BMPの情報取得に失敗しました。";
    case DibSurface::Step::Ok: break;
    }
    // OpenOn returns before it asks for the text of Ok, so this null does not reach ShowMessage.
    return nullptr;
}

}  // namespace

bool CVirtualCanvas::Open(HWND window, int width, int height) {
    Close();
    windowDc_.emplace(window);
    if (!*windowDc_) {
        windowDc_.reset();
        ShowMessage(window, texts_.noDevice, MessageKind::Warning);
        return false;
    }
    if (!OpenOn(windowDc_->Get(), window, width, height)) {
        Close();
        return false;
    }
    return true;
}

bool CVirtualCanvas::OpenOn(HDC reference, HWND owner, int width, int height) {
    // Kept for later: Snapshot takes no window, yet its message needs an owner.
    owner_ = owner;
    const DibSurface::Step step = surface_.Open(reference, width, height);
    if (step == DibSurface::Step::Ok) return true;
    ShowMessage(owner_, TextOfStep(step), MessageKind::Warning);
    return false;
}

PackedDib CVirtualCanvas::Snapshot() {
    PackedDib block = surface_.Snapshot();
    if (!block) ShowMessage(owner_, texts_.noMemory, MessageKind::Warning);
    return block;
}

void CVirtualCanvas::Close() {
    surface_.Close();
    windowDc_.reset();
}
