/*
 * Picks the size a new panel starts at, then the coarsest JPEG reduction whose pixels still cover
 * that size. StartSizeOnScreen gives the shown size, CoveringReduction tests it against
 * ReducedSize, and TargetForReduction expresses the choice as a longest side.
 */
#include "album/core/PhotoScale.h"

#include <algorithm>
#include <cstdint>

namespace {

bool FitsInside(PhotoSize picture, PhotoSize room) {
    return picture.width <= room.width && picture.height <= room.height;
}

int DividedRoundingUp(int side, int reduction) { return (side + reduction - 1) / reduction; }

}  // namespace

StartSize StartSizeOnScreen(PhotoSize full, PhotoSize screen, int frameWidth) {
    const PhotoSize room{std::max(1, screen.width - 2 * frameWidth), std::max(1, screen.height - 2 * frameWidth)};
    if (FitsInside(full, room)) return {100, full};
    // SizeAtPercent divides by 100 rounding down, so this percent fits.
    const int64_t byWidth = int64_t{room.width} * 100 / std::max(1, full.width);
    // A photo of 4000 x 3000 on a frameless 1920 x 1080 screen gives 48 by width and 36 by height;
    // the smaller fits both ways, as 1440 x 1080.
    const int64_t byHeight = int64_t{room.height} * 100 / std::max(1, full.height);
    const int percent = static_cast<int>(std::min(byWidth, byHeight));
    if (percent >= kSmallestPercent) return {percent, SizeAtPercent(full, percent)};
    if (int64_t{full.width} * room.height > int64_t{full.height} * room.width)
        return {kNoPercent, {room.width, static_cast<int>(std::max<int64_t>(1, int64_t{full.height} * room.width / full.width))}};
    return {kNoPercent, {static_cast<int>(std::max<int64_t>(1, int64_t{full.width} * room.height / full.height)), room.height}};
}

int CoveringReduction(PhotoSize full, PhotoSize shown) {
    // For 4000 x 3000 shown at 1440 x 1080, 8 gives 500 x 375 and 4 gives 1000 x 750, both too
    // small; 2 gives 2000 x 1500 and is returned.
    for (int reduction = kLargestReduction; reduction > 1; reduction /= 2)
        if (FitsInside(shown, ReducedSize(full, reduction))) return reduction;
    return 1;
}

PhotoSize ReducedSize(PhotoSize full, int reduction) {
    return {DividedRoundingUp(full.width, reduction), DividedRoundingUp(full.height, reduction)};
}

int TargetForReduction(PhotoSize full, int reduction) {
    const int longest = std::max(full.width, full.height);
    return reduction <= 1 ? 0 : std::max(1, longest / reduction);
}
