// A picture plug-in that delivers broken or odd bitmaps, chosen by the letter
// after "BADPIC" at the start of the input; its name text fills the whole
// buffer without a terminating NUL.
#include "tests/win/plugins/TestPlugin.h"

namespace {

constexpr char kMagic[] = "BADPIC";
constexpr size_t kCaseAt = sizeof kMagic - 1;

struct Bitmap {
    BITMAPINFOHEADER header;
    DWORD extra[3];  // masks or colours after the header
};

Bitmap Header(LONG width, LONG height, WORD bits) {
    Bitmap b{};
    b.header.biSize = sizeof b.header;
    b.header.biWidth = width;
    b.header.biHeight = height;
    b.header.biPlanes = 1;
    b.header.biBitCount = bits;
    return b;
}

// Rows of a 1 x 2 top-down picture: red on top, blue below.
const unsigned char kRedOverBlue[8] = {0, 0, 255, 0, 255, 0, 0, 0};

int Deliver(const Bitmap& b, size_t infoBytes, size_t infoSize, const void* rows, size_t rowBytes,
            size_t rowSize, HLOCAL* hBInfo, HLOCAL* hBm) {
    *hBInfo = testplugin::MakeBlock(&b, infoBytes, infoSize);
    *hBm = testplugin::MakeBlock(rows, rowBytes, rowSize);
    return kSpiSuccess;
}

int Misbehave(char which, HLOCAL* hBInfo, HLOCAL* hBm) {
    const unsigned char grey[64] = {};
    switch (which) {
    case 'a':  // success without handles
        return kSpiSuccess;
    case 'b':  // a failure that still hands over a good picture
        Deliver(Header(1, 1, 24), 40, 40, grey, 4, 4, hBInfo, hBm);
        return kSpiBrokenData;
    case 'c':  // 100 rows announced, 2 delivered
        return Deliver(Header(1, 100, 24), 40, 40, grey, 8, 8, hBInfo, hBm);
    case 'd': {  // a header size far past the information block
        Bitmap b = Header(1, 1, 24);
        b.header.biSize = 5000;
        return Deliver(b, 40, 40, grey, 4, 4, hBInfo, hBm);
    }
    case 'e':  // an 8-bit picture without its colour table
        return Deliver(Header(2, 1, 8), 40, 40, "\x01\x02\0\0", 4, 4, hBInfo, hBm);
    case 'f':  // top-down rows
        return Deliver(Header(1, -2, 24), 40, 40, kRedOverBlue, 8, 8, hBInfo, hBm);
    case 'g': {  // 5-6-5 bit fields
        Bitmap b = Header(2, 2, 16);
        b.header.biCompression = BI_BITFIELDS;
        b.extra[0] = 0xF800;
        b.extra[1] = 0x07E0;
        b.extra[2] = 0x001F;
        return Deliver(b, sizeof b, sizeof b, grey, 8, 8, hBInfo, hBm);
    }
    case 'h':  // an empty pixel block
        return Deliver(Header(1, 1, 24), 40, 40, grey, 0, 0, hBInfo, hBm);
    case 'i':  // blocks far larger than the picture
        return Deliver(Header(1, -2, 24), 40, 4096, kRedOverBlue, 8, 65536, hBInfo, hBm);
    default:
        return kSpiUnknownFormat;
    }
}

}  // namespace

constexpr const char* kTexts[] = {kSpiPictureVersion, "", "*.bad", "Broken picture"};

SPI_EXPORT int WINAPI GetPluginInfo(int infono, LPSTR buf, int buflen) {
    if (infono == kSpiInfoName) {  // the whole buffer, without an end
        std::memset(buf, 'X', buflen);
        return buflen;
    }
    return CopyPluginInfo(PluginTexts(kTexts), infono, buf, buflen);
}

SPI_EXPORT int WINAPI IsSupported(LPSTR, DWORD dw) { return testplugin::SampleStartsWith(dw, kMagic); }

SPI_EXPORT int WINAPI GetPictureInfo(LPSTR, LONG, unsigned int, SusiePictureInfo*) { return kSpiNotImplemented; }

SPI_EXPORT int WINAPI GetPicture(LPSTR buf, LONG len, unsigned int flag, HLOCAL* hBInfo, HLOCAL* hBm, SpiProgressCallback,
                      LONG) {
    *hBInfo = *hBm = nullptr;
    const std::string input = testplugin::ReadInput(buf, len, flag);
    if (input.size() <= kCaseAt) return kSpiReadError;
    return Misbehave(input[kCaseAt], hBInfo, hBm);
}

SPI_EXPORT int WINAPI GetPreview(LPSTR, LONG, unsigned int, HLOCAL*, HLOCAL*, SpiProgressCallback, LONG) {
    return kSpiNotImplemented;
}
