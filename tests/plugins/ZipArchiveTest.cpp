// The ZIP reader on archives made by Debian's zip tool from real files, and
// on cut and damaged copies of them; its names on archives that other
// archivers made with names in UTF-8. Every archive is read into a buffer of
// its exact size, so the sanitizer sees any read past its end.
#include "plugins/core/ZipArchive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The macro must expand to a string literal, since the path is formed by joining two adjacent
// literals.
const std::string kPictures = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/";
// "表.txt" in code page 932: its trail byte is '\'.
const std::string kJapaneseName = "\x95\x5C.txt";
// 2001-02-03 04:05:06 and :07 UTC; the MS-DOS time keeps even seconds only.
constexpr uint32_t kEvenTime = 981173106;
// One second later than kEvenTime. MS-DOS time counts in steps of two seconds, so a reader can
// return this value only if it took it from the extended timestamp.
constexpr uint32_t kOddTime = 981173107;

// A file that is missing or cannot be opened gives an empty vector and no error, so callers check
// the size of what they get.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary and closes at the end of the statement, so the bytes are written out
// before a later command reads the file.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// An empty vector may pass a null pointer here; zlib then returns 0, which is also the CRC-32 of
// no bytes and so what folders and empty files must show.
uint32_t Crc(const Bytes& bytes) { return static_cast<uint32_t>(crc32(0, bytes.data(), bytes.size())); }

// Little-endian, as ZIP stores its numbers: the bytes 34 12 give 0x1234. There is no bounds check,
// so at + 1 must lie inside the buffer.
uint16_t Get16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
// The upper half is widened to unsigned before the shift. Get16's result would otherwise be
// promoted to int, and shifting a value of 0x8000 or more by 16 would overflow it.
uint32_t Get32(const Bytes& b, size_t at) { return Get16(b, at) | static_cast<uint32_t>(Get16(b, at + 2)) << 16; }
void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, static_cast<uint16_t>(v));
    Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// Where the structures of an archive without comment lie.
size_t EndRecord(const Bytes& zip) { return zip.size() - 22; }
// Offset 16 of the end record holds where the directory starts, counted from the start of the
// archive. This fits only an archive with nothing in front of it and no comment behind it.
size_t FirstDirectoryEntry(const Bytes& zip) { return Get32(zip, EndRecord(zip) + 16); }
// The first local header is at offset 0: 30 fixed bytes, then the name and the extra fields, whose
// lengths are at 26 and 28. The member's data follows them.
size_t FirstMemberData(const Bytes& zip) { return 30 + Get16(zip, 26) + Get16(zip, 28); }
// The end record holds the count twice, for this volume and for the whole archive. Both are set
// alike, so a test sees the effect of a wrong count and not of two counts that disagree.
void SetEntryCount(Bytes& zip, uint16_t count) {
    Put16(zip, EndRecord(zip) + 8, count);
    Put16(zip, EndRecord(zip) + 10, count);
}

// A path that is not empty already ends with '\', so joining the two needs no separator.
std::string PathAndName(const SusieFileInfo& info) { return std::string(info.path) + info.fileName; }

struct Extraction {
    int code;
    Bytes bytes;
    // Whether Extract called for a buffer at all, which tells damage found in the headers from
    // damage found while unpacking.
    bool roomAsked;
};

Extraction Extract(const ZipArchive& archive, const ZipArchive::Member& member,
                   const ZipProgress& progress = nullptr) {
    // The code is overwritten by the call; the two other values stay as they are when Extract
    // gives up before it asks for room.
    Extraction result{kSpiInternalError, {}, false};
    result.code = archive.Extract(
        member,
        [&](uint32_t size) {
            result.roomAsked = true;
            // The buffer gets exactly the size asked for, so a write beyond it leaves the
            // allocation. For size 0 the pointer handed back may be null.
            result.bytes.resize(size);
            return result.bytes.data();
        },
        progress);
    return result;
}

// The files the archives are made of, and the archives, made once for all tests.
struct Fixtures {
    std::string problem;  // why the archives could not be made; empty when they were
    fs::path folder;
    std::map<std::string, Bytes> files;  // by archive path and name with '\'
    Bytes mixed;     // a stored picture, a deflated picture, folders, an empty file, a Japanese name
    Bytes small;     // the folder part of mixed alone
    Bytes one;       // one deflated text file
    Bytes largeStored;
    Bytes largeDeflated;
    Bytes utTime;    // Info-ZIP's extended timestamp
    Bytes dosTime;   // MS-DOS time only (zip -X), written in UTC
    Bytes longNames; // a 199-byte and a 200-byte file name

