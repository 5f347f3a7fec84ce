#include "shell/core/LibraryVersions.h"

#include <cstddef>
#include <cstdio>

// jpeglib.h needs the standard library's FILE and size_t declared first.
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

std::string JpegLibraryVersion() {
    // The number is major x 1000000 + minor x 1000 + patch.
    constexpr long number = LIBJPEG_TURBO_VERSION_NUMBER;
    return std::to_string(number / 1000000) + "." + std::to_string(number / 1000 % 1000) + "." +
           std::to_string(number % 1000);
}

std::string PngLibraryVersion() { return PNG_LIBPNG_VER_STRING; }

std::string ZlibVersion() { return ZLIB_VERSION; }

std::string WebpLibraryVersion() {
    return std::string(PINWALL_WEBP_VERSION) + " (Debian " + PINWALL_WEBP_DEBIAN_VERSION + ")";
}
