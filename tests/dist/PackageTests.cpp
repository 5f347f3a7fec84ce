// The release packages as a user meets them: the program unpacked from the
// zip into a fresh folder, and the installer and its uninstaller run silently.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "framework/Handles.h"
#include "shell/BasicPage.h"
#include "shell/TrayIconHandler.h"
#include "tests/win/ChildProcess.h"
#include "tests/win/TestFiles.h"

namespace {

using start_with_windows::kRunKey;
using start_with_windows::kValueName;

constexpr DWORD kTimeoutMs = 30000;
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PinboardWall";
// The installer's and the uninstaller's exit code when the program runs.
constexpr int kProgramRuns = 2;

std::string WindowsPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::vector<std::string> PackageFiles() {
    std::vector<std::string> files;
    const std::string all = PINWALL_PACKAGE_FILES;
    for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find('|', start), all.size());
        files.push_back(WindowsPath(all.substr(start, end - start)));
        start = end + 1;
    }
    return files;
}

// Polls until done() holds or the time is up; whether it held.
template <typename Done>
bool WaitFor(Done done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > kTimeoutMs) return false;
        Sleep(50);
    }
    return true;
}

// The program started as a user starts it: reaching its tray and closed there.
class Program {
public:
    explicit Program(const std::string& path) : process_(Quoted(path)) {}

    // Whether its tray window came up while it kept running.
    bool ReachesTheTray() {
        const auto upOrEnded = [&] {
            tray_ = process_.TopWindow(nullptr, kTrayWindowTitle);
            return tray_ != nullptr || process_.HasEnded();
        };
        return process_.Started() && WaitFor(upOrEnded) && tray_;
    }
    // Closes the tray window; the exit code, or nothing when the program stays.
    std::optional<DWORD> Close() {
        PostMessageA(tray_, WM_CLOSE, 0, 0);
        return process_.WaitForEnd({}, kTimeoutMs);
    }

private:
    ChildProcess process_;
    HWND tray_ = nullptr;
};

std::optional<std::string> UserValue(const char* keyPath, const char* name) {
    fw::RegKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS)
        return std::nullopt;
    char value[1024] = {};
    DWORD size = sizeof value - 1;
    if (RegQueryValueExA(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(value);
}

void SetRunValue(const std::optional<std::string>& value) {
    fw::RegKey key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                              nullptr),
              ERROR_SUCCESS);
    if (value)
        RegSetValueExA(key.Get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                       static_cast<DWORD>(value->size() + 1));
    else
        RegDeleteValueA(key.Get(), kValueName);
}

std::string StartMenuFolder() {
    char programs[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, programs);
    return std::string(programs) + "\\Pinboard Wall";
}

TEST(ZipPackage, TheUnpackedProgramStartsToTheTrayAndKeepsItsSettingsBesideItself) {
    const std::string program = WindowsPath(PINWALL_UNPACKED_PROGRAM);
    const std::string folder = program.substr(0, program.rfind('\\') + 1);
    ASSERT_TRUE(FileExists(program)) << program;
    ASSERT_FALSE(FileExists(folder + "PinWall.ini")) << "not a fresh folder";
    Program started(program);
    ASSERT_TRUE(started.ReachesTheTray());
    EXPECT_EQ(started.Close(), std::optional<DWORD>(0));
    EXPECT_TRUE(FileExists(folder + "PinWall.ini"));
}

// A silent installation into a folder of the test's own, with a space in its
// name; everything it leaves in the registry and the Start menu goes after.
class Installed : public testing::Test {
protected:
    void SetUp() override {
        runValue_ = UserValue(kRunKey, kValueName);
        parent_ = MakeTestFolder("installed");
        folder_ = parent_ + "\\Pinboard Wall";
        ASSERT_EQ(Install(), 0);
    }
    void TearDown() override {
        SetRunValue(runValue_);
        RemoveTree(parent_);
        RemoveTree(StartMenuFolder());
        RegDeleteKeyA(HKEY_CURRENT_USER, kUninstallKey);
    }

    // A silent installation into the test's folder; the installer's exit code.
    int Install() const { return RunProgram(Quoted(WindowsPath(PINWALL_SETUP)) + " /S /D=" + folder_); }
    std::string Path(const std::string& name) const { return folder_ + "\\" + name; }
    std::string Uninstaller() const { return Quoted(Path("Uninstall.exe")); }
    // Uninstalls in place and waits: the uninstaller itself stays.
    int UninstallInPlace(const std::string& options = "") const {
        return RunProgram(Uninstaller() + " /S " + options + (options.empty() ? "" : " ") + "_?=" + folder_);
    }
    // What a user keeps: an album, the settings and the lists.
    void MakeUsersData() const {
        CreateDirectoryA(Path("ALBUM").c_str(), nullptr);
        ASSERT_TRUE(CopyFileA(WindowsPath(PINWALL_ALBUM_FIXTURE).c_str(), Path("ALBUM\\20240101120000.ALB").c_str(), FALSE));
        WriteTextFile(Path("Holiday.txt"), "1/1,元日\r\n");
        WriteTextFile(Path("CangerList.ini"), "[List]\r\n");
    }