    Fixtures() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("pinwall-zip-test-" + std::to_string(getpid()));
        // A folder left by an earlier process with the same id has to go first: zip adds to an
        // archive that already exists instead of starting a new one.
        fs::remove_all(folder);
        const fs::path members = folder / "members";
        fs::create_directories(members / "sub" / "deeper");
        for (const char* picture : {"testorig.jpg", "testorig.ppm"}) {
            // With an error code the copy does not throw, so a missing picture ends up in problem
            // and each test can report it.
            std::error_code error;
            fs::copy_file(kPictures + picture, members / picture, error);
            if (error) problem = "cannot copy " + kPictures + picture + ": " + error.message();
        }
        std::string notes;
        // 200 lines of 39 bytes make 7800 bytes of pure repetition, which Deflate shrinks to a
        // small part. That keeps small.zip and one.zip short enough to be tried byte by byte.
        for (int i = 0; i < 200; ++i) notes += "A line of notes, said again and again.\n";
        WriteBytes(members / "sub" / "notes.txt", TextBytes(notes));
        // On Linux '\' is an ordinary byte in a file name, so this makes one file and no folder.
        // Its 13 bytes gain nothing from Deflate, and zip stores them.
        WriteBytes(members / "sub" / kJapaneseName, TextBytes("Japanese name"));
        WriteBytes(members / "sub" / "deeper" / "empty.bin", {});
        // Over 3 MiB, so that extraction takes several steps and reports progress in between; the
        // 17 extra bytes keep the size from being a multiple of a round block size.
        Bytes big(3 * 1024 * 1024 + 17);
        // The first term repeats every 256 bytes and the second changes every 2048, so the data
        // compresses well, yet neighbouring blocks differ and a block put in the wrong place shows
        // up in the comparison.
        for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>((i * 7) ^ (i >> 11));
        WriteBytes(members / "large.bin", big);
        WriteBytes(members / "stamp.txt", TextBytes("stamp"));
        // These two lie on either side of the limit: 199 bytes still fit the record's name field,
        // 200 do not.
        WriteBytes(members / std::string(199, 'a'), TextBytes("199"));
        WriteBytes(members / std::string(200, 'b'), TextBytes("200"));

        for (const char* name : {"testorig.jpg", "testorig.ppm", "large.bin"}) files[name] = ReadBytes(members / name);
        files["sub\\notes.txt"] = ReadBytes(members / "sub" / "notes.txt");
        files["sub\\" + kJapaneseName] = ReadBytes(members / "sub" / kJapaneseName);
        files["sub\\deeper\\empty.bin"] = {};

        // The first command stores the JPEG, the second adds to the same archive with the default
        // method, so it holds both methods. With -r the folders get entries of their own.
        Run("zip -q -0 ../mixed.zip testorig.jpg && zip -q -r ../mixed.zip testorig.ppm sub");
        Run("zip -q -r ../small.zip sub");
        // Only the file is named, without -r, so the folder gets no entry and the archive has a
        // single member. The tests that patch fixed offsets rely on that.
        Run("zip -q ../one.zip sub/notes.txt");
        Run("zip -q -0 ../large-stored.zip large.bin && zip -q ../large-deflated.zip large.bin");
        // stamp.txt is used twice with different times, so this archive must be finished before
        // the next command sets the file's time again.
        Run("touch -d @" + std::to_string(kOddTime) + " stamp.txt && zip -q ../ut.zip stamp.txt");
        // MS-DOS time is local time without a zone. zip therefore has to run in UTC, or the
        // expected value would depend on the machine's time zone.
        Run("touch -d @" + std::to_string(kEvenTime) + " stamp.txt && TZ=UTC zip -q -X ../dos.zip stamp.txt");
        Run("zip -q ../long.zip " + std::string(199, 'a') + " " + std::string(200, 'b'));
        mixed = ReadArchive("mixed.zip");
        small = ReadArchive("small.zip");
        one = ReadArchive("one.zip");
        largeStored = ReadArchive("large-stored.zip");
        largeDeflated = ReadArchive("large-deflated.zip");
        utTime = ReadArchive("ut.zip");
        dosTime = ReadArchive("dos.zip");
        longNames = ReadArchive("long.zip");
    }
    // The one object is a function's static variable, so this runs at the normal end of the
    // process, after the last test.
    ~Fixtures() { fs::remove_all(folder); }

    // Commands run inside the members folder, so the archives hold relative names and "../" puts
    // the archives themselves beside that folder, out of reach of -r. The fixed locale keeps the
    // result independent of the caller's settings.
    void Run(const std::string& command) {
        const std::string line = "cd '" + (folder / "members").string() + "' && export LC_ALL=C && " + command;
        // Once a problem is noted, later commands are skipped, so the message names the first
        // failure and not one that follows from it.
        if (problem.empty() && std::system(line.c_str()) != 0) problem = "Debian's zip failed: " + command;
    }
    // The tests read an archive's end record at once: an empty one must not get that far.
    Bytes ReadArchive(const std::string& name) {
        // 22 bytes is the size of an end record without comment and so of the shortest possible
        // archive. With less, EndRecord's subtraction would wrap around.
        Bytes bytes = ReadBytes(folder / name);
        if (problem.empty() && bytes.size() < 22) problem = "zip made no archive " + name;
        return bytes;
    }
};

const Fixtures& TheFixtures() {
    // Built at the first call and kept until the process ends, so the zip commands run once
    // however many tests there are. It is const because the tests share it: a test that patches an
    // archive copies it first.
    static const Fixtures fixtures;
    return fixtures;
}

class ZipArchiveTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test works on archives
    // that were not made.
    void SetUp() override { ASSERT_EQ(TheFixtures().problem, "") << "the archives could not be made"; }
    const Fixtures& fx = TheFixtures();
};

// The pointer leads into the archive's own member list. Do not use it after the archive is opened
// again or destroyed.
const ZipArchive::Member* FindByName(const ZipArchive& archive, const std::string& pathAndName) {
    for (const auto& member : archive.Members())
        if (PathAndName(member.info) == pathAndName) return &member;
    return nullptr;
}

