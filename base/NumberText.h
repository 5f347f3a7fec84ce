// Number texts for the user: digit grouping.
#pragma once

#include <cstddef>

// The decimal digits with a comma before every group of three counted from the
// right ("1,234,567"). Needs at most 27 bytes; a smaller buffer gets the cut text.
void FormatThousands(unsigned long long value, char* out, std::size_t outSize);
