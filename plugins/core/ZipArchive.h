// Reading a ZIP archive that lies in memory: its central directory as Susie
// archive entry records, and extraction of stored and deflated members with
// their CRC-32 checked. Every offset and size is checked against the byte
// range, so a cut or damaged archive gives a result code, never a read
// outside it.
//
// A name the archive marks as UTF-8 (general purpose flag bit 11, or an
// Info-ZIP Unicode Path extra field that belongs to the stored name) is
// turned into the system code page by a converter the caller gives; every
// other name stays the bytes the archive holds (the system code page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "susie/SusieRecords.h"

// True when the first bytes start a ZIP archive (a member's local header, or
// the end record of an empty archive).
bool IsZip(const uint8_t* head, size_t length);

// Told the bytes extracted so far and the member's size, last with both
// equal; returning false stops the extraction.
using ZipProgress = std::function<bool(uint32_t done, uint32_t total)>;
// Gives room for the member's size bytes, or null when there is no memory.
// Asked only once the member passed every check that needs no decompression,
// so a damaged size cannot make us allocate for nothing.
using ZipOutput = std::function<uint8_t*(uint32_t size)>;

// Turns a name of length UTF-8 bytes into name in the system code page;
// false when the bytes are not UTF-8.
using ZipNameConverter = std::function<bool(const uint8_t* utf8, size_t length, std::string& name)>;

class ZipArchive {
public:
    // Without a converter, UTF-8 names stay their bytes too.
    explicit ZipArchive(ZipNameConverter toSystemCodePage = nullptr) : toSystemCodePage_(std::move(toSystemCodePage)) {}

    struct Member {
        SusieFileInfo info;   // position: the local header's offset from the range start
        uint16_t method = 0;
        uint16_t flags = 0;
        bool zip64 = false;   // a size or the offset is kept in a ZIP64 extra field
    };

    // Reads the central directory of the archive in data[0, length), which
    // must stay valid while the archive is used. Data before the archive (a
    // self-extractor's program) is allowed and counted into the positions.
    // kSpiSuccess, kSpiUnknownFormat for a multi-volume or ZIP64 directory,
    // kSpiBrokenData for a missing or damaged one, kSpiNoMemory. A member
    // whose path or name, in the system code page, does not fit the entry
    // record, or holds a NUL byte, is left out: the interface could not name
    // it. A UTF-8 name the converter refuses keeps its stored bytes.
    int Open(const uint8_t* data, size_t length);

    // The members in directory order; a folder has an empty file name.
    const std::vector<Member>& Members() const { return members_; }

    // The file member (not a folder) whose local header is at position, or none.
    const Member* FindAt(uint32_t position) const;

    // Extracts the member into the room output gives. kSpiSuccess;
    // kSpiUnknownFormat for an encrypted, ZIP64 or neither stored nor
    // deflated member; kSpiBrokenData when headers, sizes, the compressed
    // data or the CRC do not agree; kSpiNoMemory; kSpiAborted when progress
    // said stop. What output gave holds no promise after a failure.
    int Extract(const Member& member, const ZipOutput& output, const ZipProgress& progress) const;

private:
    int ReadMembers(size_t directoryStart, size_t directoryEnd, uint32_t count, size_t bias);
    // The name of the directory entry at entry in the system code page.
    std::string SystemName(const uint8_t* entry, uint16_t flags, size_t nameLength, size_t extraLength) const;
    // Where the member's compressed bytes start, behind its local header.
    int FindData(const Member& member, size_t& dataStart) const;

    ZipNameConverter toSystemCodePage_;
    const uint8_t* data_ = nullptr;
    size_t length_ = 0;
    std::vector<Member> members_;
};
