// The running executable's path and folder: settings, albums and generated
// files live in that folder.
#pragma once

#include <cstddef>

#include "base/PathText.h"

// The executable's full path; empty when the system's answer failed or was cut.
const char* ProgramPath();

// Drive and folder of the executable, ending in its separator; empty with ProgramPath.
const char* ProgramFolder();

// The program folder followed by name; false (out empty) when it does not fit.
bool ProgramFilePath(const char* name, char* out, std::size_t outSize = kPathBytes);
