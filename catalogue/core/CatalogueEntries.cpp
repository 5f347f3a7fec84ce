/*
 * Turns a path into the folder to list, reads that folder into one array closed by zero records,
 * and sorts it for display. CatalogueFolder leaves a separator at the end, the form
 * ListCatalogueFolder asks for. CompressionRate stands apart and works on plain numbers.
 */
#include "catalogue/core/CatalogueEntries.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/ShiftJis.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// "C:\a\b\.." has separators at 4 and 6, so it is cut to 5 bytes, "C:\a\". "C:\.." has no second
// separator and keeps its "..".
bool CatalogueFolder(const char* path, char* out, size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    size_t length = std::strlen(path);
    if (length >= 2 && path[length - 1] == '.' && path[length - 2] == '.') {
        // The last separator is the one before "..": cut after the one before it.
        const long last = sjis::FindLast(path, length - 2, IsSeparator);
        const long secondLast = last > 0 ? sjis::FindLast(path, static_cast<size_t>(last), IsSeparator) : -1;
        if (secondLast >= 0) length = static_cast<size_t>(secondLast) + 1;
    }
    // A separator's byte may also be the second byte of a double-byte character.
    const bool endsInSeparator =
        length > 0 && sjis::FindLast(path, length, IsSeparator) == static_cast<long>(length - 1);
    // The sum is the text, a separator if one must be added, and the closing zero.
    if (length + (endsInSeparator ? 0 : 1) + 1 > outSize) return false;
    std::memcpy(out, path, length);
    if (!endsInSeparator) out[length++] = '\\';
    out[length] = '\0';
    return true;
}

bool ListCatalogueFolder(FolderSearch& search, const char* folder, CatalogueListing& listing) {
    listing = CatalogueListing{};
    const int counted = CountEntries(search, folder, "*.*", false, 0);
    const size_t room = static_cast<size_t>(counted) + CatalogueListing::kTrailingZeroRecords;
    // The empty parentheses zero every record, so those past the listed ones end the array.
    listing.entries.reset(new (std::nothrow) FileEntry[room]());
    if (!listing.entries) return false;
    // The folder may change between counting and listing: never more than counted.
    const int listed = ListEntries(search, listing.entries.get(), counted, folder, "*.*", false, 0);
    listing.count = static_cast<size_t>(std::max(listed, 0));
    SortCatalogueEntries(listing.entries.get(), listing.count);
    return true;
}

void SortCatalogueEntries(FileEntry* entries, size_t count) {
    std::stable_sort(entries, entries + count, [](const FileEntry& a, const FileEntry& b) {
        if (a.kind != b.kind) return a.kind > b.kind;
        return std::strcmp(a.name, b.name) < 0;
    });
}

int CompressionRate(uint32_t compressedSize, uint32_t originalSize) {
    // The product needs 64 bits: sizes above 42,949,672 times 100 no longer fit in 32.
    const uint64_t original = originalSize == 0 ? 1 : originalSize;
    const uint64_t rate = uint64_t{compressedSize} * 100 / original;
    return static_cast<int>(std::min<uint64_t>(rate, 100));
}
