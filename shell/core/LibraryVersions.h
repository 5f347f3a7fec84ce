// The versions of the picture libraries the program and its plug-ins are
// linked with, as their headers give them; libwebp's as the build gives it.
#pragma once

#include <string>

std::string JpegLibraryVersion();  // libjpeg-turbo, "2.1.5"
std::string PngLibraryVersion();   // libpng, "1.6.39"
std::string ZlibVersion();         // zlib, "1.2.13"
// libwebp with the Debian revision whose patches it carries, "1.2.4 (Debian 1.2.4-0.2+deb12u1)"
std::string WebpLibraryVersion();
