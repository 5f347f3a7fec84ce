#include "plugins/core/ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "base/LittleEndian.h"

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kDirectoryEntrySignature = 0x02014b50;
constexpr uint32_t kEndRecordSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kMaxCommentLength = 0xFFFF;
constexpr uint32_t kZip64Marker32 = 0xFFFFFFFF;
constexpr uint16_t kZip64Marker16 = 0xFFFF;

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagStrongEncryption = 0x0040;
constexpr uint16_t kFlagUtf8Name = 0x0800;
constexpr uint16_t kExtendedTimestampTag = 0x5455;
constexpr uint8_t kExtendedTimestampHasModification = 0x01;
// Info-ZIP's Unicode Path: version 1, the CRC-32 of the stored name it stands
// for, then the name in UTF-8.
constexpr uint16_t kUnicodePathTag = 0x7075;
constexpr uint8_t kUnicodePathVersion = 1;
constexpr size_t kUnicodePathHeadSize = 5;

// Deflate gives at most 258 bytes for the two bits of its shortest code pair.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kDeflateSlack = 1024;
// Bytes between two progress reports.
constexpr uint32_t kChunk = 256 * 1024;

// True when [offset, offset + size) lies inside [0, length).
bool Fits(size_t offset, size_t size, size_t length) { return offset <= length && size <= length - offset; }

bool Report(const ZipProgress& progress, uint32_t done, uint32_t total) { return !progress || progress(done, total); }

// The method as the entry record's 8-byte text (at most 7 characters and the NUL).
void SetMethodText(uint16_t method, char (&text)[8]) {
    static const struct {
        uint16_t method;
        const char* text;
    } kNames[] = {{0, "Stored"}, {1, "Shrunk"}, {6, "Implode"}, {8, "Deflate"}, {9, "Defl64"},
                  {12, "BZip2"}, {14, "LZMA"},  {93, "Zstd"},   {95, "XZ"},      {98, "PPMd"}};
    for (const auto& name : kNames) {
        if (name.method == method) {
            std::strcpy(text, name.text);
            return;
        }
    }
    text[0] = 'M';
    unsigned value = method, digits = 1;
    for (unsigned rest = value / 10; rest; rest /= 10) ++digits;
    for (unsigned i = digits; i > 0; --i, value /= 10) text[i] = static_cast<char>('0' + value % 10);
    text[digits + 1] = '\0';
}

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

uint32_t ClampToTimestamp(int64_t seconds) {
    return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, UINT32_MAX));
}

// The MS-DOS date and time of an entry taken as UTC: the archive does not
// say which zone wrote it. An impossible date or time gives 0.
uint32_t DosTimestamp(uint16_t date, uint16_t time) {
    const unsigned day = date & 0x1F, month = (date >> 5) & 0x0F, year = 1980 + (date >> 9);
    const unsigned seconds = (time & 0x1F) * 2, minutes = (time >> 5) & 0x3F, hours = time >> 11;
    if (day < 1 || month < 1 || month > 12 || hours > 23 || minutes > 59 || seconds > 59) return 0;
    return ClampToTimestamp(DaysFromCivil(year, month, day) * 86400 + hours * 3600 + minutes * 60 + seconds);
}

uint32_t Crc32(const uint8_t* data, size_t length) {
    return static_cast<uint32_t>(crc32_z(0, data, length));
}

// The first extra field of the given tag, when the fields up to it are whole.
bool FindExtraField(const uint8_t* extra, size_t length, uint16_t tag, const uint8_t*& field, size_t& size) {
    for (size_t at = 0; Fits(at, 4, length);) {
        const uint16_t fieldTag = GetLittle16(extra + at);
        const size_t fieldSize = GetLittle16(extra + at + 2);
        at += 4;
        if (!Fits(at, fieldSize, length)) return false;
        if (fieldTag == tag) {
            field = extra + at;
            size = fieldSize;
            return true;
        }
        at += fieldSize;
    }
    return false;
}

