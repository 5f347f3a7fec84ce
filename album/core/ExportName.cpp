/*
 * Derives export paths and file names from code page 932 text. ExportTargetPath and ExportFolder
 * both split the chosen path at NameOffset, after checking that it fits the kPathBytes buffer used
 * there. ProposedExportName works separately, cleaning the comment character by character and
 * falling back to the album's file name.
 */
#include "album/core/ExportName.h"

#include <cstring>

#include "base/PathText.h"
#include "base/ShiftJis.h"

namespace {

constexpr char kForbiddenInName[] = "\\/:*?\"<>|";

bool IsDot(char c) { return c == '.'; }

bool CannotStandInName(const char* p, std::size_t length) {
    // A double-byte character passes whole, since its second byte may equal a forbidden one: 0x5C
    // is also the backslash.
    if (length == 2) return false;
    const unsigned char c = static_cast<unsigned char>(*p);
    return c < 0x20 || sjis::IsLeadByte(c) || std::strchr(kForbiddenInName, *p) != nullptr;
}

// The offset where the file name part of path begins.
std::size_t NameOffset(const char* path) {
    // The folder part's length serves as the offset, so it has to be an unchanged prefix of path.
    char folder[kPathBytes];
    PathPart(PathPartKind::Folder, path, folder, sizeof folder);
    return std::strlen(folder);
}

}  // namespace

ExportFormat ExportFormatOfFilter(int filterIndex) {
    switch (filterIndex) {
    case 1: return ExportFormat::Bmp;
    case 2: return ExportFormat::Png;
    default: return ExportFormat::Jpeg;
    }
}

const char* ExportExtension(ExportFormat format) {
    switch (format) {
    case ExportFormat::Bmp: return ".bmp";
    case ExportFormat::Png: return ".png";
    case ExportFormat::Jpeg: break;
    }
    return ".jpg";
}

bool ExportTargetPath(const char* chosen, ExportFormat format, std::string& target) {
    target.clear();
    const std::size_t length = std::strlen(chosen);
    if (length >= kPathBytes) return false;
    const std::size_t nameAt = NameOffset(chosen);
    // The search starts at the name, so its result is relative to nameAt. For "C:\a.b\photo.x"
    // nameAt is 7 and dot 5, giving a stem of 12 bytes.
    const long dot = sjis::FindLast(chosen + nameAt, length - nameAt, IsDot);
    const std::size_t stem = dot < 0 ? length : nameAt + static_cast<std::size_t>(dot);
    const char* extension = ExportExtension(format);
    // Equality fails too, leaving room for the terminator.
    if (stem + std::strlen(extension) >= kPathBytes) return false;
    target.assign(chosen, stem).append(extension);
    return true;
}

std::string ExportFolder(const char* chosen) {
    if (std::strlen(chosen) >= kPathBytes) return "";
    return std::string(chosen, NameOffset(chosen));
}

std::string ProposedExportName(const char* comment, const char* albumPath) {
    std::string name;
    // A lead byte right before the terminator counts as one byte, so the loop cannot step past the
    // end.
    for (const char* p = comment ? comment : ""; *p != '\0';) {
        // A lead byte before a byte that cannot trail it stands alone, and the
        // next byte (a ':' or a line feed, say) is a character of its own.
        const std::size_t length =
            sjis::CharLength(p) == 2 && sjis::IsTrailByte(static_cast<unsigned char>(p[1])) ? 2 : 1;
        if (CannotStandInName(p, length))
            name.push_back('_');
        else
            name.append(p, length);
        p += length;
    }
    if (!name.empty() || !albumPath) return name;
    char file[kPathBytes];
    PathPart(PathPartKind::Name, albumPath, file, sizeof file);
    const long dot = sjis::FindLast(file, std::strlen(file), IsDot);
    return dot < 0 ? std::string(file) : std::string(file, static_cast<std::size_t>(dot));
}
