/*
 * Checks the text form of the holiday table: reading it into slots, writing it back, and the
 * calendar that the default text yields. A line holds six numbers and a name behind six commas,
 * and the reader fills slots from the front, so everything past the stored count must be empty.
 * Lines are judged one at a time; a bad one is skipped without using a slot or disturbing the
 * next. The same reader takes a whole text or pieces of it, and must be told when the input is
 * finished. Many tests check the bytes behind a name's terminator as well, because whole tables
 * are compared as memory.
 */
#include "calendar/core/HolidayText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The six numbers in the order they have on a line, without the name, so that one comparison
// covers them all.
struct Numbers {
    int month, day, substitute, rule, ordinal, weekday;
    bool operator==(const Numbers& o) const {
        return month == o.month && day == o.day && substitute == o.substitute && rule == o.rule &&
               ordinal == o.ordinal && weekday == o.weekday;
    }
};

// Lets a failed comparison print the numbers as they would stand in the text; GoogleTest finds the
// operator because it is in the namespace of Numbers.
std::ostream& operator<<(std::ostream& out, const Numbers& n) {
    return out << n.month << "," << n.day << "," << n.substitute << "," << n.rule << "," << n.ordinal << ","
               << n.weekday;
}

Numbers NumbersOf(const HolidayEntry& e) { return {e.month, e.day, e.substitute, e.rule, e.ordinal, e.weekday}; }

// Every name byte after the terminator is zero, so the whole slot compares.
bool NameIsClean(const HolidayEntry& e) {
    // If there is no terminator, find gives the end of the field, and the name counts as not
    // clean.
    const char* const end = std::find(e.name, e.name + sizeof e.name, '\0');
    return end != e.name + sizeof e.name && std::all_of(end, e.name + sizeof e.name, [](char c) { return c == '\0'; });
}

// Looks at the first name byte only; bytes left behind it are the concern of NameIsClean.
bool IsEmptySlot(const HolidayEntry& e) { return NumbersOf(e) == Numbers{0, 0, 0, 0, 0, 0} && e.name[0] == '\0'; }

// The bytes of a literal, NULs inside included.
template <std::size_t N>
std::string WithNuls(const char (&bytes)[N]) {
    // The given length keeps inner NULs, where a string made from the bare pointer would stop at
    // the first. One is taken off for the terminator the compiler adds.
    return std::string(bytes, N - 1);
}

// Holds a table together with the count its parse returned. The table is zeroed before the
// constructor body runs, so the slots a test looks at always have a value.
struct Parsed {
    HolidayTable table{};
    int stored = 0;
    explicit Parsed(const std::string& text) { stored = ParseHolidayText(text, table); }
};

TEST(HolidayText, DefaultTableHoldsTodaysNationalHolidays) {
    struct Row {
        Numbers numbers;
        const char* name;
    } const expected[] = {
        {{1, 1, 1, 0, 0, 0}, "元日"},        {{1, 1, 0, 1, 1, 1}, "成人の日"},   {{2, 11, 1, 0, 0, 0}, "建国記念の日"},
        {{2, 23, 1, 0, 0, 0}, "天皇誕生日"}, {{3, 1, 1, 2, 0, 0}, "春分の日"},  {{4, 29, 1, 0, 0, 0}, "昭和の日"},
        {{5, 3, 1, 0, 0, 0}, "憲法記念日"},  {{5, 4, 1, 0, 0, 0}, "みどりの日"}, {{5, 5, 1, 0, 0, 0}, "こどもの日"},
        {{7, 1, 0, 1, 2, 1}, "海の日"},      {{8, 11, 1, 0, 0, 0}, "山の日"},    {{9, 1, 0, 1, 2, 1}, "敬老の日"},
        {{9, 1, 1, 2, 0, 0}, "秋分の日"},   {{10, 1, 0, 1, 1, 1}, "スポーツの日"},
        {{11, 3, 1, 0, 0, 0}, "文化の日"},   {{11, 23, 1, 0, 0, 0}, "勤労感謝の日"},
    };
    const Parsed parsed{std::string(DefaultHolidayText())};
    // A different count must stop the test here, since the loop uses it to index the expected
    // rows.
    ASSERT_EQ(parsed.stored, static_cast<int>(std::size(expected)));
    for (int i = 0; i < parsed.stored; ++i) {
        EXPECT_EQ(NumbersOf(parsed.table[i]), expected[i].numbers) << i;
        EXPECT_STREQ(parsed.table[i].name, expected[i].name) << i;
    }
    EXPECT_TRUE(IsEmptySlot(parsed.table[parsed.stored]));
    // Writing the parsed table gives the default text back byte for byte, so it must hold nothing
    // the table cannot store, such as a comment line.
    EXPECT_EQ(FormatHolidayText(parsed.table), DefaultHolidayText());
}

