/*
 * Prepares texts, sort choice and preview geometry for album rows as plain values. Only
 * AlbumSortOrder keeps state, one next direction per column. Its Start passes the stored settings
 * through AlbumSortColumnOf and AlbumSortDirectionOf before the column indexes that table, and
 * Click carries on from the directions left there.
 */
#include "album/core/AlbumListText.h"

#include <cstdint>

void FormatAlbumStampText(const char* stamp, char (&out)[kAlbumStampTextBytes]) {
    // Each digit group's length and the separator written after it.
    struct Group {
        int digits;
        char after;
    };
    // 14 digits, 5 separators and the terminator fill the 20 bytes of out exactly; a longer group
    // would overrun it.
    constexpr Group kGroups[] = {{4, '/'}, {2, '/'}, {2, ' '}, {2, ':'}, {2, '.'}, {2, '\0'}};
    size_t at = 0;
    const char* next = stamp;
    for (const Group& group : kGroups) {
        for (int i = 0; i < group.digits; ++i) {
            if (*next == '\0') {
                out[at] = '\0';
                return;
            }
            out[at++] = *next++;
        }
        // The separator waits for a following character, so "202401" gives "2024/01" with no
        // trailing slash.
        if (group.after == '\0' || *next == '\0') break;
        out[at++] = group.after;
    }
    out[at] = '\0';
}

const char* AlbumSortText(const AlbumEntry& entry, int column) {
    switch (column) {
    case kAlbumCommentColumn: return entry.comment;
    case kAlbumSizeColumn: return entry.sizeText;
    case kAlbumCreatedColumn: return entry.created;
    default: return nullptr;
    }
}

int AlbumSortColumnOf(int stored) {
    return stored >= kAlbumCommentColumn && stored <= kAlbumCreatedColumn ? stored : kAlbumCreatedColumn;
}

int AlbumSortDirectionOf(int stored) { return stored == -1 ? -1 : 1; }

void AlbumSortOrder::Start(int storedColumn, int storedDirection) {
    column_ = AlbumSortColumnOf(storedColumn);
    direction_ = AlbumSortDirectionOf(storedDirection);
    next_[column_] = -direction_;
}

bool AlbumSortOrder::Click(int column) {
    if (column < kAlbumCommentColumn || column > kAlbumCreatedColumn) return false;
    column_ = column;
    direction_ = next_[column];
    next_[column] = -direction_;
    return true;
}

bool FitAlbumPreview(int right, int bottom, int pictureWidth, int pictureHeight, AlbumPreviewBox& box) {
    if (right < 2 || bottom < 2 || pictureWidth <= 0 || pictureHeight <= 0) return false;
    // Multiplied in 64 bits so that large pictures do not overflow. A 400x100 picture in a 200x100
    // area would need width 400, so it gets width 200, height 50 and top 26.
    const int64_t heightFilledWidth = int64_t{pictureWidth} * bottom / pictureHeight;
    if (right < heightFilledWidth) {
        const int widthFilledHeight = static_cast<int>(int64_t{pictureHeight} * right / pictureWidth);
        box = {1, (bottom - widthFilledHeight) / 2 + 1, right, widthFilledHeight};
    } else {
        const int width = static_cast<int>(heightFilledWidth);
        box = {(right - width) / 2 + 1, 1, width, bottom};
    }
    // An extreme ratio can round a side down to 0 or 1; box is already written then.
    return box.width >= 2 && box.height >= 2;
}