TEST_F(ZipArchiveTest, ListsEveryMemberWithPathNameMethodSizesAndCrc) {
    const Bytes zip = fx.mixed;
    ZipArchive archive;
    ASSERT_EQ(archive.Open(zip.data(), zip.size()), kSpiSuccess);

    const struct {
        const char* path;
        std::string name;
        const char* method;
    } expected[] = {
        {"", "testorig.jpg", "Stored"},    {"", "testorig.ppm", "Deflate"},
        {"sub\\", "", "Stored"},           {"sub\\", "notes.txt", "Deflate"},
        {"sub\\", kJapaneseName, "Stored"}, {"sub\\deeper\\", "", "Stored"},
        {"sub\\deeper\\", "empty.bin", "Stored"},
    };
    // The loop below looks up only the names in the table; this count catches a member listed
    // beyond them.
    EXPECT_EQ(archive.Members().size(), std::size(expected));
    for (const auto& want : expected) {
        SCOPED_TRACE(want.path + want.name);
        const ZipArchive::Member* member = FindByName(archive, want.path + want.name);
        ASSERT_NE(member, nullptr);
        const SusieFileInfo& info = member->info;
        EXPECT_STREQ(info.path, want.path);
        EXPECT_EQ(info.fileName, want.name);
        EXPECT_STREQ(info.method, want.method);
        // A folder has an empty name and no entry in files. It is expected to have no content,
        // hence size 0 and CRC 0.
        const Bytes content = want.name.empty() ? Bytes() : fx.files.at(want.path + want.name);
        // The braces hand the macro a value instead of a reference to the record's field, and they
        // would not compile if the field were wider than 32 bits.
        EXPECT_EQ(uint32_t{info.fileSize}, content.size());
        EXPECT_EQ(uint32_t{info.crc}, Crc(content));
        if (std::string(want.method) == "Stored") EXPECT_EQ(uint32_t{info.compressedSize}, uint32_t{info.fileSize});
        else EXPECT_LT(uint32_t{info.compressedSize}, uint32_t{info.fileSize});
        // Read as a little-endian number, "PK" followed by the bytes 3 and 4 gives 0x04034b50, the
        // signature that opens a local header.
        EXPECT_EQ(Get32(zip, info.position), 0x04034b50u) << "the position is the local header's";
    }
}

TEST_F(ZipArchiveTest, ExtractsEveryFileByteForByte) {
    for (const Bytes* zip : {&fx.mixed, &fx.largeStored, &fx.largeDeflated}) {
        ZipArchive archive;
        ASSERT_EQ(archive.Open(zip->data(), zip->size()), kSpiSuccess);
        for (const auto& member : archive.Members()) {
            // An empty name marks a folder, which has nothing to compare.
            if (member.info.fileName[0] == '\0') continue;
            SCOPED_TRACE(PathAndName(member.info));
            // The position is the key by which a member is found again, so the lookup must give
            // the very same list element and not just an equal one.
            EXPECT_EQ(archive.FindAt(member.info.position), &member);
            const Extraction extracted = Extract(archive, member);
            EXPECT_EQ(extracted.code, kSpiSuccess);
            EXPECT_EQ(extracted.bytes, fx.files.at(PathAndName(member.info)));
        }
    }
}

TEST_F(ZipArchiveTest, FindsNoFileAtAFolderOrBetweenMembers) {
    ZipArchive archive;
    ASSERT_EQ(archive.Open(fx.small.data(), fx.small.size()), kSpiSuccess);
    const ZipArchive::Member* folder = FindByName(archive, "sub\\");
    ASSERT_NE(folder, nullptr);
    // The folder is in the list, but FindAt gives files only. One byte further no member starts,
    // and the lookup must not settle for the nearest one.
    EXPECT_EQ(archive.FindAt(folder->info.position), nullptr);
    EXPECT_EQ(archive.FindAt(folder->info.position + 1), nullptr);
}

TEST_F(ZipArchiveTest, ReportsProgressFromZeroToTheSizeAndStopsWhenTold) {
    for (const Bytes* zip : {&fx.largeStored, &fx.largeDeflated}) {
        ZipArchive archive;
        ASSERT_EQ(archive.Open(zip->data(), zip->size()), kSpiSuccess);
        const ZipArchive::Member& member = archive.Members().at(0);
        SCOPED_TRACE(member.info.method);
        std::vector<std::pair<uint32_t, uint32_t>> calls;
        ASSERT_EQ(Extract(archive, member,
                          [&](uint32_t done, uint32_t total) {
                              calls.emplace_back(done, total);
                              return true;
                          })
                      .code,
                  kSpiSuccess);
        const uint32_t size = member.info.fileSize;
        // More than the two calls for the start and the end, so at least one falls in the middle
        // of the work.
        ASSERT_GT(calls.size(), 2u);
        EXPECT_EQ(calls.front(), std::make_pair(0u, size));
        EXPECT_EQ(calls.back(), std::make_pair(size, size));
        for (size_t i = 1; i < calls.size(); ++i) {
            // Strictly rising: no step may report the same number of bytes twice.
            EXPECT_LT(calls[i - 1].first, calls[i].first);
            EXPECT_EQ(calls[i].second, size);
        }

        // Stops at the first call, the second and the last. At the last all bytes are already
        // done, and the result must still be an abort.
        for (size_t stopAt : {size_t{0}, size_t{1}, calls.size() - 1}) {
            size_t call = 0;
            // The counter equals stopAt on exactly one call, and only that call returns false.
            EXPECT_EQ(Extract(archive, member, [&](uint32_t, uint32_t) { return call++ != stopAt; }).code,
                      kSpiAborted)
                << "stopped at call " << stopAt;
        }
    }
}

