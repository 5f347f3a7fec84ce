// Where a picture goes in a preview box: centred when it fits, else scaled to
// the limiting side and drawn one pixel smaller than the fitted box.
#pragma once

struct PreviewPlacement {
    int left;
    int top;
    int width;    // drawn size
    int height;
    bool fits;    // drawn at its own size
};

// right and bottom of the box's client rectangle shrunk by one pixel (its left
// and top are 1); width x height the picture's size.
PreviewPlacement FitPreview(int right, int bottom, int width, int height);
