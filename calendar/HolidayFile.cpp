/*
 * Loads and saves the holiday table as text. Reading starts from an empty table, writes the
 * default text if the file is missing, then feeds the file in blocks to a text reader that fills
 * the caller's table. Writing formats the table and commits it through a temporary file. A step
 * that fails ends in a warning and a false result.
 */
#include "calendar/HolidayFile.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "calendar/core/HolidayText.h"
#include "framework/Handles.h"
#include "framework/MessageBoxes.h"
#include "resources/Texts.h"
#include "services/ProgramFolder.h"
#include "services/SafeFileWrite.h"

namespace {

constexpr char kHolidayFileName[] = "Holiday.txt";
// The file is read in blocks of this size until its end or a full table.
constexpr DWORD kReadBlock = 64 * 1024;

// A failure other than the two not-found errors, such as denied access, counts as present, so
// ReadHolidayFile writes no default file then and goes straight to the read.
bool IsMissing(const char* path) {
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Writes the text to path through a temporary file; with Existing::Keep a file
// already at path is left as it is and the call fails.
bool WriteWhole(const char* path, std::string_view text, SafeFileWrite::Existing existing) {
    SafeFileWrite write(path);
    if (!write.File()) return false;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), write.File()) != text.size()) return false;
    return write.Commit(existing);
}

bool ReadInto(const char* path, HolidayTable& table) {
    const fw::FileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    HolidayTextReader reader(table);
    std::string block(kReadBlock, '\0');
    // A read of zero bytes marks the end of the file: 100 KB arrive as a 64 KB block, a 36 KB
    // block and then the empty one, unless the table fills first.
    while (!reader.Full()) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), block.data(), kReadBlock, &got, nullptr)) return false;
        if (got == 0) break;
        reader.Feed(block.data(), got);
    }
    reader.Finish();
    return true;
}

bool Warn(HWND owner, const char* message) {
    ShowMessage(owner, message, MessageKind::Warning);
    return false;
}

}  // namespace

bool HolidayFilePath(char* out, std::size_t outSize) { return ProgramFilePath(kHolidayFileName, out, outSize); }

bool ReadHolidayFile(HWND owner, HolidayTable& table) {
    table.fill(HolidayEntry{});
    char path[kPathBytes];
    const bool located = HolidayFilePath(path, sizeof path);
    // Keep covers a file that another program creates after the check: it stays, and the call ends
    // in the warning.
    if (located && IsMissing(path) && !WriteWhole(path, DefaultHolidayText(), SafeFileWrite::Existing::Keep))
        return Warn(owner, text::kHolidayFileNotCreated);
    if (!located || !ReadInto(path, table)) {
        table.fill(HolidayEntry{});  // nothing of a read cut short
        return Warn(owner, text::kHolidayFileFailed);
    }
    return true;
}

bool WriteHolidayFile(HWND owner, const HolidayTable& table) {
    char path[kPathBytes];
    if (!HolidayFilePath(path, sizeof path) ||
        !WriteWhole(path, FormatHolidayText(table), SafeFileWrite::Existing::Replace))
        return Warn(owner, text::kHolidayFileFailed);
    return true;
}
