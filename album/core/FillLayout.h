// A justified layout of photos that fills the screen: rows of pictures of
// one height per row, each picture as wide as its ratio asks, the photos in
// their given order, every row spanning the screen between an outer gap on
// each side with the same gap between neighbouring windows (a window is the
// picture with its frame on every side) and between the rows. The row breaks
// keep the rows' heights near an even share of the screen's height, and of
// the row counts the one showing the most picture wins; rows taller than the
// screen are shrunk together to fit, and a layout that cannot fill the screen
// exactly is centred.
#pragma once

#include <cstddef>
#include <vector>

#include "album/core/PhotoPanelGeometry.h"

// The most photos laid out: the layout editor's twenty slots (the search for
// the breaks grows with the fourth power of the count).
constexpr size_t kMostFillPhotos = 20;

struct FillPhoto {
    PhotoSize picture;  // its own size, for its ratio; a side below 1 counts as 1
    int frameWidth;     // pixels of frame on each side; below 0 counts as 0
};

struct FillPlace {
    PhotoPoint origin;  // the window's top-left corner on the screen
    PhotoSize picture;  // the picture shown, frame excluded
    int row;            // 0 is the top row
};

// One place per photo, in the photos' order; empty when there is no photo,
// more than kMostFillPhotos, or the screen cannot hold every photo's window
// with a picture of at least 1 x 1 and the gaps (a gap below 0 counts as 0).
//
// Integer pixels: the gaps are exact. A row that spans the screen is exactly
// its width: its pictures' widths are its width shared in proportion to their
// ratios, each within one pixel of its exact share, and its height is
// rounded down (less than a pixel short). Rows shrunk to the screen's height
// are narrower than the screen, their widths following their heights within
// a pixel. The slack the rows leave goes to both sides evenly, the odd pixel
// to the bottom or the right. Where a row's share of the width is below a
// pixel a picture, pictures keep 1 pixel and their neighbours give way, so
// such extreme shapes lose their ratios.
//
// Like the panel's fit commands, the layout sets sizes directly: a picture
// may come out smaller than the tenth of its base size an edge drag stops
// at, or else twenty large photos could not share one screen.
std::vector<FillPlace> LayOutToFill(const std::vector<FillPhoto>& photos, PhotoSize screen, int gap);
