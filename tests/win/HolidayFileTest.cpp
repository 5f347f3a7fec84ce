/*
 * Checks how the holiday file beside the executable is created, read, written and protected, using
 * real files in that folder. The fixture deletes the file before and after each test, so every
 * test starts without one. A DialogDriver set up before the call under test records the boxes
 * shown, which lets a test prove that a warning came up or that none did. Tables handed to a read
 * mostly start out full of noise, so a slot that the read leaves untouched is noticed.
 */
#include "calendar/HolidayFile.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>

#include <cstring>
#include <string>

#include "calendar/core/HolidayText.h"
#include "framework/Handles.h"
#include "resources/Texts.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/TestFiles.h"

namespace {

// The executable's own path with its file name replaced, worked out by the shell's path helper.
std::string BesideTheExecutable(const char* name) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path that does not fit is cut off and the returned length equals the buffer size, so that
    // case counts as a failure too. SetUp stops the test on the empty result.
    if (length == 0 || length >= sizeof path) return "";
    *PathFindFileNameA(path) = '\0';
    return std::string(path) + name;
}

// Names of the files in the program folder that match the pattern.
std::string FilesMatching(const char* pattern) {
    std::string names;
    WIN32_FIND_DATAA found;
    const fw::FindHandle search(FindFirstFileA(BesideTheExecutable(pattern).c_str(), &found));
    if (!search) return names;
    // FindFirstFileA has already filled in the first name, so it is added before the next one is
    // asked for. Each name is followed by a space, and no match gives an empty string.
    do names += std::string(found.cFileName) + " ";
    while (FindNextFileA(search.Get(), &found));
    return names;
}

int UsedSlots(const HolidayTable& table) {
    int used = 0;
    // Month 0 marks a free slot. Noise that was not cleared has a nonzero month and would be
    // counted as used.
    for (const HolidayEntry& entry : table) used += entry.month != 0 ? 1 : 0;
    return used;
}

HolidayTable FilledWithNoise() {
    HolidayTable table;
    // No byte is zero, so even the names have no terminator until a read writes one.
    std::memset(&table, 0x33, sizeof table);
    return table;
}

class HolidayFile : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(path.empty());
        Remove();
    }
    void TearDown() override {
        // The hold shares nothing, so it must end before the file can be deleted.
        holder.Reset();
        Remove();
        EXPECT_EQ(FilesMatching("pwt*"), "") << "temporary files left behind";
    }
    void Remove() const {
        // DeleteFileA refuses a read-only file. Both results are ignored because the file may not
        // exist.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
    // Another program's hold on the file that shares nothing.
    void HoldFile() {
        // OPEN_EXISTING means the test must write the file before it calls this.
        holder.Reset(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder);
    }
    static void ExpectWarning(const DialogDriver& driver, const char* message) {
        // Leaves this helper before seen()[0] is touched when no box was shown.
        ASSERT_EQ(driver.seen().size(), 1u);
        const DialogDriver::Seen& seen = driver.seen()[0];
        EXPECT_EQ(seen.text, message);
        EXPECT_EQ(seen.caption, text::kAppCaption);
        EXPECT_EQ(seen.icon, DialogDriver::Icon::Warning);
        EXPECT_TRUE(seen.topMost);
        EXPECT_FALSE(seen.hasYesNo);
    }

    const std::string path = BesideTheExecutable("Holiday.txt");
    fw::FileHandle holder;
};

TEST_F(HolidayFile, AMissingFileIsCreatedInTheProgramFolderWithTodaysHolidays) {
    // Another working folder must not change which file is used.
    char saved[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(sizeof saved, saved), 0u);
    const std::string elsewhere = MakeTestFolder("holiday-elsewhere");
    ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.c_str()));

    DialogDriver driver;
    driver.ThenClick(IDOK);
    HolidayTable table = FilledWithNoise();
    const bool read = ReadHolidayFile(nullptr, table);
    // The old working folder comes back before RemoveTree, since Windows does not delete a folder
    // that is a process's current one. The checks wait until this clean-up is done.
    SetCurrentDirectoryA(saved);
    const bool createdElsewhere = FileExists(elsewhere + "\\Holiday.txt");
    RemoveTree(elsewhere);

    EXPECT_TRUE(read);
    EXPECT_TRUE(driver.seen().empty());
    EXPECT_FALSE(createdElsewhere);
    EXPECT_EQ(ReadTextFile(path),
              "1,1,1,0,0,0,元日\r\n1,1,0,1,1,1,成人の日\r\n2,11,1,0,0,0,建国記念の日\r\n2,23,1,0,0,0,天皇誕生日\r\n"
              "3,1,1,2,0,0,春分の日\r\n4,29,1,0,0,0,昭和の日\r\n5,3,1,0,0,0,憲法記念日\r\n5,4,1,0,0,0,みどりの日\r\n"
              "5,5,1,0,0,0,こどもの日\r\n7,1,0,1,2,1,海の日\r\n8,11,1,0,0,0,山の日\r\n9,1,0,1,2,1,敬老の日\r\n"
              "9,1,1,2,0,0,秋分の日\r\n10,1,0,1,1,1,スポーツの日\r\n11,3,1,0,0,0,文化の日\r\n11,23,1,0,0,0,勤労感謝の日\r\n");
    // The same call that creates the file also fills the table: slots 0 to 15 are used, and slot
    // 16 has lost its noise.
    EXPECT_EQ(UsedSlots(table), 16);
    EXPECT_STREQ(table[0].name, "元日");
    EXPECT_STREQ(table[15].name, "勤労感謝の日");
    EXPECT_EQ(table[16].name[0], '\0');
}

