/*
 * Serves byte ranges of a picture from memory or a file, cutting each request at the picture's
 * end, and hands out single bytes from a buffer refilled through those same reads.
 */
#include "image/core/PictureSource.h"

#include <algorithm>
#include <climits>
#include <cstring>

PictureSource::PictureSource(const uint8_t* memory, size_t length) : memory_(memory), length_(length) {}

PictureSource::PictureSource(std::FILE* file, uint64_t start, uint64_t length) : file_(file), start_(start), length_(length) {}

std::optional<PictureSource> PictureSource::OfFile(std::FILE* file, size_t skip) {
    if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
    const long end = std::ftell(file);
    if (end < 0 || static_cast<uint64_t>(end) < skip) return std::nullopt;
    return PictureSource(file, skip, static_cast<uint64_t>(end) - skip);
}

size_t PictureSource::Read(uint64_t at, uint8_t* into, size_t count) {
    // Also keeps the unsigned subtraction below from wrapping.
    if (at >= length_) return 0;
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, length_ - at));
    if (memory_) {
        std::memcpy(into, memory_ + at, wanted);
        return wanted;
    }
    // A read that continues the last one needs no seek, provided nothing else has moved the file's
    // position meanwhile.
    if (at != filePosition_) {
        const uint64_t offset = start_ + at;
        if (offset > static_cast<uint64_t>(LONG_MAX) || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
            // No offset below length_ can equal this value, so the next read must seek again.
            filePosition_ = UINT64_MAX;
            return 0;
        }
    }
    const size_t got = std::fread(into, 1, wanted, file_);
    filePosition_ = at + got;
    return got;
}

bool PictureByteCursor::Next(uint8_t& byte) {
    if (taken_ == filled_) {
        // A source of 5000 bytes read from 0 gives refills of 4096, 904 and then 0.
        filled_ = source_.Read(next_, buffer_, sizeof buffer_);
        next_ += filled_;
        taken_ = 0;
        if (filled_ == 0) return false;
    }
    byte = buffer_[taken_++];
    return true;
}
