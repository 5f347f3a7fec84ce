// 24-bit pixels in SIMD registers, for the inner loops of the colour filters,
// and the prefetching that the loops streaming through pictures share.
//
// A block is three registers of one lane type: 16 pixels (48 bytes) with SSE2,
// 32 pixels (96 bytes) with AVX2. A kernel is a class template over the lane
// type whose Block(bytes, block) writes the block's new bytes, most of them
// register by register (Chunk<i>, StoreChunks). A kernel may look at the
// block's bytes moved a few places either way (Moved), so each byte can see
// the rest of its pixel without any byte shuffling.
//
// SSE2 belongs to every processor the program runs on and is the baseline of
// both builds. The AVX2 blocks are compiled in a file of their own built with
// -mavx2 (ColourKernelsAvx2.cpp), which alone sees the Avx2 lane type, and are
// reached only after a run-time check. A whole file rather than functions
// marked for AVX2: Clang wants every function that passes a 256-bit value on,
// and every one an AVX2 intrinsic is inlined into, marked alike, which lane
// templates shared with the SSE2 blocks cannot be.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#define PINWALL_LANES_INLINE __attribute__((always_inline)) inline

namespace pixel_lanes {

constexpr int kBytesPerPixel = 3;
constexpr int kChunks = 3;  // registers per block
constexpr int kWidestLaneBytes = 32;  // an AVX2 register

struct Sse2 {
    using V = __m128i;
    static constexpr int kBytes = 16;

    static V Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void Store(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    static V Words(uint16_t w) { return _mm_set1_epi16(static_cast<short>(w)); }
    static V AddWords(V a, V b) { return _mm_add_epi16(a, b); }
    // The high 16 bits of each unsigned 16 x 16-bit product.
    static V MulHighWords(V a, V b) { return _mm_mulhi_epu16(a, b); }
    // The high byte of each 16-bit word moved to its low byte, and back.
    static V HighBytesDown(V a) { return _mm_srli_epi16(a, 8); }
    static V LowBytesUp(V a) { return _mm_slli_epi16(a, 8); }
    // Byte i of the result is byte i + n of a (n may be negative); zeros come in.
    template <int n>
    static V Shifted(V a) {
        if constexpr (n >= 0) return _mm_srli_si128(a, n);
        else return _mm_slli_si128(a, -n);
    }
};

#ifdef __AVX2__
struct Avx2 {
    using V = __m256i;
    static constexpr int kBytes = kWidestLaneBytes;

    static V Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void Store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    static V Words(uint16_t w) { return _mm256_set1_epi16(static_cast<short>(w)); }
    static V AddWords(V a, V b) { return _mm256_add_epi16(a, b); }
    static V MulHighWords(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    static V HighBytesDown(V a) { return _mm256_srli_epi16(a, 8); }
    static V LowBytesUp(V a) { return _mm256_slli_epi16(a, 8); }
    // The byte shifts of AVX2 stay inside each 128-bit half: the bytes that
    // cross the middle come from the other half put beside it.
    template <int n>
    static V Shifted(V a) {
        if constexpr (n >= 0) return _mm256_alignr_epi8(_mm256_permute2x128_si256(a, a, 0x81), a, n);
        else return _mm256_alignr_epi8(a, _mm256_permute2x128_si256(a, a, 0x08), Sse2::kBytes + n);
    }
};
#endif

// The bytes of kChunks registers starting at one pixel.
template <class L>
struct PixelBlock {
    static constexpr int kPixels = L::kBytes;  // kChunks * kBytes bytes

    const uint8_t* bytes;
    typename L::V chunks[kChunks];