TEST_F(HolidayFile, AnExistingFileIsReadAndKept) {
    // An existing empty file counts as a choice of no holidays and is not filled with the standard
    // ones. The last case has a comment between two entries and no line end after the second,
    // which still counts.
    const struct {
        const char* content;
        int entries;
    } cases[] = {
        {"", 0},
        {";only a comment\r\n\r\n", 0},
        {"12,25,0,0,0,0,クリスマス\r\n;x\r\n1,2,0,0,0,0,二日", 2},
    };
    for (const auto& c : cases) {
        WriteTextFile(path, c.content);
        DialogDriver driver;
        driver.ThenClick(IDOK);
        HolidayTable table = FilledWithNoise();
        EXPECT_TRUE(ReadHolidayFile(nullptr, table)) << c.content;
        EXPECT_TRUE(driver.seen().empty()) << c.content;
        EXPECT_EQ(UsedSlots(table), c.entries) << c.content;
        EXPECT_EQ(ReadTextFile(path), c.content);
    }
}

TEST_F(HolidayFile, WrittenTablesReadBackPacked) {
    HolidayTable table{};
    table[0] = {12, 24, 0, 0, 0, 0, "前夜 祭"};
    // Slot 7 follows a gap. Writing skips the free slots, so this entry reads back as slot 1.
    table[7] = {6, 1, 0, 1, 4, 6, "第５土曜"};
    // The old text is longer than the new one, so a write that did not cut the file would leave a
    // tail behind.
    WriteTextFile(path, "1,1,1,0,0,0,old\r\n2,2,1,0,0,0,older\r\n3,3,1,0,0,0,oldest\r\n");
    DialogDriver driver;
    driver.ThenClick(IDOK);
    ASSERT_TRUE(WriteHolidayFile(nullptr, table));
    EXPECT_EQ(ReadTextFile(path), "12,24,0,0,0,0,前夜 祭\r\n6,1,0,1,4,6,第５土曜\r\n");

    HolidayTable back = FilledWithNoise();
    ASSERT_TRUE(ReadHolidayFile(nullptr, back));
    EXPECT_TRUE(driver.seen().empty());
    EXPECT_EQ(UsedSlots(back), 2);
    // Compares the whole entry, including the bytes behind the name's terminator, which held noise
    // before the read.
    EXPECT_EQ(std::memcmp(&back[0], &table[0], sizeof table[0]), 0);
    EXPECT_EQ(std::memcmp(&back[1], &table[7], sizeof table[7]), 0);

    ASSERT_TRUE(WriteHolidayFile(nullptr, HolidayTable{}));
    EXPECT_EQ(ReadTextFile(path), "");
}

// Another program holds the file: it cannot be replaced. (Wine, unlike Windows,
// replaces a read-only file, so that case is not checked here.)
TEST_F(HolidayFile, AFailedWriteIsToldAndLeavesTheOldFile) {
    const std::string old = "1,1,1,0,0,0,元日\r\n";
    WriteTextFile(path, old);
    HoldFile();
    HolidayTable table{};
    table[0] = {2, 2, 0, 0, 0, 0, "new"};
    DialogDriver driver;
    driver.ThenClick(IDOK);
    EXPECT_FALSE(WriteHolidayFile(nullptr, table));
    ExpectWarning(driver, text::kHolidayFileFailed);
    // Reading the file needs the hold gone.
    holder.Reset();
    EXPECT_EQ(ReadTextFile(path), old);
    EXPECT_EQ(FilesMatching("pwt*"), "");
}

TEST_F(HolidayFile, AFileThatCannotBeOpenedIsToldAndGivesNoHolidays) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder in the file's place" : "file held by another program");
        if (folder) {
            // The first pass left the file in place and held. Both must go before a folder can
            // take the same name.
            holder.Reset();
            Remove();
            ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
        } else {
            WriteTextFile(path, "1,1,1,0,0,0,元日\r\n");
            HoldFile();
        }
        DialogDriver driver;
        driver.ThenClick(IDOK);
        HolidayTable table = FilledWithNoise();
        EXPECT_FALSE(ReadHolidayFile(nullptr, table));
        ExpectWarning(driver, text::kHolidayFileFailed);
        const HolidayTable empty{};
        // A failed read still clears the table, so a caller sees no holidays instead of old
        // contents.
        EXPECT_EQ(std::memcmp(&table, &empty, sizeof table), 0);
    }
    // Remove() deletes files only, so the folder has to be removed here.
    RemoveDirectoryA(path.c_str());
}

TEST_F(HolidayFile, ALongFileIsReadAcrossItsBlocks) {
    // Lines of every length cross the read blocks; the entries come last.
    std::string content;
    // The comment lines run from 3 to 302 bytes with their line ends, so the line breaks fall at
    // shifting offsets.
    for (int i = 0; content.size() < 300 * 1024; ++i) content += ";" + std::string(i % 300, 'c') + "\r\n";
    for (int i = 0; i < 400; ++i)
        content += std::to_string(i % 12 + 1) + "," + std::to_string(i % 28 + 1) + ",1,0,0,0,祝日" +
                   std::to_string(i) + "\r\n";
    WriteTextFile(path, content);
    HolidayTable expected{};
    // Parsing the same text in memory gives the table that the file read must match. Of the 400
    // entries, numbered from 0, the last one kept is 371, and the rest find no free slot.
    ASSERT_EQ(ParseHolidayText(content, expected), kHolidaySlots);

    DialogDriver driver;
    driver.ThenClick(IDOK);
    HolidayTable table{};
    ASSERT_TRUE(ReadHolidayFile(nullptr, table));
    EXPECT_TRUE(driver.seen().empty());
    EXPECT_EQ(std::memcmp(&table, &expected, sizeof table), 0);
    EXPECT_STREQ(table[kHolidaySlots - 1].name, "祝日371");
}

}  // namespace
