// JPEG photos read for the layout editor's panels at the reduction their
// shown size needs (PhotoScale), from their file: when a panel is opened, and
// again when its shown size needs another one. Any thread may read.
#pragma once

#include <cstdint>

#include "album/core/PhotoPanelGeometry.h"
#include "base/PackedDib.h"

// The upright size (Exif orientation applied) from the JPEG's header; false
// when the file cannot be read or is no JPEG whose header reads.
bool ReadJpegFileSize(const char* path, PhotoSize& full);

// The JPEG at path, upright, read at reduction (1, 2, 4 or 8) of full, its
// upright size. Returns the block length or a load code.
int64_t ReadReducedJpeg(const char* path, PhotoSize full, int reduction, PackedDib& out);

// How a JPEG photo is read for a new panel: its upright size at 100 % and
// the reduction that covers its start size on the screen.
struct PanelJpegScale {
    PhotoSize full{0, 0};
    int reduction = 1;
};
// False when the file is no JPEG whose header reads.
bool ChoosePanelJpegScale(const char* path, PhotoSize screen, int frameWidth, PanelJpegScale& scale);
