/*
 * Converts the fixed-size album header between its packed little-endian bytes and AlbumHeader, and
 * builds and edits such headers. Parsing does not judge the numbers it reads: VersionOf tells
 * whether the magic is known, and the sizes must be checked against the picture by the caller. New
 * headers are always version 101 and carry the size of the 24-bit bitmap their picture unpacks to.
 * The stamp helpers work on text of 14 digits, from year down to second.
 */
#include "album/core/AlbumHeader.h"

#include <cstdio>
#include <cstring>

#include "base/LittleEndian.h"
#include "base/ShiftJis.h"

namespace {

// The 14-byte file header plus the 40-byte info header.
constexpr uint32_t kBmpHeadersBytes = 54;
constexpr int kStampDigits = 14;

// Copies a field's text, keeping its last byte a terminator.
template <size_t N>
void TakeText(char (&field)[N], const uint8_t* bytes) {
    // The source must have N readable bytes. Text that fills the whole field loses its last byte
    // to the terminator.
    std::memcpy(field, bytes, N);
    field[N - 1] = '\0';
}

template <size_t N>
void CopyField(char (&field)[N], const char* text) {
    // Zeroing first leaves no remains of an older text behind a shorter new one.
    std::memset(field, 0, N);
    sjis::CopyText(field, N, text, N);
}

// Zeroes the comment field at field, then copies at most kAlbumCommentLimit bytes of comment.
void FillComment(char* field, const char* comment) {
    std::memset(field, 0, kAlbumCommentBytes);
    // A null comment leaves the field empty.
    if (comment) sjis::CopyText(field, kAlbumCommentLimit + 1, comment, std::strlen(comment));
}

// By this rule 2000 and 2024 are leap years and 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The month is tested before the day, so DaysInMonth is never called with a month outside its
// table.
bool IsValidTime(const LocalTime& t) {
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// Takes exactly 14 digits and then a real date and time: "20230229120000" has the right form but
// fails because 2023 has no 29 February. time may be overwritten even when the result is false.
bool ParseStamp(const char* stamp, LocalTime& time) {
    if (std::strlen(stamp) != kStampDigits) return false;
    for (int i = 0; i < kStampDigits; ++i)
        if (stamp[i] < '0' || stamp[i] > '9') return false;
    auto number = [stamp](int from, int digits) {
        int value = 0;
        for (int i = from; i < from + digits; ++i) value = value * 10 + (stamp[i] - '0');
        return value;
    };
    time = {number(0, 4), number(4, 2), number(6, 2), number(8, 2), number(10, 2), number(12, 2)};
    return IsValidTime(time);
}

// Adds one second; false past the last second of year 9999.
bool StepOneSecond(LocalTime& t) {
    if (++t.second < 60) return true;
    t.second = 0;
    if (++t.minute < 60) return true;
    t.minute = 0;
    if (++t.hour < 24) return true;
    t.hour = 0;
    if (++t.day <= DaysInMonth(t.year, t.month)) return true;
    t.day = 1;
    if (++t.month <= 12) return true;
    t.month = 1;
    return ++t.year <= 9999;
}

}  // namespace

void PackAlbumHeader(const AlbumHeader& header, uint8_t (&bytes)[kAlbumHeaderSize]) {
    // Any byte that no field covers is written as 0.
    std::memset(bytes, 0, sizeof bytes);
    std::memcpy(bytes + album_offset::kMagic, header.magic, kAlbumMagicBytes);
    std::memcpy(bytes + album_offset::kBodyFormat, header.bodyFormat, kAlbumBodyFormatBytes);
    PutLittle32(bytes + album_offset::kWidth, static_cast<uint32_t>(header.width));
    PutLittle32(bytes + album_offset::kHeight, static_cast<uint32_t>(header.height));
    PutLittle32(bytes + album_offset::kColourDepth, static_cast<uint32_t>(header.colourDepth));
    std::memcpy(bytes + album_offset::kCreated, header.created, kAlbumStampBytes);
    std::memcpy(bytes + album_offset::kComment, header.comment, kAlbumCommentBytes);
    PutLittle32(bytes + album_offset::kBitmapSize, header.bitmapSize);
}

AlbumHeader ParseAlbumHeader(const uint8_t (&bytes)[kAlbumHeaderSize]) {
    AlbumHeader header{};
    // The magic is taken as it is, without a forced terminator, because VersionOf compares all its
    // bytes.
    std::memcpy(header.magic, bytes + album_offset::kMagic, kAlbumMagicBytes);
    TakeText(header.bodyFormat, bytes + album_offset::kBodyFormat);
    header.width = static_cast<int32_t>(GetLittle32(bytes + album_offset::kWidth));
    header.height = static_cast<int32_t>(GetLittle32(bytes + album_offset::kHeight));
    header.colourDepth = static_cast<int32_t>(GetLittle32(bytes + album_offset::kColourDepth));
    TakeText(header.created, bytes + album_offset::kCreated);
    TakeText(header.comment, bytes + album_offset::kComment);
    header.bitmapSize = GetLittle32(bytes + album_offset::kBitmapSize);
    return header;
}

AlbumVersion VersionOf(const AlbumHeader& header) {
    // Both magics fill their 16 bytes with the terminator: equal texts are equal bytes.
    if (std::memcmp(header.magic, kAlbumMagic101, kAlbumMagicBytes) == 0) return AlbumVersion::Png101;
    if (std::memcmp(header.magic, kAlbumMagic100, kAlbumMagicBytes) == 0) return AlbumVersion::Bmp100;
    return AlbumVersion::Unknown;
}

AlbumHeader MakeAlbumHeader(int32_t width, int32_t height, int32_t colourDepth, const char* stamp,
                            const char* comment) {
    AlbumHeader header{};
    std::memcpy(header.magic, kAlbumMagic101, kAlbumMagicBytes);
    CopyField(header.bodyFormat, kAlbumBodyFormat);
    header.width = width;
    header.height = height;
    header.colourDepth = colourDepth;
    CopyField(header.created, stamp);
    SetAlbumComment(header, comment);
    // This is 0 when a side is not positive or the bitmap would not fit 32 bits, so callers need
    // to rule out such sizes themselves.
    header.bitmapSize = AlbumBitmapSize(width, height);
    return header;
}

void SetAlbumComment(AlbumHeader& header, const char* comment) { FillComment(header.comment, comment); }

// Changes only the comment field of a packed header. Parsing and repacking instead could alter
// other bytes, since TakeText overwrites the last byte of each text field.
void SetAlbumCommentBytes(uint8_t (&bytes)[kAlbumHeaderSize], const char* comment) {
    FillComment(reinterpret_cast<char*>(bytes + album_offset::kComment), comment);
}

uint32_t AlbumBitmapSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return 0;
    // Rows of 3-byte pixels are padded to a multiple of 4. At 1366 by 768, 4098 bytes become 4100,
    // and with the headers the size is 3148854. The 64-bit arithmetic holds even the two largest
    // sides, so the limit can be tested afterwards.
    const uint64_t stride = (static_cast<uint64_t>(width) * 3 + 3) / 4 * 4;
    const uint64_t size = kBmpHeadersBytes + stride * static_cast<uint64_t>(height);
    return size > UINT32_MAX ? 0 : static_cast<uint32_t>(size);
}

void FormatAlbumSizeText(const AlbumHeader& header, char (&out)[kAlbumSizeTextBytes]) {
    // A 1920 by 1080 header of depth 24 gives "1920*1080[24Bit]"; a text too long for out is cut
    // and still terminated.
    std::snprintf(out, sizeof out, "%d*%d[%dBit]", static_cast<int>(header.width), static_cast<int>(header.height),
                  static_cast<int>(header.colourDepth));
}

bool NextAlbumStamp(const char* stamp, char (&out)[kAlbumStampBytes]) {
    LocalTime time{};
    // out is written only on success, and only after stamp has been read completely, so both may
    // be the same buffer.
    if (!ParseStamp(stamp, time) || !StepOneSecond(time)) return false;
    FormatAlbumStamp(time, out);
    return true;
}
