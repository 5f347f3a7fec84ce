// How far two pictures' pixels lie apart: what the screen shows against what
// a file or our own resize holds.
#pragma once

#include <windows.h>

#include <cstdlib>

#include "base/PackedDib.h"

// The mean difference of a size.cx x size.cy part of a from inA and of b from
// inB (top-left origins), in percent of a channel's range; the points of a in
// skipped are left out.
inline double MeanDifferencePercent(PackedDib& a, POINT inA, PackedDib& b, POINT inB, SIZE size,
                                    const RECT& skipped = RECT{}) {
    long long sum = 0, channels = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            if (PtInRect(&skipped, POINT{inA.x + x, inA.y + y})) continue;
            const uint8_t* p = a.Pixel24(inA.x + x, inA.y + y);
            const uint8_t* q = b.Pixel24(inB.x + x, inB.y + y);
            for (int c = 0; c < 3; ++c) sum += std::abs(p[c] - q[c]);
            channels += 3;
        }
    return channels ? 100.0 * static_cast<double>(sum) / (255.0 * static_cast<double>(channels)) : 0.0;
}
