// Owning std::FILE handles for the codecs. fopen takes code page 932 paths on
// Windows, so the same calls serve both builds.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdio>
#include <memory>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// The opened file, or none when path is null or the file cannot be opened.
inline UniqueFile OpenFile(const char* path, const char* mode) {
    return UniqueFile(path ? std::fopen(path, mode) : nullptr);
}

// Closes the file; false when buffered bytes could not be written.
inline bool CloseFile(UniqueFile& file) { return std::fclose(file.release()) == 0; }

// Moves to offset bytes from the start; false when the offset is out of reach.
inline bool SeekFromStart(std::FILE* file, std::size_t offset) {
    return offset <= static_cast<std::size_t>(LONG_MAX) && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

// Closes a file this program created and wrote; when the writing or the close
// failed the file is removed, so that no half-written picture is left behind.
inline bool FinishCreatedFile(UniqueFile& file, const char* path, bool written) {
    if (CloseFile(file) && written) return true;
    std::remove(path);
    return false;
}

// Runs write(stream) on file when one is given (it stays open), else on path
// created for it and finished as above.
template <typename Write>
bool WriteToFileOrPath(const char* path, std::FILE* file, Write&& write) {
    if (file) return write(file);
    UniqueFile created = OpenFile(path, "wb");
    if (!created) return false;
    const bool written = write(created.get());
    return FinishCreatedFile(created, path, written);
}
