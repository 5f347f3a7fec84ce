// A picture's width and height in pixels.
#pragma once

struct PictureSize {
    int width;
    int height;
};