// The days off of 2026 in Japan, against the default table. 22 September lies
// between two holidays: no entry covers it, and it is marked all the same.
TEST(HolidayText, DefaultTableGivesTheDaysOffOf2026) {
    struct Day {
        int month, day;
        bool underMondayRule;  // the block calendars pay a day off on the Monday only
    } const daysOff[] = {
        {1, 1, true},  {1, 12, true}, {2, 11, true},  {2, 23, true}, {3, 20, true},  {4, 29, true},
        {5, 4, true},  {5, 5, true},  {5, 6, false},  {7, 20, true}, {8, 11, true},  {9, 21, true},
        {9, 22, true}, {9, 23, true}, {11, 3, true}, {10, 12, true}, {11, 23, true},
    };  // 3 May, a Sunday, keeps its class: its day off is 6 May
    const Parsed parsed{std::string(DefaultHolidayText())};
    // The two rules differ on one date. 3 May 2026 is a Sunday and 4 and 5 May are holidays
    // themselves, so the next free day is Wednesday, 6 May; the Monday rule reaches only the 4th,
    // which is marked already.
    for (SubstituteRule rule : {SubstituteRule::NextFreeDay, SubstituteRule::Monday}) {
        std::set<std::pair<int, int>> expected;
        for (const Day& d : daysOff)
            if (rule == SubstituteRule::NextFreeDay || d.underMondayRule) expected.insert({d.month, d.day});
        std::set<std::pair<int, int>> marked;
        for (int month = 1; month <= 12; ++month) {
            // The model's dayClass is indexed by the day of the month, from 1 to days, so index 0
            // is not looked at.
            const MonthModel model = BuildMonth(2026, month, parsed.table, rule);
            for (int d = 1; d <= model.days; ++d)
                if (model.dayClass[d] == DayClass::Holiday) marked.insert({month, d});
        }
        EXPECT_EQ(marked, expected) << (rule == SubstituteRule::Monday ? "Monday rule" : "next-free-day rule");
        const MonthModel may = BuildMonth(2026, 5, parsed.table, rule);
        EXPECT_EQ(may.dayClass[3], DayClass::Sunday);
        EXPECT_EQ(BuildMonth(2026, 9, parsed.table, rule).dayClass[22], DayClass::Holiday);
    }
}

// A line with fewer than six commas is dropped, but one with a number that cannot be read is
// stored up to that point: "5, 3,1,..." keeps month 5 and leaves the other numbers zero and the
// name empty. A field has to be a number in full, so "1x" gives 0, not 1. Signs are accepted,
// leading blanks are not.
TEST(HolidayText, LineRules) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Numbers> entries;
        std::vector<std::string> names;
    } const cases[] = {
        {"comment and empty lines", ";1,1,0,0,0,0,x\r\n\r\n\r\n;\r\n2,3,1,0,0,0,y\r\n", {{2, 3, 1, 0, 0, 0}}, {"y"}},
        {"five commas skipped", "1,1,0,0,0,x\r\n3,4,0,0,0,0,z\r\n", {{3, 4, 0, 0, 0, 0}}, {"z"}},
        {"commas in the name", "1,1,0,0,0,0,x,y\r\n2,2,0,0,0,0,,\r\n", {{1, 1, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0}},
         {"x,y", ","}},
        {"equinox rules", "3,1,1,2,0,0,春分の日\r\n9,1,0,2,0,0,秋分の日\r\n", {{3, 1, 1, 2, 0, 0}, {9, 1, 0, 2, 0, 0}},
         {"春分の日", "秋分の日"}},
        {"blanks and marks kept", "5,5,1,0,0,0, こども の日! \r\n", {{5, 5, 1, 0, 0, 0}}, {" こども の日! "}},
        {"empty name", "6,1,0,0,0,0,\r\n", {{6, 1, 0, 0, 0, 0}}, {""}},
        {"blank before the second number", "5, 3,1,0,0,0,x\r\n7,7,0,0,0,0,t\r\n",
         {{5, 0, 0, 0, 0, 0}, {7, 7, 0, 0, 0, 0}}, {"", "t"}},
        {"blank before the first number", " 5,3,1,0,0,0,x\r\n7,7,0,0,0,0,t\r\n",
         {{0, 0, 0, 0, 0, 0}, {7, 7, 0, 0, 0, 0}}, {"", "t"}},
        {"letters after a number", "5,3,1,0,1x,0,x\r\n", {{5, 3, 1, 0, 0, 0}}, {""}},
        {"an empty field", "5,3,,0,0,0,x\r\n", {{5, 3, 0, 0, 0, 0}}, {""}},
        {"signs", "+5,+3,-0,0,0,0,x\r\n", {{5, 3, 0, 0, 0, 0}}, {"x"}},
        {"weekday rule", "9,1,0,1,2,1,敬老の日\r\n", {{9, 1, 0, 1, 2, 1}}, {"敬老の日"}},
        {"LF, CR and no line end", "1,2,0,0,0,0,a\n3,4,0,0,0,0,b\r5,6,0,0,0,0,c",
         {{1, 2, 0, 0, 0, 0}, {3, 4, 0, 0, 0, 0}, {5, 6, 0, 0, 0, 0}}, {"a", "b", "c"}},
        {"nothing", "", {}, {}},
    };
    for (const Case& c : cases) {
        const Parsed parsed(c.text);
        ASSERT_EQ(parsed.stored, static_cast<int>(c.entries.size())) << c.what;
        for (int i = 0; i < parsed.stored; ++i) {
            EXPECT_EQ(NumbersOf(parsed.table[i]), c.entries[i]) << c.what << " #" << i;
            EXPECT_EQ(parsed.table[i].name, c.names[i]) << c.what << " #" << i;
            EXPECT_TRUE(NameIsClean(parsed.table[i])) << c.what << " #" << i;
        }
        EXPECT_TRUE(IsEmptySlot(parsed.table[parsed.stored])) << c.what;
    }
}

