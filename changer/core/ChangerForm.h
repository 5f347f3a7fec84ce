// The rules of the changer's settings window without the window: the daily
// time rows and their stored form, the numbered keys' empty ends, the folder
// shuffle, which controls are enabled, and that one timing mode stays on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "changer/core/ChangerList.h"

struct TimeOfDay {
    int hour;
    int minute;
    int second;
};

// The daily list's row "%2d時 %2d分 %2d秒にチェンジする".
std::string DailyTimeRow(TimeOfDay time);
// A row read back with that format; false when it is none.
bool ParseDailyTimeRow(const std::string& row, TimeOfDay& time);
// The stored "hhmmss" form, and reading it back ("%02d%02d%02d", missing parts 0).
std::string StoredTime(TimeOfDay time);
TimeOfDay ParseStoredTime(const std::string& stored);

// Where a row goes in rows kept in ascending byte order.
size_t SortedPosition(const std::vector<std::string>& rows, const std::string& row);
// The daily list's rows of stored times (keys edited by hand included):
// ascending, each time once, as "←追加" keeps them and searches them.
std::vector<std::string> DailyTimeRows(const std::vector<std::string>& storedTimes);

// 200 times: a = r mod n, then b = r mod n; exchanges rows a and b when they differ.
void ShuffleRows(std::vector<std::string>& rows, const RandomDraw& draw);

// Writes values under PREFIX_00, PREFIX_01, ... through write(index, value),
// then an empty value at the next index and, when that is below 99, one at
// the index after it too.
void WriteNumbered(const std::vector<std::string>& values, const std::function<void(int, const std::string&)>& write);

// The controls' current values the enabling rules look at.
struct ChangerFormState {
    int folderEntry;
    int folderCount;
    int selectedFolder;  // -1 for none
    int backMode;
    bool stepFlag;
    bool dailyFlag;
    int timeCount;
    bool timeSelected;
    bool loadCheck;
    bool soundFlag;
};

struct ChangerEnabling {
    bool folders, folderUp, folderDown, shuffle, folderAdd, folderDelete;
    bool colour;
    bool stepTime;
    bool dailyTimes, timeAdd, timeDelete;
    bool loadLimit;
    bool sound;
};

ChangerEnabling EnablingOf(const ChangerFormState& state);

// After a timing box was clicked: when both are now clear, the one just
// cleared is checked again.
void KeepOneTiming(bool& stepFlag, bool& dailyFlag, bool stepWasClicked);