// The modification time of an "extended timestamp" extra field (Info-ZIP
// writes it: true UTC seconds), when the extra fields hold one.
bool FindExtendedTimestamp(const uint8_t* extra, size_t length, uint32_t& timestamp) {
    const uint8_t* field = nullptr;
    size_t size = 0;
    if (!FindExtraField(extra, length, kExtendedTimestampTag, field, size) || size < 5 ||
        !(field[0] & kExtendedTimestampHasModification))
        return false;
    timestamp = ClampToTimestamp(static_cast<int32_t>(GetLittle32(field + 1)));
    return true;
}

// Where the member's name is in UTF-8: the stored name under flag bit 11,
// else a Unicode Path field made for exactly the stored name (a tool that
// renamed the member without knowing the field leaves a CRC that no longer
// matches). False when the archive gives no UTF-8 name.
bool FindUtf8Name(uint16_t flags, const uint8_t* name, size_t nameLength, const uint8_t* extra, size_t extraLength,
                  const uint8_t*& utf8, size_t& utf8Length) {
    if (flags & kFlagUtf8Name) {
        utf8 = name;
        utf8Length = nameLength;
        return true;
    }
    const uint8_t* field = nullptr;
    size_t size = 0;
    if (!FindExtraField(extra, extraLength, kUnicodePathTag, field, size) || size <= kUnicodePathHeadSize ||
        field[0] != kUnicodePathVersion || GetLittle32(field + 1) != Crc32(name, nameLength))
        return false;
    utf8 = field + kUnicodePathHeadSize;
    utf8Length = size - kUnicodePathHeadSize;
    return true;
}

// Splits a stored name ("folder/sub/name", "folder/" for a folder) into the
// record's path with '\' separators and its file name. '/' is never a trail
// byte of a double-byte character, so the bytes can be scanned one by one.
// False when a part does not fit the record or the name holds a NUL.
bool SetPathAndName(const std::string& name, SusieFileInfo& info) {
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    const size_t lastSlash = name.rfind('/');
    const size_t pathLength = lastSlash == std::string::npos ? 0 : lastSlash + 1;
    const size_t nameLength = name.size() - pathLength;
    if (pathLength >= sizeof info.path || nameLength >= sizeof info.fileName) return false;
    for (size_t i = 0; i < pathLength; ++i) info.path[i] = name[i] == '/' ? '\\' : name[i];
    info.path[pathLength] = '\0';
    name.copy(info.fileName, nameLength, pathLength);
    info.fileName[nameLength] = '\0';
    return true;
}

int CopyStored(const uint8_t* in, uint8_t* out, uint32_t length, const ZipProgress& progress) {
    for (uint32_t done = 0; done < length;) {
        const uint32_t step = std::min(kChunk, length - done);
        std::memcpy(out + done, in + done, step);
        done += step;
        if (done < length && !Report(progress, done, length)) return kSpiAborted;
    }
    return kSpiSuccess;
}

struct InflateStream {
    z_stream stream{};
    bool open = false;
    ~InflateStream() {
        if (open) inflateEnd(&stream);
    }
};

// Raw deflate data that must give exactly outLength bytes.
int Inflate(const uint8_t* in, uint32_t inLength, uint8_t* out, uint32_t outLength, const ZipProgress& progress) {
    InflateStream z;
    const int opened = inflateInit2(&z.stream, -MAX_WBITS);
    if (opened != Z_OK) return opened == Z_MEM_ERROR ? kSpiNoMemory : kSpiInternalError;
    z.open = true;
    z.stream.next_in = const_cast<Bytef*>(in);
    z.stream.avail_in = inLength;
    // Once the declared size is reached, one spare byte shows whether more would come.
    uint8_t spare = 0;
    uint32_t done = 0;
    for (;;) {
        const bool full = done == outLength;
        z.stream.next_out = full ? &spare : out + done;
        z.stream.avail_out = full ? 1 : std::min(kChunk, outLength - done);
        const uInt room = z.stream.avail_out;
        const int result = inflate(&z.stream, Z_NO_FLUSH);
        const uint32_t produced = room - z.stream.avail_out;
        if (full && produced) return kSpiBrokenData;
        done += produced;
        if (result == Z_STREAM_END) break;
        if (result == Z_MEM_ERROR) return kSpiNoMemory;
        if (result != Z_OK) return kSpiBrokenData;  // damaged data, or it ended early
        if (done < outLength && !Report(progress, done, outLength)) return kSpiAborted;
    }
    return done == outLength ? kSpiSuccess : kSpiBrokenData;
}