// Unlike an unreadable number, one that reads well but is out of range costs the whole line.
// 4294967296 is 2 to the 32nd and would become a valid weekday 0 if it wrapped. The equinox rule
// is refused in May, January and December, which have none.
TEST(HolidayText, NumbersOutOfRangeSkipTheLine) {
    const char* const lines[] = {
        "13,1,0,0,0,0,x", "0,1,0,0,0,0,x",  "-1,1,0,0,0,0,x", "5,0,0,0,0,0,x",  "5,32,0,0,0,0,x",
        "5,1,2,0,0,0,x",  "5,1,0,2,0,0,x",  "5,1,0,1,5,1,x",  "5,1,0,1,9,1,x",  "5,1,0,1,0,7,x",
        "5,1,0,1,0,-1,x", "99999999999999999999,1,0,0,0,0,x", "5,1,0,0,0,4294967296,x",
        "5,1,0,3,0,0,x",  "5,1,1,2,0,0,x",  "1,1,1,2,0,0,x",  "12,1,1,2,0,0,x",
    };
    for (const char* line : lines) {
        // The good line behind the bad one must land in slot 0, which shows that a skipped line
        // uses no slot.
        const Parsed parsed(std::string(line) + "\r\n7,7,0,0,0,0,kept\r\n");
        ASSERT_EQ(parsed.stored, 1) << line;
        EXPECT_EQ(NumbersOf(parsed.table[0]), (Numbers{7, 7, 0, 0, 0, 0})) << line;
    }
    // Out of range after a number that did not parse is never read.
    EXPECT_EQ(Parsed("5,x,0,0,0,9,y\r\n").stored, 1);
}

// The field keeps 43 bytes of text. One letter and 21 characters fit exactly, while 22 characters
// are cut to 21, or 42 bytes. In the last case the lead byte would fit as byte 43 but its trail
// byte would not, so both go.
TEST(HolidayText, ANameIsCutToItsFieldAtACharacterBoundary) {
    std::string wide;  // 22 double-byte characters, 44 bytes
    for (int i = 0; i < 22; ++i) wide += "祝";
    ASSERT_EQ(wide.size(), 44u);
    struct Case {
        std::string name;
        std::string stored;
    } const cases[] = {
        {std::string(50, 'n'), std::string(43, 'n')},
        {wide, wide.substr(0, 42)},
        {"a" + wide, "a" + wide.substr(0, 42)},
        {std::string(43, 'n'), std::string(43, 'n')},
        {"ab\x82", "ab\x82"},                           // a lead byte alone at the line's end stays a byte
        {std::string(42, 'n') + "\x82z", std::string(42, 'n')},  // a lead byte and its trail would pass 43
    };
    for (const Case& c : cases) {
        const Parsed parsed("1,1,0,0,0,0," + c.name + "\r\n");
        ASSERT_EQ(parsed.stored, 1);
        EXPECT_EQ(parsed.table[0].name, c.stored);
        EXPECT_TRUE(NameIsClean(parsed.table[0]));
    }
}

