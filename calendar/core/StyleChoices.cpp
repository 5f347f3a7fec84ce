/*
 * Filters the enumerated font faces, builds the size list and finds the item for a stored value,
 * all on plain values without touching a window.
 */
#include "calendar/core/StyleChoices.h"

#include <algorithm>

#include "calendar/core/CalendarStyle.h"

bool IsOfferedFontFace(int fontType, int charSet, const char* fullName) {
    if (fontType != kTrueTypeFontType) return false;
    if (charSet != kAnsiCharSet && charSet != kShiftJisCharSet) return false;
    return fullName && fullName[0] != '\0' && fullName[0] != '$' && fullName[0] != '@';
}

std::vector<std::string> FontSizeItems() {
    std::vector<std::string> items;
    for (int size = kMinFontSize; size <= kMaxFontSize; ++size) items.push_back(std::to_string(size));
    return items;
}

int ItemShowing(const std::vector<std::string>& items, const std::string& value) {
    // Each item begins with the empty text, so without this the prefix search would pick the first
    // one.
    if (value.empty()) return -1;
    auto found = std::find(items.begin(), items.end(), value);
    if (found == items.end()) {
        // With the font sizes, "1" equals no item and selects "10", the first that begins with it.
        found = std::find_if(items.begin(), items.end(),
                             [&](const std::string& item) { return item.compare(0, value.size(), value) == 0; });
    }
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}
