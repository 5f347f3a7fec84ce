// The size a new photo panel starts at, and the scale a JPEG photo is read
// at for a panel: the photo's sides divided by 1, 2, 4 or 8, the reductions
// libjpeg decodes in its fast paths, so that the panel holds no more pixels
// than its shown size needs. Percentages stay those of the photo's full size.
#pragma once

#include "album/core/PhotoPanelGeometry.h"

struct StartSize {
    int percent;  // kNoPercent when even kSmallestPercent would not fit
    PhotoSize picture;
};

// 100 % when the picture with its frame fits inside the screen; otherwise
// the largest whole percent at which it fits, down to kSmallestPercent; a
// photo larger still is fitted inside the screen, its ratio kept.
StartSize StartSizeOnScreen(PhotoSize full, PhotoSize screen, int frameWidth);

constexpr int kLargestReduction = 8;

// The largest of 8, 4, 2 and 1 at which the photo's sides, divided and
// rounded up as libjpeg does, still cover shown on both sides.
int CoveringReduction(PhotoSize full, PhotoSize shown);

// The photo's size read at reduction.
PhotoSize ReducedSize(PhotoSize full, int reduction);

// The longest-side target at which the JPEG reader (JpegScaleDenominator)
// reduces a picture of full by exactly reduction.
int TargetForReduction(PhotoSize full, int reduction);
