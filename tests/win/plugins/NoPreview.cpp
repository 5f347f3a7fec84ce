// A picture plug-in that lacks GetPreview: a host must not count it.
#include "tests/win/plugins/TestPlugin.h"

constexpr const char* kTexts[] = {kSpiPictureVersion, "No Preview Plug-in", "*.*", "Anything"};

SPI_EXPORT int WINAPI GetPluginInfo(int infono, LPSTR buf, int buflen) {
    return CopyPluginInfo(PluginTexts(kTexts), infono, buf, buflen);
}

SPI_EXPORT int WINAPI IsSupported(LPSTR, DWORD) { return 1; }

SPI_EXPORT int WINAPI GetPictureInfo(LPSTR, LONG, unsigned int, SusiePictureInfo*) { return kSpiNotImplemented; }

SPI_EXPORT int WINAPI GetPicture(LPSTR, LONG, unsigned int, HLOCAL*, HLOCAL*, SpiProgressCallback, LONG) {
    return kSpiNotImplemented;
}