TEST_F(ZipArchiveTest, TakesTheExtendedTimestampElseTheDosTimeAsUtc) {
    for (const auto& [zip, time] : {std::pair{&fx.utTime, kOddTime}, std::pair{&fx.dosTime, kEvenTime}}) {
        ZipArchive archive;
        ASSERT_EQ(archive.Open(zip->data(), zip->size()), kSpiSuccess);
        ASSERT_EQ(archive.Members().size(), 1u);
        EXPECT_EQ(uint32_t{archive.Members()[0].info.timestamp}, time);
    }
}

TEST_F(ZipArchiveTest, GivesZeroForAnImpossibleDosDateAndClampsPast2106) {
    // The date packs the year since 1980 from bit 9, the month from bit 5 and the day below; the
    // time packs the hour from bit 11, the minute from bit 5 and half the seconds below. In the
    // second case 21 gives 2001, month 2, day 3, then 04:05 and 3 * 2 = 6 seconds. The last case,
    // 127 + 1980 = 2107, lies beyond what 32 bits of seconds can hold.
    const struct {
        uint16_t date, time;
        uint32_t expected;
    } cases[] = {
        {0x0021, 0x0000, 315532800},                     // 1980-01-01 00:00:00
        {(21 << 9) | (2 << 5) | 3, (4 << 11) | (5 << 5) | 3, kEvenTime},
        {(20 << 9) | (2 << 5) | 29, 0, 951782400},       // 2000-02-29, a leap day
        {0x0000, 0x0000, 0},                             // month 0
        {(21 << 9) | (13 << 5) | 1, 0, 0},               // month 13
        {(21 << 9) | (1 << 5) | 1, 24 << 11, 0},         // hour 24
        {(21 << 9) | (1 << 5) | 1, 60 << 5, 0},          // minute 60
        {(127u << 9) | (12 << 5) | 31, 0, UINT32_MAX},   // 2107-12-31
    };
    for (const auto& c : cases) {
        // This archive has no extended timestamp, so the reader has to fall back on the MS-DOS
        // fields patched here.
        Bytes zip = fx.dosTime;
        const size_t entry = FirstDirectoryEntry(zip);
        // Time is at offset 12 of the directory entry and date at 14. The copies in the local
        // header keep their old values, so a reader that took those would fail.
        Put16(zip, entry + 12, c.time);
        Put16(zip, entry + 14, c.date);
        ZipArchive archive;
        ASSERT_EQ(archive.Open(zip.data(), zip.size()), kSpiSuccess);
        EXPECT_EQ(uint32_t{archive.Members().at(0).info.timestamp}, c.expected) << std::hex << c.date << " " << c.time;
    }
}

TEST_F(ZipArchiveTest, KeepsNameBytesAndLeavesOutANameTooLongForTheRecord) {
    ZipArchive archive;
    ASSERT_EQ(archive.Open(fx.small.data(), fx.small.size()), kSpiSuccess);
    const ZipArchive::Member* japanese = FindByName(archive, "sub\\" + kJapaneseName);
    ASSERT_NE(japanese, nullptr);
    EXPECT_STREQ(japanese->info.path, "sub\\");
    EXPECT_EQ(japanese->info.fileName, kJapaneseName) << "the trail byte '\\' is no separator";

    // The same object is opened a second time and must drop the members of the first archive. The
    // pointer from above is not used after this.
    ASSERT_EQ(archive.Open(fx.longNames.data(), fx.longNames.size()), kSpiSuccess);
    // Two files were packed and one is listed: the name that is too long costs its own member and
    // not the whole archive.
    ASSERT_EQ(archive.Members().size(), 1u);
    EXPECT_EQ(archive.Members()[0].info.fileName, std::string(199, 'a'));
}

TEST_F(ZipArchiveTest, ReadsAnArchiveBehindOtherData) {
    // The offsets inside the archive still count from its own first byte. The reader has to work
    // out the 1000 bytes in front and add them, so the member's position becomes 1000.
    Bytes withProgram(1000, 'M');
    withProgram.insert(withProgram.end(), fx.one.begin(), fx.one.end());
    ZipArchive archive;
    ASSERT_EQ(archive.Open(withProgram.data(), withProgram.size()), kSpiSuccess);
    ASSERT_EQ(archive.Members().size(), 1u);
    EXPECT_EQ(uint32_t{archive.Members()[0].info.position}, 1000u);
    EXPECT_EQ(Extract(archive, archive.Members()[0]).bytes, fx.files.at("sub\\notes.txt"));

    // Opened without the bytes in front, the same object must give position 0: the shift belongs
    // to one Open and may not carry over to the next.
    ASSERT_EQ(archive.Open(withProgram.data() + 1000, fx.one.size()), kSpiSuccess);
    EXPECT_EQ(uint32_t{archive.Members().at(0).info.position}, 0u);
}

