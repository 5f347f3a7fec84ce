// "Holiday.txt": the text read whole and in pieces, written back and read
// again, each entry shown as the holiday editor's row, and a month of a year
// the input chooses marked by the table.
#include <cstring>
#include <vector>

#include "calendar/core/HolidayRows.h"
#include "calendar/core/HolidayText.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = TextOf(data, size);
    HolidayTable table{};
    const int stored = ParseHolidayText(text, table);
    FUZZ_REQUIRE(stored >= 0 && stored <= kHolidaySlots);

    // Blocks of a length the first byte chooses give the same table.
    const size_t piece = size ? data[0] % 17 + 1 : 1;
    HolidayTable pieces{};
    HolidayTextReader reader(pieces);
    for (size_t at = 0; at < size; at += piece) reader.Feed(text.data() + at, std::min(piece, size - at));
    reader.Finish();
    FUZZ_REQUIRE(reader.Stored() == stored);
    FUZZ_REQUIRE(std::memcmp(&pieces, &table, sizeof table) == 0);

    // What is written reads back as the same entries, but for those a partial
    // parse left without a day: they mark no day and are dropped on reading.
    const std::string written = FormatHolidayText(table);
    HolidayTable again{};
    ParseHolidayText(written, again);
    std::vector<const HolidayEntry*> kept;
    for (const int slot : holidayrows::UsedSlots(table))
        if (table[slot].day != 0) kept.push_back(&table[slot]);
    const std::vector<int> reread = holidayrows::UsedSlots(again);
    FUZZ_REQUIRE(reread.size() == kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        FUZZ_REQUIRE(std::memcmp(kept[i], &again[reread[i]], sizeof(HolidayEntry)) == 0);

    for (const int slot : holidayrows::UsedSlots(table)) {
        const HolidayEntry& entry = table[slot];
        FUZZ_REQUIRE(std::memchr(entry.name, 0, sizeof entry.name));
        FUZZ_REQUIRE(holidayrows::SplitColumns(holidayrows::RowText(entry)).size() ==
                     static_cast<size_t>(holidayrows::kColumnCount));
        FUZZ_REQUIRE(holidayrows::NameOf(entry).size() < sizeof entry.name);
    }

    const int year = 1890 + (size > 1 ? data[1] : 0);  // 1890 to 2145: the equinox years and beyond
    const int month = size > 2 ? data[2] % 12 + 1 : 3;
    for (const SubstituteRule rule : {SubstituteRule::Monday, SubstituteRule::NextFreeDay}) {
        const MonthModel model = BuildMonth(year, month, table, rule);
        FUZZ_REQUIRE(model.days == DaysInMonth(year, month));
        for (int d = 1; d <= model.days; ++d)
            FUZZ_REQUIRE(model.dayClass[d] != DayClass::Sunday || model.weekday[d] == kSunday);
    }
    return 0;
}
