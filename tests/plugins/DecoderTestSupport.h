// Shared by the picture decoder tests: real files, and damage done to them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "plugins/core/PictureDecoders.h"
#include "susie/SusieRecords.h"
#include "tests/core/FileBytes.h"

const std::string kTestPictures = PINWALL_TEST_PICTURES;

using Decoder = int (*)(const uint8_t* data, size_t length, PackedDib& out);

// What every decode must give: a well-formed block with success, else no block.
inline void ExpectSoundResult(int result, const PackedDib& block, const std::string& what) {
    if (result == kSpiSuccess) {
        EXPECT_TRUE(block.IsWellFormed()) << what;
    } else {
        EXPECT_TRUE(result == kSpiUnknownFormat || result == kSpiBrokenData || result == kSpiNoMemory)
            << what << ": " << result;
        EXPECT_FALSE(block) << what;
    }
}

// Decodes copies of bytes with a few random bytes changed, half of them within
// the first headLength bytes where the sizes and tables are. The sanitizers
// catch any read or write outside the data or the block.
inline void DecodeWithRandomFlips(Decoder decode, const std::vector<uint8_t>& bytes, size_t headLength, int rounds) {
    ASSERT_FALSE(bytes.empty()) << "no file to damage: its fixture is missing";
    std::mt19937 random(20240601);
    for (int round = 0; round < rounds; ++round) {
        std::vector<uint8_t> damaged = bytes;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            const size_t span = i % 2 == 0 ? std::min(headLength, damaged.size()) : damaged.size();
            damaged[random() % span] ^= static_cast<uint8_t>(1 + random() % 255);
        }
        PackedDib block;
        const int result = decode(damaged.data(), damaged.size(), block);
        ExpectSoundResult(result, block, "round " + std::to_string(round));
        if (::testing::Test::HasFailure()) return;
    }
}
