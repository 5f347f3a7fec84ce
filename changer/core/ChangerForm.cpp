/*
 * Holds the rules of the settings form as plain functions that need no window. A daily time moves
 * between three shapes: six stored digits, a TimeOfDay and a list row. Rows are compared as text,
 * which matches time order because each number is padded to two places and a blank sorts before a
 * digit. The remaining functions shuffle rows, write numbered keys and work out which controls are
 * enabled.
 */
#include "changer/core/ChangerForm.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int kShuffleRounds = 200;
constexpr int kNumberedKeys = 99;
// Serves both printing and parsing, so a change to it affects both DailyTimeRow and
// ParseDailyTimeRow.
constexpr char kRowFormat[] = "%2d時 %2d分 %2d秒にチェンジする";

// Reads up to two digits and stops at the first other character or the end, so missing digits
// count as 0: "0730" becomes 7, 30 and 0.
int Digits(const std::string& text, size_t at) {
    int value = 0;
    for (size_t i = at; i < at + 2 && i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') break;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string DailyTimeRow(TimeOfDay time) {
    char row[64];
    std::snprintf(row, sizeof row, kRowFormat, time.hour, time.minute, time.second);
    return row;
}

bool ParseDailyTimeRow(const std::string& row, TimeOfDay& time) {
    // When this returns false, time may already hold the fields read before the mismatch.
    return std::sscanf(row.c_str(), kRowFormat, &time.hour, &time.minute, &time.second) == 3;
}

std::string StoredTime(TimeOfDay time) {
    char stored[16];
    std::snprintf(stored, sizeof stored, "%02d%02d%02d", time.hour, time.minute, time.second);
    return stored;
}

TimeOfDay ParseStoredTime(const std::string& stored) { return {Digits(stored, 0), Digits(stored, 2), Digits(stored, 4)}; }

size_t SortedPosition(const std::vector<std::string>& rows, const std::string& row) {
    // Needs sorted rows. A row already present gives the position of its first match, one beyond
    // all others gives the size.
    return static_cast<size_t>(std::lower_bound(rows.begin(), rows.end(), row) - rows.begin());
}

std::vector<std::string> DailyTimeRows(const std::vector<std::string>& storedTimes) {
    std::vector<std::string> rows;
    for (const std::string& stored : storedTimes) rows.push_back(DailyTimeRow(ParseStoredTime(stored)));
    // Sorting comes first because unique drops only neighbouring duplicates. "0730" and "073000"
    // give the same row and end up as one.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void ShuffleRows(std::vector<std::string>& rows, const RandomDraw& draw) {
    const int count = static_cast<int>(rows.size());
    // An empty list must leave here, as the remainder by zero below is undefined. The draw must
    // not be negative, or the index would fall outside the rows.
    if (count == 0) return;
    for (int round = 0; round < kShuffleRounds; ++round) {
        const int a = draw() % count;
        const int b = draw() % count;
        if (a != b) std::swap(rows[static_cast<size_t>(a)], rows[static_cast<size_t>(b)]);
    }
}

void WriteNumbered(const std::vector<std::string>& values,
                   const std::function<void(int, const std::string&)>& write) {
    int index = 0;
    for (; index < static_cast<int>(values.size()) && index < kNumberedKeys; ++index)
        write(index, values[static_cast<size_t>(index)]);
    // The empty value ends the list for a reader that stops at the first one. Two values fill keys
    // 0 and 1 and clear 2 and 3; 99 or more fill 0 to 98 and clear only 99.
    write(index, "");
    if (index < kNumberedKeys) write(index + 1, "");
}

ChangerEnabling EnablingOf(const ChangerFormState& s) {
    ChangerEnabling e{};
    const bool foldersUsed = s.folderEntry == 1 || s.folderEntry == 2;
    const bool selected = s.selectedFolder >= 0;
    e.folders = foldersUsed;
    e.folderUp = foldersUsed && selected && s.selectedFolder > 0;
    // With three folders, row 0 can only move down and row 2 only up.
    e.folderDown = foldersUsed && selected && s.selectedFolder < s.folderCount - 1;
    e.shuffle = foldersUsed && s.folderCount > 1;
    e.folderAdd = foldersUsed && s.folderCount < changer_list::kMaxFolders;
    e.folderDelete = foldersUsed && selected;
    e.colour = s.backMode == 1;
    e.stepTime = s.stepFlag;
    e.dailyTimes = s.dailyFlag;
    // The same limit as in WriteNumbered, so a time that can be added also has a key to be stored
    // under.
    e.timeAdd = s.dailyFlag && s.timeCount < kNumberedKeys;
    e.timeDelete = s.dailyFlag && s.timeSelected;
    e.loadLimit = s.loadCheck;
    e.sound = s.soundFlag;
    return e;
}

// Both timings may be on together. When neither is, the one just clicked is switched on again, so
// clearing the step box while the daily one is off sets stepFlag back to true.
void KeepOneTiming(bool& stepFlag, bool& dailyFlag, bool stepWasClicked) {
    if (stepFlag || dailyFlag) return;
    (stepWasClicked ? stepFlag : dailyFlag) = true;
}