TEST(HolidayText, LongLinesAreCutAndTheirRestDropped) {
    // These 12 bytes and 243 fillers reach the limit of 255, so the text that looks like a line
    // starts at byte 256.
    const std::string head = "5,3,1,0,0,0,";
    // Past its 255th byte a 10,000-byte line looks like a line of its own; it is not read as one.
    std::string rest = std::string(kHolidayLineLimit - head.size(), 'n') + "2,2,0,0,0,0,y";
    rest.resize(10000, 'n');
    const Parsed parsed(head + rest + "\r\n5,4,1,0,0,0,b\r\n");
    ASSERT_EQ(parsed.stored, 2);
    EXPECT_EQ(std::string(parsed.table[0].name), rest.substr(0, 43));
    EXPECT_EQ(NumbersOf(parsed.table[1]), (Numbers{5, 4, 1, 0, 0, 0}));
    EXPECT_STREQ(parsed.table[1].name, "b");

    // The 255th byte is still read, the 256th no longer: the sixth comma there
    // ends the weekday field (zeros that fill the line) or is cut off.
    const std::string fiveFields = "5,3,1,0,0,";
    // Ten bytes of fields and 244 zeros put the sixth comma at byte 255. One more zero moves it to
    // byte 256, and the line that remains has five commas and is skipped. However long, the run of
    // zeros still reads as 0.
    const std::string zeros(kHolidayLineLimit - fiveFields.size() - 1, '0');
    EXPECT_EQ(Parsed(fiveFields + zeros + ",x\r\n").stored, 1) << "the sixth comma within the line";
    EXPECT_EQ(Parsed(fiveFields + zeros + "0,x\r\n").stored, 0) << "the sixth comma past the line's end";
}

TEST(HolidayText, BinaryBytesAndNulsStayInside) {
    const Parsed nulInName(WithNuls("5,3,1,0,0,0,ab\0cd\r\n"));
    ASSERT_EQ(nulInName.stored, 1);
    EXPECT_STREQ(nulInName.table[0].name, "ab");
    // The NUL ends the line after one comma, too few for an entry, whatever follows it.
    EXPECT_EQ(Parsed(WithNuls("5,3\0,1,0,0,0,x\r\n")).stored, 0);
    // After a NUL the rest of the line is dropped, never read as a line.
    EXPECT_EQ(Parsed(WithNuls("5,3,1,0,0,0,ab\0" "7,7,0,0,0,0,z\r\n")).stored, 1);

    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(1218);
    std::string noise(256 * 1024, '\0');
    // Commas make up about a seventh of the bytes and digits are favoured too, which raises the
    // chance of lines with enough fields to be parsed.
    for (char& c : noise) c = static_cast<char>(random() % 7 == 0 ? ',' : random() % 5 == 0 ? '0' + random() % 10 : random());
    const Parsed parsed(noise);
    for (int i = 0; i < kHolidaySlots; ++i) {
        const HolidayEntry& e = parsed.table[i];
        EXPECT_TRUE(NameIsClean(e)) << i;
        if (i >= parsed.stored) {
            EXPECT_TRUE(IsEmptySlot(e)) << i;
            continue;
        }
        // Zero is allowed for month and day here although the range check refuses it: it is what
        // stays in an entry whose number could not be read.
        EXPECT_TRUE(e.month >= 0 && e.month <= 12) << i;
        EXPECT_TRUE(e.day >= 0 && e.day <= 31) << i;
        EXPECT_TRUE(e.substitute == 0 || e.substitute == 1) << i;
        EXPECT_TRUE(e.rule >= kFixedDateRule && e.rule <= kLastRuleKind) << i;
        if (e.rule == kEquinoxRule) EXPECT_TRUE(HasEquinox(e.month)) << i;
        EXPECT_TRUE(e.ordinal >= 0 && e.ordinal <= 4) << i;
        EXPECT_TRUE(e.weekday >= 0 && e.weekday <= 6) << i;
    }
}

// Line i is named "#i", so a slot's name tells which line it came from. Over the first 372 lines
// each pair of month and day occurs once, 31 February among them: the reader checks the two fields
// separately, not against the calendar.
std::string ValidLines(int count, int firstMonth = 1) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string((firstMonth + i - 1) % 12 + 1) + "," + std::to_string(i % 31 + 1) + ",0,0,0,0,#" +
                std::to_string(i) + "\r\n";
    return text;
}

