// Values the settings sheet converts between what is stored and what its
// controls show.
#pragma once

#include <string>

namespace settings_rules {

// The catalogue page's size slider: positions 0 to 4 for 32, 48, 64, 80 and 96 pixels.
constexpr int kThumbnailPositions = 5;
// The slider position of a stored thumbnail side: (side - 32) / 16, kept within the slider.
int ThumbnailPosition(int storedSide);
// The side stored for a slider position: (position + 2) x 16.
int ThumbnailSide(int position);

// The command the Run key starts: the executable's path in quotes, so that a
// folder with spaces starts the program and not a prefix of its path.
std::string RunCommand(const std::string& executablePath);

}  // namespace settings_rules
