// Replacing a file through a temporary one beside it: the old content stays
// until the new one is complete, and no temporary file is ever left behind.
#include "services/SafeFileWrite.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/Handles.h"
#include "framework/Win32FolderSearch.h"
#include "tests/win/TestFiles.h"

namespace {

// Subfolders are left out, so comparing the result with the target's name alone shows that no
// temporary file remains.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    Win32FolderSearch search;
    search.Search((folder + "\\*").c_str(), [&](const FoundEntry& found) {
        if (!found.isFolder) names.push_back(found.name);
        return true;
    });
    return names;
}

// Gives each test a folder of its own. The target is only a path at first; a test that needs an
// old file writes it itself.
class SafeFileWriteTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = MakeTestFolder("SafeFileWrite");
        target_ = folder_ + "\\target.bmp";
    }
    void TearDown() override {
        // A test that stops early can leave the target read-only, and Windows does not delete a
        // read-only file.
        SetFileAttributesA(target_.c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveTree(folder_);
    }
    // A null File() counts as a failed write. The element size is 1, so fwrite's result is a
    // number of bytes and a short write shows.
    static bool Write(SafeFileWrite& file, const std::string& text) {
        return file.File() && std::fwrite(text.data(), 1, text.size(), file.File()) == text.size();
    }

    std::string folder_;
    std::string target_;
};

TEST_F(SafeFileWriteTest, CommitReplacesTheOldFileWhole) {
    // The old text is longer than the new one, so writing over it in place would leave a tail that
    // the last comparison finds.
    WriteTextFile(target_, "the old picture, longer than the new one");
    {
        SafeFileWrite file(target_.c_str());
        ASSERT_TRUE(Write(file, "new"));
        EXPECT_EQ(ReadTextFile(target_), "the old picture, longer than the new one") << "untouched until committed";
        EXPECT_EQ(FilesIn(folder_).size(), 2u) << "the temporary file lies beside the target";
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(file.File(), nullptr);
    }
    EXPECT_EQ(ReadTextFile(target_), "new");
    EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{"target.bmp"});
}

TEST_F(SafeFileWriteTest, CreatesAMissingTarget) {
    SafeFileWrite file(target_.c_str());
    ASSERT_TRUE(Write(file, "first"));
    // Keep refuses only a target that exists; with none there the commit goes through.
    ASSERT_TRUE(file.Commit(SafeFileWrite::Existing::Keep));
    EXPECT_EQ(ReadTextFile(target_), "first");
    EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{"target.bmp"});
}

TEST_F(SafeFileWriteTest, FailuresKeepTheOldFileAndRemoveTheTemporary) {
    const struct {
        const char* name;
        bool readOnly;
        bool commit;
        SafeFileWrite::Existing existing;
    } cases[] = {
        {"not committed", false, false, SafeFileWrite::Existing::Replace},
        {"read-only target", true, true, SafeFileWrite::Existing::Replace},
        {"existing target kept", false, true, SafeFileWrite::Existing::Keep},
    };
    for (const auto& c : cases) {
        // The read-only case leaves its attribute on the target, which would stop the next case
        // from writing its old content.
        SetFileAttributesA(target_.c_str(), FILE_ATTRIBUTE_NORMAL);
        WriteTextFile(target_, "old");
        if (c.readOnly) ASSERT_TRUE(SetFileAttributesA(target_.c_str(), FILE_ATTRIBUTE_READONLY));
        {
            SafeFileWrite file(target_.c_str());
            ASSERT_TRUE(Write(file, "new content")) << c.name;
            if (c.commit) {
                EXPECT_FALSE(file.Commit(c.existing)) << c.name;
                // A failed commit uses the object up. Even the default mode, which replaces an
                // existing file, has nothing to put in place afterwards.
                EXPECT_FALSE(file.Commit()) << c.name << ": nothing left to commit";
            }
        }
        // Checked after the inner block, when the destructor has run; the case without a commit
        // relies on it for the clean-up.
        EXPECT_EQ(ReadTextFile(target_), "old") << c.name;
        EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{"target.bmp"}) << c.name;
    }
}

// The target held open by a reader that shares reading only, as another
// program glancing at the wallpaper file does.
fw::FileHandle HoldOpen(const std::string& path) {
    // Without FILE_SHARE_WRITE or FILE_SHARE_DELETE the target can be neither written nor replaced
    // while this handle is open.
    return fw::FileHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

TEST_F(SafeFileWriteTest, AReaderThatLetsGoSoonDoesNotFailTheCommit) {
    WriteTextFile(target_, "old");
    fw::FileHandle reader = HoldOpen(target_);
    ASSERT_TRUE(reader);
    SafeFileWrite file(target_.c_str());
    ASSERT_TRUE(Write(file, "new"));
    // The reader goes after about 120 ms, so a commit that gave up at the first refusal would fail
    // here. Only this thread touches the handle until the join.
    std::thread letGo([&reader] {
        Sleep(120);
        reader = fw::FileHandle();
    });
    const bool committed = file.Commit();
    letGo.join();
    EXPECT_TRUE(committed);
    EXPECT_EQ(ReadTextFile(target_), "new");
    EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{"target.bmp"});
}

TEST_F(SafeFileWriteTest, AReaderThatHoldsOnFailsTheCommitAndKeepsTheOldFile) {
    WriteTextFile(target_, "old");
    // Held until the test ends, past the checks below; those can still read the file because the
    // handle shares reading.
    const fw::FileHandle reader = HoldOpen(target_);
    ASSERT_TRUE(reader);
    {
        SafeFileWrite file(target_.c_str());
        ASSERT_TRUE(Write(file, "new"));
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(ReadTextFile(target_), "old");
    EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{"target.bmp"});
}

TEST_F(SafeFileWriteTest, AMissingFolderGivesNoFile) {
    const std::string target = folder_ + "\\missing\\target.bmp";
    SafeFileWrite file(target.c_str());
    EXPECT_EQ(file.File(), nullptr);
    EXPECT_FALSE(file.Commit());
    EXPECT_FALSE(FileExists(target));
}

}  // namespace
