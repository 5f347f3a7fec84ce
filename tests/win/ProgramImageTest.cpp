#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<char> ProgramFile() {
    std::ifstream in(PINWALL_PROGRAM, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The NT headers of a PE image held as its file, or null.
const IMAGE_NT_HEADERS32* NtHeaders(const std::vector<char>& image) {
    if (image.size() < sizeof(IMAGE_DOS_HEADER)) return nullptr;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    const size_t at = static_cast<size_t>(dos->e_lfanew);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || at + sizeof(IMAGE_NT_HEADERS32) > image.size()) return nullptr;
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image.data() + at);
    return headers->Signature == IMAGE_NT_SIGNATURE ? headers : nullptr;
}

// Where an address of the loaded image lies in the file; 0 when in no section.
size_t FileOffset(const IMAGE_NT_HEADERS32& headers, DWORD address) {
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(&headers);
    for (WORD i = 0; i < headers.FileHeader.NumberOfSections; ++i, ++section) {
        if (address >= section->VirtualAddress && address < section->VirtualAddress + section->SizeOfRawData)
            return address - section->VirtualAddress + section->PointerToRawData;
    }
    return 0;
}

// The libraries the image imports by name, as its import directory spells them.
std::vector<std::string> ImportedLibraries(const std::vector<char>& image) {
    std::vector<std::string> names;
    const IMAGE_NT_HEADERS32* headers = NtHeaders(image);
    if (!headers) return names;
    const DWORD directory = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (size_t at = FileOffset(*headers, directory); at && at + sizeof(IMAGE_IMPORT_DESCRIPTOR) <= image.size();
         at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image.data() + at);
        if (entry->Name == 0) break;
        const size_t name = FileOffset(*headers, entry->Name);
        if (name == 0 || name >= image.size()) break;
        names.emplace_back(image.data() + name, strnlen(image.data() + name, image.size() - name));
    }
    return names;
}

TEST(ProgramImage, IsA32BitProgramThatMayUseALargeAddressSpace) {
    const std::vector<char> image = ProgramFile();
    const IMAGE_NT_HEADERS32* headers = NtHeaders(image);
    ASSERT_NE(headers, nullptr);
    EXPECT_EQ(headers->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_TRUE(headers->FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE);
}

// A library imported by name is searched for in the program's folder first,
// unless it is a known DLL, which Windows always takes from the system folder.
// The known DLLs of every Windows from 7 on; the program loads any other
// system library itself, by full path, when first needed.
TEST(ProgramImage, ImportsOnlyKnownDlls) {
    const char* const known[] = {"advapi32.dll", "comdlg32.dll", "gdi32.dll", "imm32.dll",  "kernel32.dll",
                                 "msvcrt.dll",   "ole32.dll",    "oleaut32.dll", "rpcrt4.dll", "shell32.dll",
                                 "shlwapi.dll",  "user32.dll",   "ws2_32.dll"};
    const std::vector<std::string> imported = ImportedLibraries(ProgramFile());
    ASSERT_FALSE(imported.empty()) << "no import directory read";
    for (const std::string& library : imported) {
        const bool isKnown = std::any_of(std::begin(known), std::end(known),
                                         [&](const char* name) { return lstrcmpiA(name, library.c_str()) == 0; });
        EXPECT_TRUE(isKnown) << library << " is imported by name but is not a known DLL";
    }
}

}  // namespace
