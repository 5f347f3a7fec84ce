#include "shell/core/SettingsRules.h"

#include <algorithm>

namespace settings_rules {

namespace {
constexpr int kSmallestSide = 32;
constexpr int kSideStep = 16;
}  // namespace

int ThumbnailPosition(int storedSide) {
    // Integer division rounds towards zero; a side below 32 goes to the first position.
    const int position = storedSide < kSmallestSide ? 0 : (storedSide - kSmallestSide) / kSideStep;
    return std::min(position, kThumbnailPositions - 1);
}

int ThumbnailSide(int position) {
    const int kept = std::clamp(position, 0, kThumbnailPositions - 1);
    return kSmallestSide + kept * kSideStep;
}

std::string RunCommand(const std::string& executablePath) { return "\"" + executablePath + "\""; }

}  // namespace settings_rules
