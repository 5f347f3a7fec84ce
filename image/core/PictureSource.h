// The bytes of one picture (a BMP counted from its "BM", a PNG from its
// signature) as a reader sees them: a window on a picture in memory or on an
// open file. Reads past the end give fewer bytes, never an error, so that a
// cut file shows what arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

class PictureSource {
public:
    // length bytes at memory; the memory must outlive the source.
    PictureSource(const uint8_t* memory, size_t length);
    // The length bytes of file from start on; the file stays open meanwhile.
    PictureSource(std::FILE* file, uint64_t start, uint64_t length);
    // The bytes of file from skip to its end; none when its length cannot be
    // told or it is shorter than skip.
    static std::optional<PictureSource> OfFile(std::FILE* file, size_t skip);

    uint64_t Length() const { return length_; }
    // Copies up to count bytes from offset at into into; returns how many
    // were copied (fewer at the end, none past it or when the file fails).
    size_t Read(uint64_t at, uint8_t* into, size_t count);

private:
    const uint8_t* memory_ = nullptr;
    std::FILE* file_ = nullptr;
    uint64_t start_ = 0;
    uint64_t length_ = 0;
    uint64_t filePosition_ = UINT64_MAX;  // where the next fread starts, counted like at
};

// Reads a source one byte at a time through a small buffer (the RLE streams).
class PictureByteCursor {
public:
    PictureByteCursor(PictureSource& source, uint64_t at) : source_(source), next_(at) {}
    // The next byte; false at the end of the source.
    bool Next(uint8_t& byte);

private:
    PictureSource& source_;
    uint64_t next_;  // where the next refill of the buffer starts
    uint8_t buffer_[4096];
    size_t filled_ = 0;
    size_t taken_ = 0;
};
