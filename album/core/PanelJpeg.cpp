/*
 * Reads a JPEG's upright size from its header, picks the coarsest reduction that still covers the
 * size the photo starts at on the screen, and turns a reduction into the longest-side target the
 * reader takes.
 */
#include "album/core/PanelJpeg.h"

#include "album/core/PhotoScale.h"
#include "image/core/JpegCodec.h"

bool ReadJpegFileSize(const char* path, PhotoSize& full) {
    PictureSize size{0, 0};
    if (!JpegFileUprightSize(path, size)) return false;
    full = {size.width, size.height};
    return true;
}

int64_t ReadReducedJpeg(const char* path, PhotoSize full, int reduction, PackedDib& out) {
    return ReadJpegUpright(out, path, TargetForReduction(full, reduction));
}

bool ChoosePanelJpegScale(const char* path, PhotoSize screen, int frameWidth, PanelJpegScale& scale) {
    if (!ReadJpegFileSize(path, scale.full)) return false;
    scale.reduction = CoveringReduction(scale.full, StartSizeOnScreen(scale.full, screen, frameWidth).picture);
    return true;
}
