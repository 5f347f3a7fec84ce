// What the album list shows and sorts by, free of windows: the created stamp
// as a date text, the text a column sorts on, the stored sort column and
// direction, and where the preview picture goes in its box.
#pragma once

#include <cstddef>

#include "album/core/AlbumListing.h"

// The list's columns: 0 holds the row icon only.
constexpr int kAlbumIconColumn = 0;
constexpr int kAlbumCommentColumn = 1;
constexpr int kAlbumSizeColumn = 2;
constexpr int kAlbumCreatedColumn = 3;
constexpr int kAlbumColumnCount = 4;

// "YYYY/MM/DD hh:mm.ss" and its terminator.
constexpr size_t kAlbumStampTextBytes = 20;

// The 14-digit stamp shown as "2024/01/31 23:59.59". A shorter stamp shows
// the groups it has, the last one cut where the stamp ends.
void FormatAlbumStampText(const char* stamp, char (&out)[kAlbumStampTextBytes]);

// The entry's text a column sorts on: its comment, size text or created
// stamp; null for the icon column or any other.
const char* AlbumSortText(const AlbumEntry& entry, int column);

// The column of a stored "AlbumSortIndex": outside 1..3 it is the created column.
int AlbumSortColumnOf(int stored);
// The direction of a stored "AlbumSortSw": -1 descending, any other value 1.
int AlbumSortDirectionOf(int stored);

// Each column's next direction and the sort in force. A header click on a
// column sorts it in that column's next direction and turns the next one round.
class AlbumSortOrder {
public:
    // The order of the list's first start, from the stored column and
    // direction: sorted by that column in that direction, the next click on
    // it turning the direction round.
    void Start(int storedColumn, int storedDirection);
    // A click on the header of a sortable column (1..3): the direction to
    // sort it with now; false for any other column, nothing changes then.
    bool Click(int column);

    int Column() const { return column_; }
    int Direction() const { return direction_; }

private:
    int next_[kAlbumColumnCount] = {1, 1, 1, 1};
    int column_ = kAlbumCreatedColumn;
    int direction_ = 1;
};

// The box the preview picture is fitted to, keeping its ratio; it is drawn
// one pixel smaller than this box, width - 1 by height - 1.
struct AlbumPreviewBox {
    int left;
    int top;
    int width;
    int height;
};

// right and bottom: the preview area's client rectangle shrunk by one pixel
// on each side (its left and top are 1); pictureWidth x pictureHeight the
// picture. The picture fills the height, centred across, unless that would
// be wider than right; then it fills the width, centred down. False for a
// picture or an area without size, or one too small to draw anything in.
bool FitAlbumPreview(int right, int bottom, int pictureWidth, int pictureHeight, AlbumPreviewBox& box);
