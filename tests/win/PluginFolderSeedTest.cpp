// The plug-in folder setting's first value at start-up. The viewer's key is a
// private one of the tests; the real viewer's key is only looked at, to check
// that it stays as it was.
#include "shell/PluginFolderSeed.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>

#include "framework/Handles.h"
#include "services/RegistryText.h"
#include "tests/win/TestFiles.h"

namespace {

constexpr char kTestsKey[] = "Software\\PinboardWallTests";
constexpr char kOwnKey[] = "Software\\PinboardWallTests\\PluginFolderSeed";
constexpr char kSusieKey[] = "Software\\PinboardWallTests\\PluginFolderSeed\\Susie\\Plug-in";

// The "Path" value of HKCU\key, or nothing when the key is missing.
std::optional<std::string> PathValueOf(const char* key) {
    const fw::RegKey opened = OpenUserKey(key, KEY_QUERY_VALUE);
    if (!opened) return std::nullopt;
    char path[kPathBytes];
    ReadText(opened.Get(), "Path", path, sizeof path);
    return std::string(path);
}

class PluginFolderSeed : public testing::Test {
protected:
    void SetUp() override {
        realKeyBefore_ = PathValueOf(kSusiePluginKey);
        Clean();
    }
    void TearDown() override {
        Clean();
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestsKey);  // only when no other test keeps a key there
        EXPECT_EQ(PathValueOf(kSusiePluginKey), realKeyBefore_) << "the viewer's own key changed";
    }
    void Clean() {
        DeleteFileA(store_.Path());
        RegDeleteTreeA(HKEY_CURRENT_USER, kOwnKey);
    }
    // The viewer's key, with its "Path" value unless path is null.
    static void MakeSusieKey(const char* path) {
        fw::RegKey key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSusieKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                                  nullptr),
                  ERROR_SUCCESS);
        if (path)
            ASSERT_EQ(RegSetValueExA(key.Get(), "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                                     static_cast<DWORD>(std::strlen(path) + 1)),
                      ERROR_SUCCESS);
    }
    std::string Folder() const { return store_.ReadString("DefaultData", "SpiFold", "(missing)"); }

    CSettingIO store_;
    std::optional<std::string> realKeyBefore_;
};

TEST_F(PluginFolderSeed, TheSusieViewersFolderComesFirst) {
    MakeSusieKey("C:\\Susie\\表示プラグイン");
    EXPECT_TRUE(SeedPluginFolder(store_, kSusieKey));
    EXPECT_EQ(Folder(), "C:\\Susie\\表示プラグイン");
}

TEST_F(PluginFolderSeed, WithoutTheViewerOurOwnPluginsAreTaken) {
    EXPECT_TRUE(SeedPluginFolder(store_, kSusieKey));
    EXPECT_EQ(Folder(), TestFolder() + "plugins");
    Clean();
    MakeSusieKey(nullptr);  // the key without its value
    EXPECT_TRUE(SeedPluginFolder(store_, kSusieKey));
    EXPECT_EQ(Folder(), TestFolder() + "plugins");
}

TEST_F(PluginFolderSeed, AFolderAlreadySetIsKept) {
    store_.WriteString("DefaultData", "SpiFold", "D:\\spi");
    MakeSusieKey("C:\\Susie");
    EXPECT_TRUE(SeedPluginFolder(store_, kSusieKey));
    EXPECT_EQ(Folder(), "D:\\spi");
}

TEST_F(PluginFolderSeed, ASettingsFileThatCannotBeWrittenIsReported) {
    MakeSusieKey("C:\\Susie");
    ASSERT_TRUE(CreateDirectoryA(store_.Path(), nullptr));  // a folder where the file belongs
    EXPECT_FALSE(SeedPluginFolder(store_, kSusieKey));
    RemoveDirectoryA(store_.Path());
    EXPECT_EQ(Folder(), "(missing)");
}

}  // namespace
