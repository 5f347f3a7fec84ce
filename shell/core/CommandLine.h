// The start-up command line: which start it asks for and the picture path it
// names, and the check of a path handed over by a second start.
#pragma once

#include <cstddef>

#include "base/PathText.h"

// What the command line asks for.
enum class StartRequest {
    Resident,        // no path: the tray-resident start
    MultipleFiles,   // more than two double quotes: more than one file given
    Picture,         // one picture path, to be checked for existence
};

struct CommandLine {
    StartRequest request = StartRequest::Resident;
    char path[kPathBytes] = {};  // the picture path without its quotes (Picture only)
};

// The text after the program name of a full process command line (as the
// system keeps it), with the blanks between them skipped.
const char* SkipProgramName(const char* fullLine);

// Reads the text after the program name. More than two double quotes ask for
// several files; otherwise every quote is removed and the rest is the path. A
// path longer than kPathBytes - 1 bytes cannot name a file: it is refused and
// the resident start follows, as for a path that does not exist.
CommandLine ReadCommandLine(const char* arguments);

// Whether a start-up picture may be shown: not when the system started the
// program as an OLE server, with the switch "Embedding" or "Automation" (after
// "/" or "-", in any case) among the arguments.
bool AllowsSplash(const char* arguments);
