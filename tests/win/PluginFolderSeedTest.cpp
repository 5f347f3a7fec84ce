// The plug-in folder setting's first value at start-up.
#include "app/PluginFolderSeed.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "tests/win/TestFiles.h"

namespace {

constexpr char kSusieKey[] = "Software\\Tamarind\\Susie\\Plug-in";

class PluginFolderSeed : public testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    void Clean() {
        DeleteFileA(store_.Path());
        RegDeleteKeyA(HKEY_CURRENT_USER, kSusieKey);
    }
    // The Susie viewer's key, with its "Path" value unless path is null.
    static void MakeSusieKey(const char* path) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSusieKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        if (path)
            RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                           static_cast<DWORD>(std::strlen(path) + 1));
        RegCloseKey(key);
    }
    std::string Folder() const { return store_.ReadString("DefaultData", "SpiFold", "(missing)"); }

    CSettingIO store_;
};

TEST_F(PluginFolderSeed, TheSusieViewersFolderComesFirst) {
    MakeSusieKey("C:\\Susie\\表示プラグイン");
    SeedPluginFolder(store_);
    EXPECT_EQ(Folder(), "C:\\Susie\\表示プラグイン");
}

TEST_F(PluginFolderSeed, WithoutTheViewerOurOwnPluginsAreTaken) {
    SeedPluginFolder(store_);
    EXPECT_EQ(Folder(), TestFolder() + "plugins");
    Clean();
    MakeSusieKey(nullptr);  // the key without its value
    SeedPluginFolder(store_);
    EXPECT_EQ(Folder(), TestFolder() + "plugins");
}

TEST_F(PluginFolderSeed, AFolderAlreadySetIsKept) {
    store_.WriteString("DefaultData", "SpiFold", "D:\\spi");
    MakeSusieKey("C:\\Susie");
    SeedPluginFolder(store_);
    EXPECT_EQ(Folder(), "D:\\spi");
}

}  // namespace
