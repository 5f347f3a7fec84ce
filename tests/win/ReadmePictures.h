// The README's and the help's pictures, taken from the real windows by
// `make pictures` (tools/pictures.sh): test programs of their own suites,
// ReadmePictures*, which `make test` leaves out. Each writes its PNG files
// into the folder PINWALL_PICTURES_FOLDER names (docs/ under Wine's drive).
#pragma once

#include <string>

// PINWALL_PICTURES_FOLDER with a separator at the end; a failure of the
// calling picture program when it is not set.
std::string ReadmePicturesFolder();
