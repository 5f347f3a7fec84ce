/*
 * Checks the text, sorting and preview arithmetic behind a list of albums, mostly with tables of
 * input and expected result. The sort cases build on one another: a stored column and direction
 * are first brought into range, then seed an AlbumSortOrder, which clicks on the columns change.
 * The preview cases fit a picture into a box given by its right and bottom edges, in whole numbers
 * that are cut, not rounded.
 */
#include "album/core/AlbumListText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(AlbumListText, StampIsShownAsDateAndTimeFromItsDigitGroups) {
    const struct {
        const char* stamp;
        const char* shown;
    } cases[] = {
        {"20240131235959", "2024/01/31 23:59.59"},
        {"19991231000000", "1999/12/31 00:00.00"},
        {"202401312359591", "2024/01/31 23:59.59"},  // a longer field's rest is not shown
        {"202401312359", "2024/01/31 23:59"},
        {"20240", "2024/0"},
        {"2024", "2024"},
        {"", ""},
    };
    for (const auto& c : cases) {
        char shown[kAlbumStampTextBytes];
        // Filling the buffer first makes a missing terminator show: for the empty stamp, a
        // formatter that wrote nothing would leave x characters instead of an empty string.
        std::memset(shown, 'x', sizeof shown);
        FormatAlbumStampText(c.stamp, shown);
        EXPECT_STREQ(shown, c.shown) << c.stamp;
    }
}

TEST(AlbumListText, ColumnsSortOnCommentSizeTextAndStamp) {
    AlbumEntry entry{};
    std::strcpy(entry.path, "C:\\ALBUM\\20240131235959.ALB");
    std::strcpy(entry.sizeText, "1024*768[16Bit]");
    std::strcpy(entry.created, "20240131235959");
    std::strcpy(entry.comment, "海の写真");
    // These compare addresses, not characters, so the result must point into the entry itself and
    // lives no longer than the entry does.
    EXPECT_EQ(AlbumSortText(entry, kAlbumCommentColumn), entry.comment);
    EXPECT_EQ(AlbumSortText(entry, kAlbumSizeColumn), entry.sizeText);
    EXPECT_EQ(AlbumSortText(entry, kAlbumCreatedColumn), entry.created);
    EXPECT_EQ(AlbumSortText(entry, kAlbumIconColumn), nullptr);
    EXPECT_EQ(AlbumSortText(entry, 4), nullptr);
}

TEST(AlbumListText, StoredColumnOutsideOneToThreeAndDirectionOtherThanMinusOneFallBack) {
    const struct {
        int stored, column;
    } columns[] = {{1, 1}, {2, 2}, {3, 3}, {0, 3}, {4, 3}, {-1, 3}, {1000, 3}};
    for (const auto& c : columns) EXPECT_EQ(AlbumSortColumnOf(c.stored), c.column) << c.stored;
    const struct {
        int stored, direction;
    } directions[] = {{1, 1}, {-1, -1}, {0, 1}, {2, 1}, {-2, 1}};
    for (const auto& d : directions) EXPECT_EQ(AlbumSortDirectionOf(d.stored), d.direction) << d.stored;
}

TEST(AlbumListText, FirstStartSortsByStampAscendingAndClicksTurnEachColumnRound) {
    AlbumSortOrder order;
    order.Start(3, 1);
    EXPECT_EQ(order.Column(), kAlbumCreatedColumn);
    EXPECT_EQ(order.Direction(), 1);

    // column clicked, then the column and direction sorted with
    const struct {
        int column;
        bool sorts;
        int sortedColumn, direction;
    } clicks[] = {
        {3, true, 3, -1}, {3, true, 3, 1}, {1, true, 1, 1}, {1, true, 1, -1},
        {0, false, 1, -1}, {2, true, 2, 1}, {3, true, 3, -1}, {4, false, 3, -1},
    };
    // The order object carries over from row to row, so the rows depend on their sequence. From
    // column 3 ascending, a click on 3 gives -1 and another gives 1; a click on 1 starts at 1
    // again. Clicks on 0 and 4 return false and leave column and direction as they were.
    for (const auto& c : clicks) {
        EXPECT_EQ(order.Click(c.column), c.sorts) << c.column;
        EXPECT_EQ(order.Column(), c.sortedColumn) << c.column;
        EXPECT_EQ(order.Direction(), c.direction) << c.column;
    }
}

