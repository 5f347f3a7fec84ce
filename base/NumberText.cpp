/*
 * Groups the digits in a local buffer, then lets CopyText fit them to the caller's.
 */
#include "base/NumberText.h"

#include <cstdio>

#include "base/ShiftJis.h"

void FormatThousands(unsigned long long value, char* out, std::size_t outSize) {
    char digits[32];
    const int count = std::snprintf(digits, sizeof digits, "%llu", value);
    char grouped[48];
    std::size_t n = 0;
    for (int i = 0; i < count; ++i) {
        // For 1234567, commas precede indexes 1 and 4, where 6 and 3 digits remain.
        if (i > 0 && (count - i) % 3 == 0) grouped[n++] = ',';
        grouped[n++] = digits[i];
    }
    sjis::CopyText(out, outSize, grouped, n);
}
