/*
 * Carries a window's placement to and from the settings store, field by field through WindowData.
 * Both directions use the same key, and restoring changes the window only after a complete record
 * was read.
 */
#include "services/WindowPlacement.h"

namespace {

bool IsMinimised(UINT showCommand) {
    return showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINNOACTIVE;
}

}  // namespace

bool RestoreWindowPlacement(HWND window, const CSettingIO& settings, const settings::Key& key) {
    WindowData data{};
    if (settings.ReadWindowData(key.name, data) != 1) return false;
    WINDOWPLACEMENT placement{};
    // Windows checks this length and rejects the structure without it.
    placement.length = sizeof placement;
    placement.flags = static_cast<UINT>(data.flags);
    const auto shown = static_cast<UINT>(data.showCmd);
    // A stored 2 (SW_SHOWMINIMIZED) becomes 1 (SW_SHOWNORMAL), while 3 (maximised) passes
    // unchanged.
    placement.showCmd = IsMinimised(shown) ? SW_SHOWNORMAL : shown;
    placement.ptMinPosition = {data.minX, data.minY};
    placement.ptMaxPosition = {data.maxX, data.maxY};
    placement.rcNormalPosition = {data.normalLeft, data.normalTop, data.normalRight, data.normalBottom};
    return SetWindowPlacement(window, &placement) != FALSE;
}

bool StoreWindowPlacement(HWND window, const CSettingIO& settings, const settings::Key& key) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) return false;
    const RECT& normal = placement.rcNormalPosition;
    // Filled by position, so the order must follow WindowData's members; a swap between these
    // integers would still compile.
    const WindowData data{static_cast<int32_t>(placement.flags), static_cast<int32_t>(placement.showCmd),
                          placement.ptMinPosition.x, placement.ptMinPosition.y,
                          placement.ptMaxPosition.x, placement.ptMaxPosition.y,
                          normal.left, normal.top, normal.right, normal.bottom};
    return settings.WriteWindowData(key.name, data) == 1;
}