TEST_F(ZipArchiveTest, FindsTheEndRecordBehindTheLongestCommentOnly) {
    // The comment is full of end record signatures that do not reach the end.
    Bytes comment;
    while (comment.size() < 0xFFFF) comment.insert(comment.end(), {'P', 'K', 5, 6});
    // The loop adds four bytes at a time and stops at 65536; one byte is cut to reach 65535, the
    // longest comment a 16-bit length can state.
    comment.resize(0xFFFF);
    Bytes zip = fx.one;
    // The comment length is at offset 20 of the end record. It must be set before the comment is
    // appended, because EndRecord counts back from the end of the buffer.
    Put16(zip, EndRecord(zip) + 20, 0xFFFF);
    zip.insert(zip.end(), comment.begin(), comment.end());
    ZipArchive archive;
    ASSERT_EQ(archive.Open(zip.data(), zip.size()), kSpiSuccess);
    EXPECT_EQ(Extract(archive, archive.Members().at(0)).bytes, fx.files.at("sub\\notes.txt"));

    // With one byte more, the stated comment length no longer reaches the end of the data, so the
    // true end record must be turned down like the false signatures.
    zip.push_back('x');
    EXPECT_EQ(archive.Open(zip.data(), zip.size()), kSpiBrokenData);
}

TEST_F(ZipArchiveTest, ListsAnEmptyArchive) {
    // A lone end record with every count, size and offset at zero is a valid archive without
    // members.
    Bytes zip(22, 0);
    Put32(zip, 0, 0x06054b50);
    ZipArchive archive;
    EXPECT_EQ(archive.Open(zip.data(), zip.size()), kSpiSuccess);
    EXPECT_TRUE(archive.Members().empty());
    // Such an archive starts with the end record's signature, so IsZip has to accept that one
    // besides the local header's.
    EXPECT_TRUE(IsZip(zip.data(), zip.size()));
}

TEST_F(ZipArchiveTest, TellsAZipByItsFirstBytes) {
    EXPECT_TRUE(IsZip(fx.one.data(), 4));
    // In turn a directory entry's signature, a head one byte too short, the start of a program,
    // and no bytes at all, where the pointer may be null.
    for (const Bytes& head : {Bytes{'P', 'K', 1, 2}, Bytes{'P', 'K', 3}, Bytes{'M', 'Z', 0x90, 0}, Bytes{}})
        EXPECT_FALSE(IsZip(head.data(), head.size()));
}

TEST_F(ZipArchiveTest, RefusesEveryCutOfTheArchive) {
    for (size_t length = 0; length < fx.small.size(); ++length) {
        // The copy is a buffer of its own with exactly the cut length. Passing a shorter length
        // for the full buffer would hide a read past the cut.
        const Bytes cut(fx.small.begin(), fx.small.begin() + length);
        ZipArchive archive;
        EXPECT_EQ(archive.Open(cut.data(), cut.size()), kSpiBrokenData) << "cut at " << length;
        // A failed Open must leave the list empty, so a caller who ignores the code finds nothing
        // to extract.
        EXPECT_TRUE(archive.Members().empty());
    }
}

// A damaged byte either fails cleanly or, where it changes nothing that
// matters, still gives one of the archived files' bytes.
TEST_F(ZipArchiveTest, EverySingleByteChangeFailsCleanlyOrGivesTheOriginalBytes) {
    std::vector<Bytes> originals;
    // Results are compared with every file's content and not with the file of the same name,
    // because the changed byte may lie in the name itself.
    for (const auto& file : fx.files) originals.push_back(file.second);
    // The lowest and the highest bit of each byte: one changes a number by one, the other changes
    // it by a lot.
    for (uint8_t flip : {0x01, 0x80}) {
        for (size_t at = 0; at < fx.small.size(); ++at) {
            Bytes zip = fx.small;
            zip[at] ^= flip;
            ZipArchive archive;
            const int opened = archive.Open(zip.data(), zip.size());
            ASSERT_TRUE(opened == kSpiSuccess || opened == kSpiBrokenData || opened == kSpiUnknownFormat) << at;
            for (const auto& member : archive.Members()) {
                const Extraction extracted = Extract(archive, member);
                // Refusing a member is always an acceptable answer here; only a success has to
                // prove its bytes.
                if (extracted.code != kSpiSuccess) continue;
                EXPECT_NE(std::find(originals.begin(), originals.end(), extracted.bytes), originals.end())
                    << "byte " << at << " changed by " << int(flip) << " gave other bytes for "
                    << PathAndName(member.info);
            }
        }
    }
}