TEST(AlbumListText, StartTakesTheStoredDirectionAndTheFirstClickTurnsIt) {
    // Column and direction fall back separately: a stored 9 with -1 becomes column 3 but keeps
    // descending.
    const struct {
        int storedColumn, storedDirection, column, direction;
    } cases[] = {{2, -1, 2, -1}, {1, 1, 1, 1}, {9, -1, 3, -1}, {2, 0, 2, 1}};
    for (const auto& c : cases) {
        AlbumSortOrder order;
        order.Start(c.storedColumn, c.storedDirection);
        EXPECT_EQ(order.Column(), c.column);
        EXPECT_EQ(order.Direction(), c.direction);
        ASSERT_TRUE(order.Click(c.column));
        EXPECT_EQ(order.Direction(), -c.direction) << c.storedColumn << " " << c.storedDirection;
        for (int other = 1; other <= 3; ++other) {
            if (other == c.column) continue;
            AlbumSortOrder fresh;
            fresh.Start(c.storedColumn, c.storedDirection);
            ASSERT_TRUE(fresh.Click(other));
            EXPECT_EQ(fresh.Direction(), 1) << "column " << other << " starts ascending";
        }
    }
}

TEST(AlbumListText, PreviewFillsTheLimitingSideCentredOnTheOther) {
    // right, bottom, picture; the box (drawn one pixel smaller), worked out by hand
    const struct {
        int right, bottom, width, height;
        AlbumPreviewBox box;
    } cases[] = {
        {200, 150, 1024, 768, {1, 1, 200, 150}},    // a = 200, not more than R
        {180, 150, 2000, 1000, {1, 31, 180, 90}},   // a = 300 > R: b = 90
        {180, 150, 1000, 2000, {53, 1, 75, 150}},   // a = 75
        {180, 150, 100, 50, {1, 31, 180, 90}},      // small pictures are enlarged
        {180, 150, 7, 5, {1, 12, 180, 128}},        // a = 210: b = 128 (cut)
        {183, 150, 6, 5, {2, 1, 180, 150}},         // a = 180: left (183 - 180) / 2 + 1
        {100000, 100000, 100000, 100000, {1, 1, 100000, 100000}},  // W x B passes 32 bits
    };
    // For 1000 x 2000 in 180 x 150 the width is 150 * 1000 / 2000 = 75 and the left edge (180 -
    // 75) / 2 + 1 = 53. For 7 x 5 the height is 180 * 5 / 7 = 128 and the top (150 - 128) / 2 + 1
    // = 12.
    for (const auto& c : cases) {
        AlbumPreviewBox box{};
        ASSERT_TRUE(FitAlbumPreview(c.right, c.bottom, c.width, c.height, box)) << c.width << "x" << c.height;
        EXPECT_EQ(box.left, c.box.left) << c.width << "x" << c.height;
        EXPECT_EQ(box.top, c.box.top) << c.width << "x" << c.height;
        EXPECT_EQ(box.width, c.box.width) << c.width << "x" << c.height;
        EXPECT_EQ(box.height, c.box.height) << c.width << "x" << c.height;
    }
}

TEST(AlbumListText, NothingIsFittedWithoutRoomOrPicture) {
    const struct {
        int right, bottom, width, height;
    } cases[] = {
        {200, 150, 0, 768}, {200, 150, 1024, 0}, {200, 150, -5, 768}, {1, 150, 1024, 768},
        {200, 0, 1024, 768}, {-3, -3, 1024, 768}, {180, 150, 10000, 1},  // b = 0
        {180, 150, 1, 10000},                                              // a = 0
    };
    // A side that is cut to 0 counts as no room: 180 * 1 / 10000 and 150 * 1 / 10000 both give 0,
    // and so does 1 * 768 / 1024 for the box one pixel wide.
    for (const auto& c : cases) {
        AlbumPreviewBox box{};
        EXPECT_FALSE(FitAlbumPreview(c.right, c.bottom, c.width, c.height, box))
            << c.right << "," << c.bottom << " " << c.width << "x" << c.height;
    }
}
