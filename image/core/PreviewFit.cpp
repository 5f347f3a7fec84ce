/*
 * Tries the picture's own size first, then scales it to whichever side of the box runs out first.
 */
#include "image/core/PreviewFit.h"

PreviewPlacement FitPreview(int right, int bottom, int width, int height) {
    if (right >= width && bottom >= height)
        return {(right - width) / 2 + 1, (bottom - height) / 2 + 1, width, height, true};
    // Widened before multiplying, since width * bottom can exceed int.
    const int limitedWidth = static_cast<int>(static_cast<long long>(width) * bottom / height);
    const int limitedHeight = static_cast<int>(static_cast<long long>(height) * right / width);
    if (right >= limitedWidth)  // height-limited
        return {(right - limitedWidth) / 2 + 1, 1, limitedWidth - 1, bottom - 1, false};
    // A 200 x 100 picture with right and bottom 99 has limitedHeight 49: top 26, drawn 98 x 48.
    return {1, (bottom - limitedHeight) / 2 + 1, right - 1, limitedHeight - 1, false};
}
