// Names for exporting an album's picture: the format a save dialog's filter
// chooses, the path written with that format's extension, the folder kept for
// the next export and the file name proposed from the album's comment. Paths
// are code page 932 bytes.
#pragma once

#include <string>

// The formats an album's picture is exported in, in the order of the save dialog's filter.
enum class ExportFormat { Bmp, Png, Jpeg };

// 1 BMP, 2 PNG, any other index JPEG.
ExportFormat ExportFormatOfFilter(int filterIndex);
// ".bmp", ".png" or ".jpg".
const char* ExportExtension(ExportFormat format);

// The chosen path with the file name's extension (from the last dot of the
// file name on) replaced by the format's, or the format's appended when the
// file name has none; a dot in a folder name is no extension. False, with
// target empty, when the result would not fit a path of kPathBytes.
bool ExportTargetPath(const char* chosen, ExportFormat format, std::string& target);

// The folder of the chosen path with its trailing separator; empty for a bare
// file name or a path longer than kPathBytes allows.
std::string ExportFolder(const char* chosen);

// The file name a save dialog proposes for an album: its comment, with every
// character a file name cannot hold (\ / : * ? " < > |, control characters
// and a lead byte without a byte that can trail it) replaced by '_'; without a comment, the
// album file's own name without its extension (its 14-digit created stamp).
std::string ProposedExportName(const char* comment, const char* albumPath);
