#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The file header of the program's PE image.
IMAGE_FILE_HEADER ProgramFileHeader() {
    std::ifstream in(PINWALL_PROGRAM, std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    IMAGE_FILE_HEADER header{};
    if (image.size() < sizeof(IMAGE_DOS_HEADER)) return header;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    const size_t at = static_cast<size_t>(dos->e_lfanew) + sizeof(DWORD);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || at + sizeof header > image.size()) return header;
    std::memcpy(&header, image.data() + at, sizeof header);
    return header;
}

TEST(ProgramImage, IsA32BitProgramThatMayUseALargeAddressSpace) {
    const IMAGE_FILE_HEADER header = ProgramFileHeader();
    EXPECT_EQ(header.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_TRUE(header.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE);
}

}  // namespace