// The end record is the last one whose comment reaches exactly to the end
// of the data: a comment may hold the signature's bytes too.
bool FindEndRecord(const uint8_t* data, size_t length, size_t& end) {
    const size_t last = length - kEndRecordSize;
    const size_t lowest = last > kMaxCommentLength ? last - kMaxCommentLength : 0;
    for (size_t at = last + 1; at-- > lowest;) {
        if (GetLittle32(data + at) == kEndRecordSignature && at + kEndRecordSize + GetLittle16(data + at + 20) == length) {
            end = at;
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsZip(const uint8_t* head, size_t length) {
    if (length < 4) return false;
    const uint32_t signature = GetLittle32(head);
    return signature == kLocalHeaderSignature || signature == kEndRecordSignature;
}

int ZipArchive::Open(const uint8_t* data, size_t length) {
    data_ = data;
    length_ = length;
    members_.clear();
    if (!data || length < kEndRecordSize) return kSpiBrokenData;

    size_t end = 0;
    if (!FindEndRecord(data, length, end)) return kSpiBrokenData;
    const uint8_t* record = data + end;
    const uint16_t disk = GetLittle16(record + 4), directoryDisk = GetLittle16(record + 6);
    const uint16_t entriesHere = GetLittle16(record + 8), entries = GetLittle16(record + 10);
    const uint32_t directorySize = GetLittle32(record + 12), directoryOffset = GetLittle32(record + 16);
    const bool zip64Locator =
        end >= kZip64LocatorSize && GetLittle32(data + end - kZip64LocatorSize) == kZip64LocatorSignature;
    if (zip64Locator && (entries == kZip64Marker16 || directorySize == kZip64Marker32 ||
                         directoryOffset == kZip64Marker32))
        return kSpiUnknownFormat;
    if (disk != 0 || directoryDisk != 0 || entriesHere != entries) return kSpiUnknownFormat;

    // The directory lies right before the end record; where the archive says
    // it starts tells how many bytes precede the archive.
    if (directorySize > end) return kSpiBrokenData;
    const size_t directoryStart = end - directorySize;
    if (directoryOffset > directoryStart || entries > directorySize / kDirectoryEntrySize) return kSpiBrokenData;
    int read = kSpiNoMemory;
    try {
        members_.reserve(entries);
        read = ReadMembers(directoryStart, end, entries, directoryStart - directoryOffset);
    } catch (const std::bad_alloc&) {
        read = kSpiNoMemory;
    }
    if (read != kSpiSuccess) members_.clear();
    return read;
}

std::string ZipArchive::SystemName(const uint8_t* entry, uint16_t flags, size_t nameLength, size_t extraLength) const {
    const uint8_t* name = entry + kDirectoryEntrySize;
    const uint8_t* utf8 = nullptr;
    size_t utf8Length = 0;
    std::string converted;
    if (toSystemCodePage_ && FindUtf8Name(flags, name, nameLength, name + nameLength, extraLength, utf8, utf8Length) &&
        toSystemCodePage_(utf8, utf8Length, converted))
        return converted;
    return std::string(reinterpret_cast<const char*>(name), nameLength);
}

int ZipArchive::ReadMembers(size_t at, size_t directoryEnd, uint32_t count, size_t bias) {
    for (uint32_t i = 0; i < count; ++i) {
        if (!Fits(at, kDirectoryEntrySize, directoryEnd)) return kSpiBrokenData;
        const uint8_t* entry = data_ + at;
        if (GetLittle32(entry) != kDirectoryEntrySignature) return kSpiBrokenData;
        const size_t nameLength = GetLittle16(entry + 28), extraLength = GetLittle16(entry + 30);
        const size_t commentLength = GetLittle16(entry + 32);
        const size_t variable = nameLength + extraLength + commentLength;
        if (!Fits(at + kDirectoryEntrySize, variable, directoryEnd)) return kSpiBrokenData;
        const uint8_t* extra = entry + kDirectoryEntrySize + nameLength;
        at += kDirectoryEntrySize + variable;

        Member member{};
        member.flags = GetLittle16(entry + 8);
        if (!SetPathAndName(SystemName(entry, member.flags, nameLength, extraLength), member.info)) continue;
        member.method = GetLittle16(entry + 10);
        SetMethodText(member.method, member.info.method);
        if (!FindExtendedTimestamp(extra, extraLength, member.info.timestamp))
            member.info.timestamp = DosTimestamp(GetLittle16(entry + 14), GetLittle16(entry + 12));
        member.info.crc = GetLittle32(entry + 16);
        member.info.compressedSize = GetLittle32(entry + 20);
        member.info.fileSize = GetLittle32(entry + 24);
        const uint32_t localOffset = GetLittle32(entry + 42);
        member.zip64 = member.info.compressedSize == kZip64Marker32 || member.info.fileSize == kZip64Marker32 ||
                       localOffset == kZip64Marker32 || GetLittle16(entry + 34) == kZip64Marker16;
        if (localOffset == kZip64Marker32) {
            member.info.position = localOffset;
        } else {
            const uint64_t position = static_cast<uint64_t>(localOffset) + bias;
            if (position > UINT32_MAX) return kSpiBrokenData;
            member.info.position = static_cast<uint32_t>(position);
        }
        members_.push_back(member);
    }
    // A count smaller than the directory's entries is damage too.
    return at == directoryEnd ? kSpiSuccess : kSpiBrokenData;
}

const ZipArchive::Member* ZipArchive::FindAt(uint32_t position) const {
    for (const Member& member : members_)
        if (member.info.position == position && member.info.fileName[0] != '\0') return &member;
    return nullptr;
}

int ZipArchive::FindData(const Member& member, size_t& dataStart) const {
    const size_t at = member.info.position;
    if (!Fits(at, kLocalHeaderSize, length_)) return kSpiBrokenData;
    const uint8_t* header = data_ + at;
    if (GetLittle32(header) != kLocalHeaderSignature || GetLittle16(header + 8) != member.method) return kSpiBrokenData;
    const size_t variable = static_cast<size_t>(GetLittle16(header + 26)) + GetLittle16(header + 28);
    if (!Fits(at + kLocalHeaderSize, variable, length_)) return kSpiBrokenData;
    dataStart = at + kLocalHeaderSize + variable;
    return Fits(dataStart, member.info.compressedSize, length_) ? kSpiSuccess : kSpiBrokenData;
}

int ZipArchive::Extract(const Member& member, const ZipOutput& output, const ZipProgress& progress) const {
    const SusieFileInfo& info = member.info;
    if (member.zip64 || (member.flags & (kFlagEncrypted | kFlagStrongEncryption))) return kSpiUnknownFormat;
    if (member.method != kMethodStored && member.method != kMethodDeflated) return kSpiUnknownFormat;
    if (member.method == kMethodStored && info.compressedSize != info.fileSize) return kSpiBrokenData;
    if (member.method == kMethodDeflated &&
        info.fileSize > static_cast<uint64_t>(info.compressedSize) * kMaxDeflateRatio + kDeflateSlack)
        return kSpiBrokenData;
    size_t dataStart = 0;
    const int found = FindData(member, dataStart);
    if (found != kSpiSuccess) return found;

    if (!Report(progress, 0, info.fileSize)) return kSpiAborted;
    uint8_t* out = output(info.fileSize);
    if (!out && info.fileSize > 0) return kSpiNoMemory;
    const uint8_t* in = data_ + dataStart;
    const int extracted = member.method == kMethodStored
                              ? CopyStored(in, out, info.fileSize, progress)
                              : Inflate(in, info.compressedSize, out, info.fileSize, progress);
    if (extracted != kSpiSuccess) return extracted;
    if (Crc32(out, info.fileSize) != info.crc) return kSpiBrokenData;
    return Report(progress, info.fileSize, info.fileSize) ? kSpiSuccess : kSpiAborted;
}
