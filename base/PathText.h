// Path texts: name, folder and extension of a path, extension tests and
// joining. Paths are code page 932 bytes.
#pragma once

#include <cstddef>

// Longest path the system keeps, terminator included.
constexpr std::size_t kPathBytes = 260;

enum class PathPartKind { Name = 1, Folder = 2, Extension = 3 };

// Fills out (outSize bytes) with one part of the path:
// Name      the text after the last '\', '/' or ':' (the whole path without one);
// Folder    the text up to and including that separator (empty without one);
// Extension the text after the last '.' anywhere in the path (empty without one).
// A result longer than the buffer is cut at a character boundary.
void PathPart(PathPartKind kind, const char* path, char* out, std::size_t outSize = kPathBytes);

// True when the path's extension equals ext (no dot) without regard to case.
bool HasExtension(const char* path, const char* ext);

// True for a path from a drive's root ("C:\\...") or a share ("\\\\server\\...");
// a path relative to the current folder or drive is not one.
bool IsFullPath(const char* path);

// Joins folder, a '\' when the folder does not already end in '\' or '/', and
// name into out. False (out empty) when the result does not fit.
bool JoinPath(const char* folder, const char* name, char* out, std::size_t outSize = kPathBytes);
