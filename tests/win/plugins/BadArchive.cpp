// An archive plug-in with broken lists and extractions, chosen by the letter
// after "BADARC" at the start of the file.
#include <vector>

#include "tests/win/plugins/TestPlugin.h"

namespace {

constexpr char kMagic[] = "BADARC";
constexpr size_t kCaseAt = sizeof kMagic - 1;
constexpr char kFirstMember[] = "the first member";

SusieFileInfo Entry(const char* path, const char* name, uint32_t position) {
    SusieFileInfo e{};
    std::strcpy(e.method, "Test");
    std::strcpy(e.path, path);
    std::strcpy(e.fileName, name);
    e.position = position;
    return e;
}

HLOCAL MakeList(const std::vector<SusieFileInfo>& entries) {
    const size_t bytes = entries.size() * sizeof(SusieFileInfo);
    return testplugin::MakeBlock(entries.data(), bytes, bytes);
}

char CaseOf(LPSTR archive) {
    const std::string bytes = testplugin::ReadInput(archive, 0, kSpiInputFile);
    return bytes.size() > kCaseAt ? bytes[kCaseAt] : '\0';
}

}  // namespace

constexpr const char* kTexts[] = {kSpiArchiveVersion, "Bad Archive Plug-in", "*.bda", "Broken archive"};

SPI_EXPORT int WINAPI GetPluginInfo(int infono, LPSTR buf, int buflen) {
    return CopyPluginInfo(PluginTexts(kTexts), infono, buf, buflen);
}

SPI_EXPORT int WINAPI IsSupported(LPSTR, DWORD dw) { return testplugin::SampleStartsWith(dw, kMagic); }

SPI_EXPORT int WINAPI GetArchiveInfo(LPSTR buf, LONG, unsigned int, HLOCAL* hInf) {
    *hInf = nullptr;
    switch (CaseOf(buf)) {
    case 'a': {  // two records without an end record, texts filled to the brim
        std::vector<SusieFileInfo> entries(2);
        for (SusieFileInfo& e : entries) {
            std::memset(&e, 'z', sizeof e);
            e.position = 0;
        }
        *hInf = MakeList(entries);
        return kSpiSuccess;
    }
    case 'b':  // success without a list
        return kSpiSuccess;
    case 'c':  // a failure that still hands over a list
        *hInf = MakeList({Entry("", "a.bin", 0), SusieFileInfo{}});
        return kSpiBrokenData;
    case 'd':  // GetFileInfo will fail
    case 'e':
        *hInf = MakeList({Entry("", "one.bin", 0), Entry("sub\\", "two.bin", 1), Entry("sub\\", "", 2),
                          Entry("", "three.bin", 3), SusieFileInfo{}});
        return kSpiSuccess;
    default:
        return kSpiUnknownFormat;
    }
}

// Fills in the entry's CRC from its name, so that a host can see the call reached it.
SPI_EXPORT int WINAPI GetFileInfo(LPSTR buf, LONG, LPSTR filename, unsigned int, SusieFileInfo* info) {
    const char which = CaseOf(buf);
    if (which == 'd') return kSpiBrokenData;
    if (which == 'e') {
        const std::string name = filename;
        if (name != "one.bin" && name != "sub\\two.bin" && name != "sub\\" && name != "three.bin")
            return kSpiUnknownFormat;
        info->crc = static_cast<uint32_t>(name.size());
    }
    return kSpiSuccess;
}

SPI_EXPORT int WINAPI GetFile(LPSTR, LONG len, LPSTR dest, unsigned int flag, SpiProgressCallback, LONG) {
    if ((flag & kSpiOutputMask) != kSpiOutputMemory) return kSpiNotImplemented;
    HLOCAL* out = reinterpret_cast<HLOCAL*>(dest);
    *out = nullptr;
    switch (len) {
    case 0:
        *out = testplugin::MakeBlock(kFirstMember, sizeof kFirstMember - 1, sizeof kFirstMember - 1);
        return kSpiSuccess;
    case 1:  // a failure that still hands over bytes
        *out = testplugin::MakeBlock(kFirstMember, 4, 4);
        return kSpiBrokenData;
    default:  // success without bytes
        return kSpiSuccess;
    }
}
