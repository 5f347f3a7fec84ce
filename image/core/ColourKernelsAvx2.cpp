// The colour filters' blocks in AVX2 registers. This file alone is compiled
// with -mavx2 (CMakeLists.txt), and RunPixels enters it only after HasAvx2().
//
// Every function compiled here may use AVX2, so the file must make nothing
// that another file makes too: of an inline function or template instance
// compiled in two files the linker keeps one copy, which could be this
// file's, and the SSE2 path would then run AVX2 code. What is made here is
// RunAvx2Blocks and the kernels' instances for the Avx2 lane type, which no
// other file can make; what they call outside (the sepia table) is compiled
// elsewhere for the baseline.
#include "image/core/ColourKernels.h"

#ifndef __AVX2__
#error "ColourKernelsAvx2.cpp is compiled with -mavx2"
#endif

namespace pixel_lanes {

template <template <class> class Kernel>
int RunAvx2Blocks(uint8_t* row, int width) {
    return RunBlocks<Avx2, Kernel>(row, width);
}

template int RunAvx2Blocks<colour_kernels::MonochromeBlocks>(uint8_t* row, int width);
template int RunAvx2Blocks<colour_kernels::RotateChannelBlocks>(uint8_t* row, int width);
template int RunAvx2Blocks<colour_kernels::SepiaBlocks>(uint8_t* row, int width);

}  // namespace pixel_lanes
