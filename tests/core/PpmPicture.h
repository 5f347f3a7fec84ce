// Reference pixels that other programs wrote as binary PPM (P6, 8 bits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Top-down RGB pixels, as a PPM holds them.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The picture of a P6 file with maximum 255; empty when the file is missing or another kind.
inline RgbPicture ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    RgbPicture picture;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    return in && magic == "P6" && maximum == 255 ? picture : RgbPicture();
}
