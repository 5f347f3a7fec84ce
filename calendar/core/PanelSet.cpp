/*
 * Works out where calendar panels open and what they show over the desktop background.
 * PanelSlotOrigin gives a slot's starting place and PlaceClearOf moves a place off a window.
 * ComposeOverBackground builds the picture on a copy, so neither source picture changes.
 */
#include "calendar/core/PanelSet.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSlotsPerRow = 12;

// Where row y counted from the top lies in a bottom-up working-form picture.
size_t RowOffsetFromTop(const PackedDib& dib, int y) {
    // The top row is stored last: with a height of 10, row 0 lies nine strides in and row 9 at
    // offset 0.
    return RowStride(dib.Header().width, 24) * static_cast<size_t>(dib.Header().height - 1 - y);
}

uint32_t ColourAt(const uint8_t* pixel) {
    // The bytes lie in memory as blue, green, red, which gives the 0x00BBGGRR order of the key
    // colour.
    return uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2];
}

}  // namespace

PanelPoint PanelSlotOrigin(int slot, int captionHeight) {
    // Slot 14 with a caption height of 20 gives x = 2 * 20 = 40 and y = 40 + 20 = 60.
    const int x = slot % kSlotsPerRow * captionHeight;
    return {x, x + slot / kSlotsPerRow * captionHeight};
}

PanelPoint PlaceClearOf(PanelPoint place, int width, int height, const PanelRect& window, int screenWidth,
                        int screenHeight) {
    // The comparisons are strict, so a panel that merely touches the window's edge counts as clear
    // of it.
    const bool overlaps = place.x < window.right && window.left < place.x + width && place.y < window.bottom &&
                          window.top < place.y + height;
    if (!overlaps) return place;
    const PanelPoint beside[] = {{place.x, window.bottom},
                                 {window.right, place.y},
                                 {place.x, window.top - height},
                                 {window.left - width, place.y}};
    const PanelPoint* nearest = nullptr;
    int shortest = 0;
    for (const PanelPoint& at : beside) {
        const bool onScreen = at.x >= 0 && at.y >= 0 && at.x + width <= screenWidth && at.y + height <= screenHeight;
        const int move = std::abs(at.x - place.x) + std::abs(at.y - place.y);
        // A tie keeps the earlier candidate, in the order below, right, above, left.
        if (onScreen && (!nearest || move < shortest)) {
            nearest = &at;
            shortest = move;
        }
    }
    return nearest ? *nearest : place;
}

PackedDib ComposeOverBackground(const PackedDib& calendar, const PackedDib& background, int left, int top,
                                uint32_t keyColour) {
    if (!calendar.IsWorkingForm() || !background.IsWorkingForm()) return {};
    PackedDib out = calendar.Copy();
    if (!out) return out;
    const int width = calendar.Header().width;
    const int height = calendar.Header().height;
    const int backWidth = background.Header().width;
    const int backHeight = background.Header().height;
    for (int y = 0; y < height; ++y) {
        const int backY = top + y;
        // Rows and pixels outside the background are skipped, which leaves the calendar's own
        // pixels there, key colour included.
        if (backY < 0 || backY >= backHeight) continue;
        uint8_t* row = out.Bits() + RowOffsetFromTop(out, y);
        const uint8_t* backRow = background.Bits() + RowOffsetFromTop(background, backY);
        for (int x = 0; x < width; ++x) {
            const int backX = left + x;
            uint8_t* pixel = row + 3 * static_cast<size_t>(x);
            if (backX < 0 || backX >= backWidth || ColourAt(pixel) != keyColour) continue;
            std::memcpy(pixel, backRow + 3 * static_cast<size_t>(backX), 3);
        }
    }
    return out;
}
