// Synthetic pictures for the benchmarks: smooth shapes with a little grain, so
// codecs and filters see something closer to a photo than noise or a flat
// colour. The same size and seed always give the same bytes.
#pragma once

#include <cstdint>
#include <string>

#include "base/PackedDib.h"

constexpr uint32_t kPictureSeed = 20240601;

PackedDib MakePicture(int width, int height, uint32_t seed = kPictureSeed);

// A desktop-like screenshot: a gradient wallpaper, icons with captions,
// overlapping windows with title bars, anti-aliased text, toolbars and one
// photo-like pane each, and a taskbar. Sharp edges and flat areas, the kind of
// picture an album of a screen holds besides photos.
PackedDib MakeScreenshot(int width, int height, uint32_t seed = kPictureSeed);

// The JPEG photo at jpegPath enlarged to width x height with our cubic
// resize; empty when the photo cannot be read.
PackedDib EnlargedPhoto(const char* jpegPath, int width, int height);

// The files the benchmarks and the comparison tools share, inside folder.
std::string PicturePath(const std::string& folder, const char* name);
// Writes 4000x3000.jpg, 4000x3000.png, 640x480.png, 1x1.jpg and 1x1.png into
// folder (which must exist); false when one cannot be written.
bool WritePictures(const std::string& folder);