    PINWALL_LANES_INLINE explicit PixelBlock(const uint8_t* first)
        : bytes(first), chunks{L::Load(first), L::Load(first + L::kBytes), L::Load(first + 2 * L::kBytes)} {}
};

// Register `chunk` of the block's bytes moved by `shift`: its byte i is byte
// chunk * kBytes + i + shift of the block. Bytes from outside the block read as
// zero (the block before has just been written, the one after may lie past
// the picture); inside it they are loaded again, unaligned, which is cheaper
// than shifting registers together.
template <int chunk, int shift, class L>
PINWALL_LANES_INLINE typename L::V Moved(const PixelBlock<L>& block) {
    constexpr int first = chunk * L::kBytes + shift;
    if constexpr (shift == 0) return block.chunks[chunk];
    else if constexpr (first >= 0 && first + L::kBytes <= kChunks * L::kBytes) return L::Load(block.bytes + first);
    else return L::template Shifted<shift>(block.chunks[chunk]);
}

// Byte i of bytes[c] is 0xFF where byte i of a block is channel c of its pixel
// (blue 0, green 1, red 2), else 0; as long as the longest block.
struct ChannelPattern {
    uint8_t bytes[kBytesPerPixel][kChunks * kWidestLaneBytes];
};

constexpr ChannelPattern MakeChannelPattern() {
    ChannelPattern pattern{};
    for (int channel = 0; channel < kBytesPerPixel; ++channel)
        for (int i = 0; i < kChunks * kWidestLaneBytes; ++i)
            pattern.bytes[channel][i] = i % kBytesPerPixel == channel ? 0xFF : 0;
    return pattern;
}

inline constexpr ChannelPattern kChannelBytes = MakeChannelPattern();

// Byte by byte: where mask is set the byte of chosen, elsewhere that of other.
template <class L>
PINWALL_LANES_INLINE typename L::V Choose(typename L::V mask, typename L::V chosen, typename L::V other) {
    return L::Xor(other, L::And(mask, L::Xor(chosen, other)));
}

// The bytes of register `chunk` of a block that belong to `channel`.
template <int chunk, int channel, class L>
PINWALL_LANES_INLINE typename L::V ChannelMask() {
    return L::Load(kChannelBytes.bytes[channel] + chunk * L::kBytes);
}

// Writes the three registers Kernel<L>::Chunk<i>(block) makes, for kernels
// that make each register on its own.
template <class L, template <class> class Kernel>
PINWALL_LANES_INLINE void StoreChunks(uint8_t* bytes, const PixelBlock<L>& block) {
    using V = typename L::V;
    const V first = Kernel<L>::template Chunk<0>(block);
    const V second = Kernel<L>::template Chunk<1>(block);
    const V third = Kernel<L>::template Chunk<2>(block);
    L::Store(bytes, first);
    L::Store(bytes + L::kBytes, second);
    L::Store(bytes + 2 * L::kBytes, third);
}

// Runs Kernel<L>::Block(bytes, block), which writes the block's new bytes,
// over the whole blocks at the start of a row of width pixels; returns how
// many pixels they covered. Kernels keep no state. A block is read before any
// of it is written, so a kernel may look at its neighbours' bytes.
template <class L, template <class> class Kernel>
PINWALL_LANES_INLINE int RunBlocks(uint8_t* row, int width) {
    int x = 0;
    for (; x + PixelBlock<L>::kPixels <= width; x += PixelBlock<L>::kPixels) {
        uint8_t* bytes = row + kBytesPerPixel * x;
        Kernel<L>::Block(bytes, PixelBlock<L>(bytes));
    }
    return x;
}

// RunBlocks in AVX2 blocks, made for each kernel in the file built for AVX2;
// call only when HasAvx2().
template <template <class> class Kernel>
int RunAvx2Blocks(uint8_t* row, int width);

inline bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

// Kernel over a row of width pixels in the widest blocks the processor has,
// then tail(first, count) over the pixels left at the end.
template <template <class> class Kernel, typename Tail>
void RunPixels(uint8_t* row, int width, Tail&& tail) {
    int done = HasAvx2() ? RunAvx2Blocks<Kernel>(row, width) : 0;
    done += RunBlocks<Sse2, Kernel>(row + kBytesPerPixel * done, width - done);
    tail(row + kBytesPerPixel * done, width - done);
}

// Loops that stream once through a picture larger than the caches and work
// on every byte outrun the processor's own prefetching: they ask for the
// bytes this far ahead themselves, a strip at a time.
constexpr size_t kPrefetchDistance = 4096;

// Asks for the cache lines kPrefetchDistance after the `bytes` bytes at from,
// as far as they lie before end.
inline void PrefetchAhead(const uint8_t* from, size_t bytes, const uint8_t* end) {
    constexpr size_t kCacheLine = 64;
    const size_t left = static_cast<size_t>(end - from);
    for (size_t offset = kPrefetchDistance; offset < kPrefetchDistance + bytes && offset < left; offset += kCacheLine)
        _mm_prefetch(reinterpret_cast<const char*>(from + offset), _MM_HINT_T0);
}

}  // namespace pixel_lanes