TEST_F(ZipArchiveTest, RefusesDamagedHeadersAndUnsupportedMembers) {
    using Patch = std::function<void(Bytes&)>;
    const auto entry = [](const Bytes& z) { return FirstDirectoryEntry(z); };
    const auto end = [](const Bytes& z) { return EndRecord(z); };
    // Patches use offsets from the directory entry (8 flags, 10 method, 16 CRC, 20 compressed
    // size, 24 size, 28 name length, 42 local header), from the end record (4 volume, 8 and 10
    // counts, 12 directory size, 16 directory offset) and from the local header at 0 (8 method, 28
    // extra length). Where Open is expected to fail, the 0 for extraction is a filler that is not
    // looked at.
    const struct {
        const char* what;
        Patch patch;
        int openCode;
        int extractCode;  // when the directory could be read
        // False demands that the headers alone settle the matter before a buffer is requested. A
        // stated size of 0x7FFFFFF0 for a few bytes of Deflate data must not lead to an allocation
        // of 2 GB.
        bool roomAsked;
    } cases[] = {
        {"nothing", [](Bytes&) {}, kSpiSuccess, kSpiSuccess, true},
        {"CRC", [&](Bytes& z) { z[entry(z) + 16] ^= 1; }, kSpiSuccess, kSpiBrokenData, true},
        {"a deflated data byte", [](Bytes& z) { z[FirstMemberData(z) + 5] ^= 0x55; }, kSpiSuccess, kSpiBrokenData,
         true},
        {"size one short", [&](Bytes& z) { Put32(z, entry(z) + 24, Get32(z, entry(z) + 24) - 1); }, kSpiSuccess,
         kSpiBrokenData, true},
        {"size one more", [&](Bytes& z) { Put32(z, entry(z) + 24, Get32(z, entry(z) + 24) + 1); }, kSpiSuccess,
         kSpiBrokenData, true},
        {"size deflate cannot give", [&](Bytes& z) { Put32(z, entry(z) + 24, 0x7FFFFFF0); }, kSpiSuccess,
         kSpiBrokenData, false},
        {"compressed size past the end", [&](Bytes& z) { Put32(z, entry(z) + 20, 0x7FFFFFF0); }, kSpiSuccess,
         kSpiBrokenData, false},
        {"compressed size short", [&](Bytes& z) { Put32(z, entry(z) + 20, Get32(z, entry(z) + 20) - 9); },
         kSpiSuccess, kSpiBrokenData, true},
        {"local header past the end", [&](Bytes& z) { Put32(z, entry(z) + 42, uint32_t(z.size()) - 10); },
         kSpiSuccess, kSpiBrokenData, false},
        {"local signature", [](Bytes& z) { z[0] ^= 0xFF; }, kSpiSuccess, kSpiBrokenData, false},
        {"local method", [](Bytes& z) { Put16(z, 8, 0); }, kSpiSuccess, kSpiBrokenData, false},
        {"local extra length", [](Bytes& z) { Put16(z, 28, 0xFFFF); }, kSpiSuccess, kSpiBrokenData, false},
        {"encrypted", [&](Bytes& z) { z[entry(z) + 8] |= 1; }, kSpiSuccess, kSpiUnknownFormat, false},
        {"method BZip2",
         [&](Bytes& z) {
             // The method is changed in both headers. With one of them left at 8 the two would
             // disagree, and the result would be broken data, as in the case "local method",
             // instead of an unknown format.
             Put16(z, entry(z) + 10, 12);
             Put16(z, 8, 12);
         },
         kSpiSuccess, kSpiUnknownFormat, false},
        {"ZIP64 size", [&](Bytes& z) { Put32(z, entry(z) + 24, 0xFFFFFFFF); }, kSpiSuccess, kSpiUnknownFormat,
         false},
        {"directory signature", [&](Bytes& z) { z[entry(z)] ^= 0xFF; }, kSpiBrokenData, 0, false},
        {"directory name length", [&](Bytes& z) { Put16(z, entry(z) + 28, 0xFFFF); }, kSpiBrokenData, 0, false},
        {"directory offset", [&](Bytes& z) { Put32(z, end(z) + 16, 0xFFFFFF00); }, kSpiBrokenData, 0, false},
        {"directory size", [&](Bytes& z) { Put32(z, end(z) + 12, 0xFFFF0000); }, kSpiBrokenData, 0, false},
        {"one entry more", [&](Bytes& z) { SetEntryCount(z, 2); }, kSpiBrokenData, 0, false},
        {"one entry less", [&](Bytes& z) { SetEntryCount(z, 0); }, kSpiBrokenData, 0, false},
        {"second volume", [&](Bytes& z) { Put16(z, end(z) + 4, 1); }, kSpiUnknownFormat, 0, false},
        {"ZIP64 end record",
         [&](Bytes& z) {
             // The ZIP64 locator is 20 bytes long and stands right before the end record, so its
             // signature goes there, over the tail of the directory entry. The count 0xFFFF is the
             // mark that sends a reader to the ZIP64 record.
             Put32(z, end(z) - 20, 0x07064b50);
             SetEntryCount(z, 0xFFFF);
         },
         kSpiUnknownFormat, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes zip = fx.one;
        // The patches assume a Deflate member at offset 0; "local method" for one writes 0 and
        // needs a different value to be there before.
        ASSERT_EQ(Get16(zip, 8), 8) << "one deflated member";
        c.patch(zip);
        ZipArchive archive;
        ASSERT_EQ(archive.Open(zip.data(), zip.size()), c.openCode);
        if (c.openCode != kSpiSuccess) continue;
        ASSERT_EQ(archive.Members().size(), 1u) << "refused members are still listed";
        const Extraction extracted = Extract(archive, archive.Members()[0]);
        EXPECT_EQ(extracted.code, c.extractCode);
        EXPECT_EQ(extracted.roomAsked, c.roomAsked);
    }
}

// Archives with names in UTF-8, made by today's archivers (see
// tests/fixtures/zip/make-fixtures.sh), and names.txt: their names as
// Python's zipfile reads them, with the Unicode Path fields whose CRC-32
// matches taken as the names they stand for.
const std::string kNameFixtures = PINWALL_FIXTURES "/zip/";

struct PythonName {
    std::string archive;
    // Also tells which names the converter must be given: those marked here and no others.
    bool utf8 = false;
    std::string name;  // in UTF-8, or the stored bytes
};

// Two digits make one byte: "955c" gives 0x95 0x5C. A single digit left at the end is ignored, and
// text that does not start with a hex digit makes stoi throw.
Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

std::vector<PythonName> PythonNames() {
    std::vector<PythonName> names;
    std::ifstream in(kNameFixtures + "names.txt");
    for (std::string line; std::getline(in, line);) {
        // Each line is archive, kind and name, parted by tabs. Without any tab the first search
        // gives npos, npos + 1 wraps to 0, and the second search finds nothing either, so the line
        // is skipped.
        const size_t first = line.find('\t'), second = line.find('\t', first + 1);
        if (second == std::string::npos) continue;
        // The middle column is compared as a whole: only "utf8" means that the name follows as
        // text; any other word means hex digits.
        PythonName name{line.substr(0, first), line.compare(first + 1, second - first - 1, "utf8") == 0, {}};
        const std::string text = line.substr(second + 1);
        if (name.utf8) {
            name.name = text;
        } else {
            const Bytes raw = FromHex(text);
            name.name.assign(raw.begin(), raw.end());
        }
        names.push_back(name);
    }
    return names;
}

// A stand-in for the system's conversion that keeps the UTF-8 and notes
// every name it was given.
struct RecordingConverter {
    std::vector<std::string> given;
    ZipNameConverter Converter() {
        // The function keeps a pointer to this object, so the recorder must outlive the archive
        // that uses it and must not be moved. The tests declare it before the archive for that
        // reason.
        return [this](const uint8_t* utf8, size_t length, std::string& name) {
            given.emplace_back(reinterpret_cast<const char*>(utf8), length);
            name = given.back();
            return true;
        };
    }
};

// The record's path with '/' again, and its name: the stored form of the name.
std::string StoredForm(const SusieFileInfo& info) {
    std::string path = info.path;
    // Only the path is changed back. In the file name a '\' can be the second byte of a Japanese
    // character and must stay.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path + info.fileName;
}

class ZipNames : public testing::Test {
protected:
    // The archive of that name among the fixtures, which must be there.
    static Bytes Fixture(const std::string& name) {
        Bytes bytes = ReadBytes(kNameFixtures + name);
        // ASSERT_GE cannot be used in a function that returns a value. The failure is only
        // recorded here, so each caller checks HasFailure() before it reads from the bytes.
        EXPECT_GE(bytes.size(), 22u) << kNameFixtures + name << " is missing";
        return bytes;
    }
};

TEST_F(ZipNames, ReadsEveryArchiversNamesAsPythonsZipfileDoes) {
    const std::vector<PythonName> expected = PythonNames();
    ASSERT_GE(expected.size(), 10u) << kNameFixtures << "names.txt is missing";
    // long-utf8.zip, whose stored name is too long for the record, has a test of its own.
    for (const char* file : {"python.zip", "7zip.zip", "bsdtar.zip", "unicode-path.zip", "shift-jis.zip"}) {
        SCOPED_TRACE(file);
        const Bytes zip = Fixture(file);
        ASSERT_FALSE(HasFailure());
        RecordingConverter recording;
        ZipArchive archive(recording.Converter());
        ASSERT_EQ(archive.Open(zip.data(), zip.size()), kSpiSuccess);
        std::vector<std::string> listed;
        for (const auto& member : archive.Members()) listed.push_back(StoredForm(member.info));
        // Both lists keep the order of names.txt, and they are compared as vectors, so the order
        // and the number of members count as well as the names.
        std::vector<std::string> pythons, converted;
        for (const PythonName& name : expected) {
            if (name.archive != file) continue;
            pythons.push_back(name.name);
            if (name.utf8) converted.push_back(name.name);
        }
        EXPECT_EQ(listed, pythons);
        EXPECT_EQ(recording.given, converted) << "the converter gets the UTF-8 names, and only those";
    }
}

TEST_F(ZipNames, ThePathAndTheNameAreSplitAfterTheConversion) {
    const Bytes zip = Fixture("python.zip");
    ASSERT_FALSE(HasFailure());
    const ZipNameConverter toUpperAscii = [](const uint8_t* utf8, size_t length, std::string& name) {
        name.assign(reinterpret_cast<const char*>(utf8), length);
        // Bytes of multi-byte UTF-8 characters lie outside a to z and pass unchanged, so only the
        // ASCII letters show that the record was filled from the converter's result.
        for (char& c : name) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        return true;
    };
    ZipArchive archive(toUpperAscii);
    ASSERT_EQ(archive.Open(zip.data(), zip.size()), kSpiSuccess);
    ASSERT_EQ(archive.Members().size(), 6u);
    const SusieFileInfo& folder = archive.Members()[3].info;
    const SusieFileInfo& inFolder = archive.Members()[4].info;
    // From C++20 on, u8 literals are arrays of char8_t by default and would not compare with the
    // record's char fields; these lines need the older meaning.
    EXPECT_STREQ(folder.path, u8"アルバム\\");
    EXPECT_STREQ(folder.fileName, "");
    EXPECT_STREQ(inFolder.path, u8"アルバム\\");
    EXPECT_STREQ(inFolder.fileName, u8"表紙.JPG");
    EXPECT_STREQ(archive.Members()[1].info.fileName, "CAF\xC3\xA9.JPG");  // é in UTF-8
}

// The record has room for 199 bytes: what must fit is the converted name.
TEST_F(ZipNames, TheRecordMustHoldTheConvertedName) {
    const Bytes zip = Fixture("long-utf8.zip");
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(Get16(zip, FirstDirectoryEntry(zip) + 28), 202) << "the stored name's length";
    // The result is captured by value because the converter lives on after this call. A refusing
    // converter still writes its name first, which shows that the reader ignores the output when
    // it gets false.
    const auto giving = [](std::string result, bool accepted = true) -> ZipNameConverter {
        return [result, accepted](const uint8_t*, size_t, std::string& name) {
            name = result;
            return accepted;
        };
    };
    // An empty list means that the member is left out while Open still succeeds. The refused case
    // would fit with its 199 bytes, but falls back to the 202 stored ones and is dropped. The name
    // with a NUL is given an explicit length, or the string would end at the "a".
    const struct {
        const char* what;
        ZipNameConverter converter;
        std::vector<std::string> names;  // path and name
    } cases[] = {
        {"no converter: the stored 202 bytes", nullptr, {}},
        {"a converter keeping 202 bytes", giving(std::string(202, 'a')), {}},
        {"a converter giving 199 bytes", giving(std::string(199, 'a')), {std::string(199, 'a')}},
        {"a converter giving 200 bytes", giving(std::string(200, 'a')), {}},
        {"a converter giving a folder", giving("f/name.jpg"), {"f\\name.jpg"}},
        {"a converter giving a NUL", giving(std::string("a\0b", 3)), {}},
        {"a converter refusing: the stored bytes", giving(std::string(199, 'a'), false), {}},
    };
    for (const auto& c : cases) {
        ZipArchive archive(c.converter);
        ASSERT_EQ(archive.Open(zip.data(), zip.size()), kSpiSuccess) << c.what;
        std::vector<std::string> names;
        for (const auto& member : archive.Members()) names.push_back(PathAndName(member.info));
        EXPECT_EQ(names, c.names) << c.what;
    }
}

// The Unicode Path field stands for the stored name only while its CRC-32
// is that name's and its version is 1; flag bit 11 says the stored name is
// UTF-8 itself.
TEST_F(ZipNames, AUnicodePathFieldCountsForTheNameItWasMadeFor) {
    const Bytes original = Fixture("unicode-path.zip");
    ASSERT_FALSE(HasFailure());
    const size_t entry = FirstDirectoryEntry(original);
    // The extra fields follow the 46 fixed bytes of the directory entry and the name. The check
    // below makes sure that the Unicode Path field is the first of them, since the patches count
    // from here.
    const size_t field = entry + 46 + Get16(original, entry + 28);
    ASSERT_EQ(Get16(original, field), 0x7075);
    using Patch = std::function<void(Bytes&)>;
    // The field holds its id at 0, its size at 2, the version at 4, the CRC at 5 and the UTF-8
    // name from 9. A size of 5 covers just version and CRC and leaves no name. Bit 11 of the flags
    // is bit 3 of their second byte, hence 0x08 at entry + 9; it outranks the field, so the stored
    // "__.jpg" goes to the converter.
    const struct {
        const char* what;
        Patch patch;
        std::string name;
        bool converted;
    } cases[] = {
        {"as made", [](Bytes&) {}, u8"写真.jpg", true},
        {"another version", [&](Bytes& z) { z[field + 4] = 2; }, "__.jpg", false},
        {"a CRC one off", [&](Bytes& z) { Put32(z, field + 5, Get32(z, field + 5) ^ 1); }, "__.jpg", false},
        {"the stored name renamed", [&](Bytes& z) { z[entry + 46] = 'x'; }, "x_.jpg", false},
        {"no UTF-8 after the head", [&](Bytes& z) { Put16(z, field + 2, 5); }, "__.jpg", false},
        {"a field size past the extra fields", [&](Bytes& z) { Put16(z, field + 2, 200); }, "__.jpg", false},
        {"flag bit 11: the stored name is the UTF-8 one", [&](Bytes& z) { z[entry + 9] |= 0x08; }, "__.jpg", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes zip = original;
        c.patch(zip);
        RecordingConverter recording;
        ZipArchive archive(recording.Converter());
        ASSERT_EQ(archive.Open(zip.data(), zip.size()), kSpiSuccess);
        ASSERT_EQ(archive.Members().size(), 2u);
        EXPECT_EQ(PathAndName(archive.Members()[0].info), c.name);
        // The second member's field is stale in every case, so its name never reaches the
        // converter and the count depends on the first member alone.
        EXPECT_EQ(recording.given.size(), c.converted ? 1u : 0u);
        EXPECT_STREQ(archive.Members()[1].info.fileName, "old.jpg") << "its field's CRC is stale";
    }
}

TEST_F(ZipNames, AUtf8NameTheConverterRefusesKeepsItsStoredBytes) {
    const Bytes zip = Fixture("python.zip");
    ASSERT_FALSE(HasFailure());
    const ZipNameConverter refusing = [](const uint8_t*, size_t, std::string&) { return false; };
    // A converter that returns false and an empty function must come to the same result, so the
    // reader has to test for an empty one before calling it.
    for (const ZipNameConverter& converter : {refusing, ZipNameConverter()}) {
        ZipArchive archive(converter);
        ASSERT_EQ(archive.Open(zip.data(), zip.size()), kSpiSuccess);
        ASSERT_EQ(archive.Members().size(), 6u);
        EXPECT_STREQ(archive.Members()[0].info.fileName, u8"写真.jpg");
    }
}

}  // namespace
