// The colour filters' SIMD blocks (see PixelLanes.h), as class templates over
// the lane type: ColourFilters.cpp makes them for SSE2, ColourKernelsAvx2.cpp
// for AVX2. Each must give the bytes of its filter's scalar pixel loop.
#pragma once

#include <cstdint>
#include <cstring>

#include "image/core/PixelLanes.h"
#include "image/core/SepiaTone.h"

namespace colour_kernels {

using pixel_lanes::ChannelMask;
using pixel_lanes::Choose;
using pixel_lanes::kBytesPerPixel;
using pixel_lanes::kChunks;
using pixel_lanes::Moved;
using pixel_lanes::PixelBlock;
using pixel_lanes::StoreChunks;
using sepia_tone::kSepiaBlueKey;
using sepia_tone::kSepiaGreenKey;
using sepia_tone::kSepiaInexact;
using sepia_tone::kSepiaRedKey;
using sepia_tone::kSepiaToneBytes;
using sepia_tone::SepiaInexactPixels;
using sepia_tone::SepiaTones;

// ---------------------------------------------------------------- monochrome

// (B + G + R) / 3 as the high half of a 16 x 16-bit product: 21846 / 65536
// exceeds 1 / 3 by 1 / 98304, so the quotient is exact for every sum below
// 32768, far beyond 3 * 255.
constexpr uint16_t kThirdMultiplier = 21846;
constexpr int kThirdShift = 16;

// Each byte takes the mean of its pixel. With the block moved one and two
// bytes either way every byte sees the other two of its pixel: blue the next
// two, green one before and one after, red the two before. The sums of three
// bytes need 16-bit lanes, so even and odd bytes are summed apart.
template <class L>
struct MonochromeBlocks {
    using V = typename L::V;

    template <int chunk>
    PINWALL_LANES_INLINE static V Chunk(const PixelBlock<L>& block) {
        const V self = Moved<chunk, 0>(block);
        const V one = Choose<L>(ChannelMask<chunk, 0, L>(), Moved<chunk, 2>(block), Moved<chunk, -1>(block));
        const V other = Choose<L>(ChannelMask<chunk, 2, L>(), Moved<chunk, -2>(block), Moved<chunk, 1>(block));
        const V lowBytes = L::Words(0x00FF);
        const V evenSums =
            L::AddWords(L::AddWords(L::And(self, lowBytes), L::And(one, lowBytes)), L::And(other, lowBytes));
        const V oddSums =
            L::AddWords(L::AddWords(L::HighBytesDown(self), L::HighBytesDown(one)), L::HighBytesDown(other));
        const V third = L::Words(kThirdMultiplier);
        return L::Or(L::MulHighWords(evenSums, third), L::LowBytesUp(L::MulHighWords(oddSums, third)));
    }

    PINWALL_LANES_INLINE static void Block(uint8_t* bytes, const PixelBlock<L>& block) {
        StoreChunks<L, MonochromeBlocks>(bytes, block);
    }
};

// ---------------------------------------------------------------- channel rotation

// Blue and green take the byte after them, red the byte two before it.
template <class L>
struct RotateChannelBlocks {
    using V = typename L::V;

    template <int chunk>
    PINWALL_LANES_INLINE static V Chunk(const PixelBlock<L>& block) {
        return Choose<L>(ChannelMask<chunk, 2, L>(), Moved<chunk, -2>(block), Moved<chunk, 1>(block));
    }

    PINWALL_LANES_INLINE static void Block(uint8_t* bytes, const PixelBlock<L>& block) {
        StoreChunks<L, RotateChannelBlocks>(bytes, block);
    }
};

// ---------------------------------------------------------------- sepia

// The table lookups cost the time here, so everything else is kept away from
// them: the keys of a block are worked out in 16-bit lanes at every byte (the
// key of the pixel that would start there; the blue bytes hold the real
// ones), and each pair of tones goes out as one 64-bit store whose two extra
// bytes the next pair overwrites. Marked pixels are redone afterwards from the
// block's old bytes.
template <class L>
struct SepiaBlocks {
    using V = typename L::V;
    static constexpr int kPixels = PixelBlock<L>::kPixels;
    static constexpr int kWords = L::kBytes / 2;  // per register
    static constexpr int kPairBytes = 2 * kBytesPerPixel;

    // Each byte goes into the high half of a 16-bit word and is multiplied by
    // its weight times 256: the high half of the product is byte times weight.
    // (GCC turns low-half products by constants into slower shifts and adds.)
    template <int chunk>
    PINWALL_LANES_INLINE static void Keys(const PixelBlock<L>& block, uint16_t* evenKeys, uint16_t* oddKeys) {
        const V self = Moved<chunk, 0>(block);
        const V after1 = Moved<chunk, 1>(block);
        const V after2 = Moved<chunk, 2>(block);
        const V highBytes = L::Words(0xFF00);
        const V blue = L::Words(kSepiaBlueKey << 8);
        const V green = L::Words(kSepiaGreenKey << 8);
        const V red = L::Words(kSepiaRedKey << 8);
        const V even = L::AddWords(L::AddWords(L::MulHighWords(L::LowBytesUp(self), blue),
                                               L::MulHighWords(L::LowBytesUp(after1), green)),
                                   L::MulHighWords(L::LowBytesUp(after2), red));
        const V odd = L::AddWords(L::AddWords(L::MulHighWords(L::And(self, highBytes), blue),
                                              L::MulHighWords(L::And(after1, highBytes), green)),
                                  L::MulHighWords(L::And(after2, highBytes), red));
        L::Store(reinterpret_cast<uint8_t*>(evenKeys + chunk * kWords), even);
        L::Store(reinterpret_cast<uint8_t*>(oddKeys + chunk * kWords), odd);
    }

    PINWALL_LANES_INLINE static void Block(uint8_t* bytes, const PixelBlock<L>& block) {
        uint16_t evenKeys[kChunks * kWords];
        uint16_t oddKeys[kChunks * kWords];
        Keys<0>(block, evenKeys, oddKeys);
        Keys<1>(block, evenKeys, oddKeys);
        Keys<2>(block, evenKeys, oddKeys);
        const uint32_t* tones = SepiaTones().tones;
        bool marked = false;
        // Pixel 2k starts at byte 6k (even: word 3k), pixel 2k + 1 at byte 6k + 3 (odd: word 3k + 1).
        const auto tonesOfPair = [&](int pair) {
            const uint32_t first = tones[evenKeys[3 * pair]];
            const uint32_t second = tones[oddKeys[3 * pair + 1]];
            if ((first | second) & kSepiaInexact) marked = true;
            return (first & kSepiaToneBytes) | uint64_t{second} << (8 * kBytesPerPixel);
        };
        constexpr int kLastPair = kPixels / 2 - 1;
        for (int pair = 0; pair < kLastPair; ++pair) {
            const uint64_t both = tonesOfPair(pair);
            std::memcpy(bytes + kPairBytes * pair, &both, sizeof both);
        }
        const uint64_t both = tonesOfPair(kLastPair);
        std::memcpy(bytes + kPairBytes * kLastPair, &both, kPairBytes);
        if (!marked) return;
        uint8_t old[kChunks * L::kBytes];
        for (int chunk = 0; chunk < kChunks; ++chunk) L::Store(old + chunk * L::kBytes, block.chunks[chunk]);
        SepiaInexactPixels(old, bytes, kPixels);
    }
};

}  // namespace colour_kernels
