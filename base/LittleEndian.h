// Little-endian numbers in file formats (BMP, GIF, ZIP): read and written byte
// by byte, so alignment and the machine's own order never matter.
#pragma once

#include <cstdint>

inline uint16_t GetLittle16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t GetLittle32(const uint8_t* p) {
    return static_cast<uint32_t>(GetLittle16(p)) | static_cast<uint32_t>(GetLittle16(p + 2)) << 16;
}

inline void PutLittle16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void PutLittle32(uint8_t* p, uint32_t value) {
    PutLittle16(p, static_cast<uint16_t>(value));
    PutLittle16(p + 2, static_cast<uint16_t>(value >> 16));
}
