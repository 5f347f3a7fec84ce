// A well-behaved picture plug-in with a 100-character name; it accepts files
// that start with "LONGNAME" and delivers a 1 x 1 white picture.
#include "tests/win/plugins/TestPlugin.h"

namespace {
constexpr char kName[] =
    "Long Name Plug-in 0123456789 abcdefghijklmnopqrstuvwxyz 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ 012345";
// sizeof also counts the terminating NUL, hence the minus 1; a change to the name's length stops
// the build.
static_assert(sizeof kName - 1 == 100, "the name is longer than the 79 characters a slot keeps");
constexpr char kMagic[] = "LONGNAME";
}  // namespace

constexpr const char* kTexts[] = {kSpiPictureVersion, kName, "*.lng", "Long name picture"};

SPI_EXPORT int WINAPI GetPluginInfo(int infono, LPSTR buf, int buflen) {
    return CopyPluginInfo(PluginTexts(kTexts), infono, buf, buflen);
}

SPI_EXPORT int WINAPI IsSupported(LPSTR, DWORD dw) { return testplugin::SampleStartsWith(dw, kMagic); }

SPI_EXPORT int WINAPI GetPictureInfo(LPSTR, LONG, unsigned int, SusiePictureInfo*) { return kSpiNotImplemented; }

// Ignores the input and flag, so each call builds the same picture in two fresh blocks.
SPI_EXPORT int WINAPI GetPicture(LPSTR, LONG, unsigned int, HLOCAL* hBInfo, HLOCAL* hBm, SpiProgressCallback, LONG) {
    // The fields not listed become zero, which makes biCompression BI_RGB.
    BITMAPINFOHEADER h{sizeof h, 1, 1, 1, 24};
    // One 24-bit pixel takes 3 bytes, and the fourth pads the row to a multiple of 4.
    const unsigned char white[4] = {255, 255, 255, 0};
    *hBInfo = testplugin::MakeBlock(&h, sizeof h, sizeof h);
    *hBm = testplugin::MakeBlock(white, sizeof white, sizeof white);
    return kSpiSuccess;
}

// Exported even as a stub, since a host must not count a picture plug-in that lacks it.
SPI_EXPORT int WINAPI GetPreview(LPSTR, LONG, unsigned int, HLOCAL*, HLOCAL*, SpiProgressCallback, LONG) {
    return kSpiNotImplemented;
}
