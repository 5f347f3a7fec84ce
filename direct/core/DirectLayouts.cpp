/*
 * A single table backs the layout list, the reading of stored settings and the choice between
 * system and composed display.
 */
#include "direct/core/DirectLayouts.h"

#include <iterator>

namespace {

// Row order must match the enum values, because a stored number is used as the index: 3 gives
// kKeepAspectFit, while -1 or 5 falls back to kCentre.
const DirectLayoutEntry kLayouts[] = {
    {DirectLayout::kCentre, "中央に配置", false, ScreenFill::kInside},
    {DirectLayout::kTile, "全体に配置（タイル状）", false, ScreenFill::kInside},
    {DirectLayout::kStretch, "画面に合わせて配置", false, ScreenFill::kInside},
    {DirectLayout::kKeepAspectFit, "縦横比を保って画面に合わせる", true, ScreenFill::kInside},
    {DirectLayout::kKeepAspectFill, "縦横比を保って画面を埋める", true, ScreenFill::kCover},
};
constexpr int kLayoutCount = static_cast<int>(std::size(kLayouts));

}  // namespace

const DirectLayoutEntry* DirectLayouts(int& count) {
    count = kLayoutCount;
    return kLayouts;
}

DirectLayout DirectLayoutFromSetting(int value) {
    return value >= 0 && value < kLayoutCount ? kLayouts[value].layout : DirectLayout::kCentre;
}

bool ComposedFit(DirectLayout layout, ScreenFill& fit) {
    for (const DirectLayoutEntry& entry : kLayouts) {
        if (entry.layout != layout) continue;
        // Set even when the answer is false; without a matching row, fit stays untouched.
        fit = entry.fit;
        return entry.composed;
    }
    return false;
}
