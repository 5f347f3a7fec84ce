// One part of a local date and time, chosen by number.
#pragma once

struct LocalTime {
    int year;
    int month;   // 1 to 12
    int day;     // 1 to 31
    int hour;
    int minute;
    int second;
};

// 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second; any other kind gives 0.
int SelectTimePart(const LocalTime& time, int kind);