    std::optional<std::string> runValue_;
    std::string parent_;
    std::string folder_;
};

TEST_F(Installed, PutsEveryFileAShortcutAndTheUninstallEntry) {
    for (const std::string& name : PackageFiles()) EXPECT_TRUE(FileExists(Path(name))) << name;
    EXPECT_TRUE(FileExists(Path("Uninstall.exe")));
    EXPECT_TRUE(FileExists(StartMenuFolder() + "\\Pinboard Wall.lnk"));
    EXPECT_EQ(UserValue(kUninstallKey, "DisplayName"), std::optional<std::string>("Pinboard Wall"));
    EXPECT_EQ(UserValue(kUninstallKey, "DisplayVersion"), std::optional<std::string>(PINWALL_DIST_VERSION));
    EXPECT_EQ(UserValue(kUninstallKey, "UninstallString"), std::optional<std::string>(Uninstaller()));
    EXPECT_EQ(UserValue(kUninstallKey, "Publisher"), std::nullopt);
}

TEST_F(Installed, TheProgramStartsToTheTrayAndTheUninstallerKeepsTheUsersData) {
    {
        Program started(Path("PinWall.exe"));
        ASSERT_TRUE(started.ReachesTheTray());
        EXPECT_EQ(started.Close(), std::optional<DWORD>(0));
    }
    ASSERT_TRUE(FileExists(Path("PinWall.ini"))) << "the program writes its settings beside itself";
    MakeUsersData();
    SetRunValue(Quoted(Path("PinWall.exe")));

    EXPECT_EQ(UninstallInPlace(), 0);
    for (const std::string& name : PackageFiles()) EXPECT_FALSE(FileExists(Path(name))) << name;
    EXPECT_FALSE(FileExists(Path("plugins")));
    EXPECT_FALSE(FileExists(Path("licenses")));
    for (const char* kept : {"ALBUM\\20240101120000.ALB", "PinWall.ini", "Holiday.txt", "CangerList.ini"})
        EXPECT_TRUE(FileExists(Path(kept))) << kept;
    EXPECT_FALSE(FileExists(StartMenuFolder()));
    EXPECT_EQ(UserValue(kUninstallKey, "DisplayName"), std::nullopt);
    EXPECT_EQ(UserValue(kRunKey, kValueName), std::nullopt) << "the autostart of this copy goes with it";
}

TEST_F(Installed, AnAutostartOfAnotherCopyStays) {
    const std::string other = "\"C:\\Other\\PinWall.exe\"";
    SetRunValue(other);
    EXPECT_EQ(UninstallInPlace(), 0);
    EXPECT_EQ(UserValue(kRunKey, kValueName), std::optional<std::string>(other));
}

TEST_F(Installed, WhileTheProgramRunsNeitherTheInstallerNorTheUninstallerGoesOn) {
    Program started(Path("PinWall.exe"));
    ASSERT_TRUE(started.ReachesTheTray());
    EXPECT_EQ(Install(), kProgramRuns);
    EXPECT_EQ(UninstallInPlace(), kProgramRuns);
    for (const std::string& name : PackageFiles()) EXPECT_TRUE(FileExists(Path(name))) << name;
    EXPECT_TRUE(UserValue(kUninstallKey, "DisplayName"));
    EXPECT_EQ(started.Close(), std::optional<DWORD>(0));
}

// The uninstaller as a user starts it: it runs from a copy of itself, so it
// removes itself too, and with the data chosen the folder goes as well.
TEST_F(Installed, RemovingTheDataTooLeavesNoFolder) {
    MakeUsersData();
    WriteTextFile(Path("ALBUM\\DirectWall.BMP"), "work file");
    WriteTextFile(Path("PinWall.ini"), "[DefaultData]\r\n");
    ASSERT_EQ(RunProgram(Uninstaller() + " /S /REMOVEDATA"), 0);
    EXPECT_TRUE(WaitFor([&] { return !FileExists(folder_); })) << "left: " << testing::PrintToString(FilesIn(folder_ + "\\"));
    EXPECT_TRUE(FileExists(parent_)) << "nothing outside the folder goes";
}

}  // namespace
