// The executable's path and folder against what the system and the shell's
// path helper say.
#include "services/ProgramFolder.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>

#include <string>

namespace {

TEST(ProgramFolder, PathFolderAndFilesOfTheRunningExecutable) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, sizeof path);
    EXPECT_STREQ(ProgramPath(), path);
    *PathFindFileNameA(path) = '\0';
    EXPECT_STREQ(ProgramFolder(), path);

    char file[kPathBytes];
    ASSERT_TRUE(ProgramFilePath("PinWall.ini", file));
    EXPECT_EQ(std::string(file), std::string(path) + "PinWall.ini");
    const std::string tooLong(kPathBytes, 'x');
    EXPECT_FALSE(ProgramFilePath(tooLong.c_str(), file));
    EXPECT_STREQ(file, "");
}

}  // namespace
