#include "shell/core/LibraryVersions.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace {

// The libraries' own run-time answers are the reference for the two that have one.
TEST(LibraryVersionsTest, MatchTheLinkedLibraries) {
    EXPECT_EQ(PngLibraryVersion(), png_get_libpng_ver(nullptr));
    EXPECT_EQ(ZlibVersion(), zlibVersion());
}

// libjpeg-turbo gives its version only as a number in its header; its text form
// is the same version spelled out.
TEST(LibraryVersionsTest, JpegVersionSpellsOutTheNumber) {
#define PINWALL_TEXT_OF(x) #x
#define PINWALL_TEXT(x) PINWALL_TEXT_OF(x)
    EXPECT_EQ(JpegLibraryVersion(), PINWALL_TEXT(LIBJPEG_TURBO_VERSION));
#undef PINWALL_TEXT
#undef PINWALL_TEXT_OF
}

}  // namespace
