// The versions of the picture libraries the program is linked with, as their
// headers give them.
#pragma once

#include <string>

std::string JpegLibraryVersion();  // libjpeg-turbo, "2.1.5"
std::string PngLibraryVersion();   // libpng, "1.6.39"
std::string ZlibVersion();         // zlib, "1.2.13"
