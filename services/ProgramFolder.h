// The folder of the running executable: settings, albums and generated files live there.
#pragma once

#include <cstddef>

#include "base/PathText.h"

// Drive and folder of the executable, ending in its separator.
const char* ProgramFolder();

// The program folder followed by name; false (out empty) when it does not fit.
bool ProgramFilePath(const char* name, char* out, std::size_t outSize = kPathBytes);