TEST(HolidayText, AtMost372EntriesAreRead) {
    const Parsed four00(ValidLines(400));
    EXPECT_EQ(four00.stored, kHolidaySlots);
    EXPECT_STREQ(four00.table[kHolidaySlots - 1].name, "#371");

    // 100,000 lines, most of them comments, the entries at the end.
    std::string text;
    // Odd lines are comments and even ones have four commas, too few for an entry. Neither kind
    // uses up a slot, so the 300 good lines fill slots 0 to 299.
    for (int i = 0; i < 99700; ++i) text += i % 2 ? ";comment\r\n" : "1,1,0,0,0\r\n";
    text += ValidLines(300);
    const Parsed many(text);
    EXPECT_EQ(many.stored, 300);
    EXPECT_STREQ(many.table[299].name, "#299");
    EXPECT_EQ(Parsed(ValidLines(100000)).stored, kHolidaySlots);
}

TEST(HolidayText, TextInPiecesReadsAsAWhole) {
    // The text mixes what a cut could upset: double-byte names, CR LF pairs, a line past the
    // length limit, a number that fails, and a last line without an end.
    const std::string text = std::string(DefaultHolidayText()) + ";x\r\n" + std::string(300, 'z') + "\r\n" +
                             "5, 3,0,0,0,0,p\r\n8,8,0,0,0,0,last";
    HolidayTable whole{};
    const int wholeCount = ParseHolidayText(text, whole);
    // Pieces of one byte part every CR from its LF and each lead byte from its trail byte, so the
    // reader has to carry its state from one Feed to the next.
    for (std::size_t piece : {1u, 2u, 7u, 255u, 256u}) {
        HolidayTable pieces{};
        HolidayTextReader reader(pieces);
        for (std::size_t at = 0; at < text.size(); at += piece)
            reader.Feed(text.data() + at, std::min(piece, text.size() - at));
        // Only Finish can tell that the last line is complete, as no line end follows it; its
        // entry must be in before the count is taken.
        reader.Finish();
        EXPECT_EQ(reader.Stored(), wholeCount) << piece;
        // Comparing raw memory works because unused name bytes are zero in both tables.
        EXPECT_EQ(std::memcmp(&pieces, &whole, sizeof whole), 0) << piece;
    }
}

TEST(HolidayText, ReadingClearsTheTableFirst) {
    HolidayTable table;
    // Filling the table with a non-zero byte shows whether the parse clears each slot itself or
    // relies on the caller.
    std::memset(&table, 0x5A, sizeof table);
    EXPECT_EQ(ParseHolidayText("1,1,0,0,0,0,a\r\n", table), 1);
    for (int i = 1; i < kHolidaySlots; ++i) EXPECT_TRUE(IsEmptySlot(table[i])) << i;
}

TEST(HolidayText, WritingSkipsEmptySlotsAndKeepsLinesWhole) {
    HolidayTable table{};
    table[0] = {1, 1, 1, 0, 0, 0, "元日"};
    table[5] = {9, 1, 0, 1, 2, 1, "敬老の日"};
    table[9] = {6, 6, 0, 0, 0, 0, "a,b"};  // written as typed and read back whole
    // A name is written only up to its line break; otherwise the y would start a line of its own
    // when the text is read.
    table[20] = {7, 7, 0, 0, 0, 0, "x\r\ny"};
    table[30] = {8, 8, 0, 0, 0, 0, ""};
    std::memset(table[30].name, 'w', sizeof table[30].name);  // no terminator
    const std::string text = FormatHolidayText(table);
    EXPECT_EQ(text, "1,1,1,0,0,0,元日\r\n9,1,0,1,2,1,敬老の日\r\n6,6,0,0,0,0,a,b\r\n7,7,0,0,0,0,x\r\n8,8,0,0,0,0," +
                        std::string(43, 'w') + "\r\n");
    // Empty slots leave no trace in the text, so the entries of slots 0, 5, 9, 20 and 30 come back
    // in slots 0 to 4: the order survives, the slot numbers do not.
    const Parsed back(text);
    ASSERT_EQ(back.stored, 5);
    EXPECT_STREQ(back.table[0].name, "元日");
    EXPECT_STREQ(back.table[1].name, "敬老の日");
    EXPECT_EQ(NumbersOf(back.table[2]), (Numbers{6, 6, 0, 0, 0, 0}));
    EXPECT_STREQ(back.table[2].name, "a,b");
    EXPECT_EQ(NumbersOf(back.table[3]), (Numbers{7, 7, 0, 0, 0, 0}));
    EXPECT_EQ(std::string(back.table[4].name), std::string(43, 'w'));
    EXPECT_EQ(FormatHolidayText(HolidayTable{}), "");
}

}  // namespace
