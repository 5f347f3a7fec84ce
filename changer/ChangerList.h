// The changer's file list "CangerList.ini" beside the program: rebuilt from
// the album folder and the chosen folders, read one entry at a time.
#pragma once

#include <string>

#include "changer/core/ChangerSteps.h"

class CImageLoader;

// The list file's path beside the program; empty when it does not fit.
std::string ChangerListPath();

// Rewrites the list file from the sources of "FOLDER_ENTRY" in the order of
// "ORDER", writes "DataCount" and sets "NowPos" to -1. A list without files
// leaves no list file; the list ends at the first entry that could not be
// written. Returns the number of entries written and recorded as
// "DataCount", or -1 when "DataCount" or "NowPos" could not be written.
int RebuildChangerList();

// Reads entry index of the list file into text (empty when there is none; a
// relative entry taken beside the program) and tells whether it names an
// existing file that loader reads as a picture, itself or through a plug-in
// (not an archive).
EntryState ReadListEntry(int index, const char* listPath, const CImageLoader& loader, std::string& text);
