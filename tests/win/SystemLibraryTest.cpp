/*
 * Checks that fw::SystemLibrary hands out exports of the DLL in the Windows system folder, and
 * null for an unknown export or a library that cannot be found.
 */
#include "framework/SystemLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ModuleFolderOf(const void* address) {
    HMODULE module = nullptr;
    // The first flag makes the call read the pointer as an address inside a module instead of a
    // name; the second takes no reference, so nothing has to be freed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(address), &module);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

TEST(SystemLibrary, FindsExportsOfTheLibraryInTheSystemFolder) {
    fw::SystemLibrary library("comdlg32.dll");
    const auto chooser = library.Find<decltype(GetSaveFileNameA)>("GetSaveFileNameA");
    ASSERT_NE(chooser, nullptr);
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, sizeof system);
    EXPECT_EQ(_stricmp(ModuleFolderOf(reinterpret_cast<const void*>(chooser)).c_str(), system), 0);
    EXPECT_EQ(library.Find<void()>("NoSuchExport"), nullptr);
}

TEST(SystemLibrary, AMissingLibraryGivesNoExports) {
    fw::SystemLibrary library("pinwall-no-such-library.dll");
    EXPECT_EQ(library.Find<void()>("Anything"), nullptr);
    EXPECT_EQ(library.Find<void()>("Anything"), nullptr) << "asked again, still none";
}

}  // namespace
