// "CangerList.ini" entries: each line of the input is a stored entry, resolved
// beside the program as the changer opens it; the same names as one folder's
// files put in each order, the draws taken from the input's bytes; a change
// in each direction from a stored position the first bytes give.
#include <algorithm>
#include <cstring>
#include <vector>

#include "changer/core/ChangerList.h"
#include "changer/core/ChangerSteps.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr char kProgramFolder[] = "C:\\PinWall\\";
// The profile read takes at most this many bytes of an entry, terminator included.
constexpr size_t kEntryBytes = 260;

// The loop runs while start is at most the size, so an empty text gives one empty line and "a\n"
// gives "a" and "". The result is never empty, and each line is cut to 259 bytes.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, std::min(end - start, kEntryBytes - 1)));
        start = end + 1;
    }
    return lines;
}

// Copies stop one byte short of each array, so the zeroed entry keeps its terminator however long
// the name is.
FileEntry FileNamed(const std::string& name) {
    FileEntry entry{};
    entry.kind = kEntryFile;
    const size_t length = std::min(name.size(), sizeof entry.name - 1);
    std::memcpy(entry.name, name.data(), length);
    std::memcpy(entry.path, name.data(), std::min(length, sizeof entry.path - 1));
    return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(TextOf(data, size).c_str());
    const std::vector<std::string> lines = LinesOf(text);
    std::vector<FileEntry> files;
    for (const std::string& line : lines) {
        const std::string resolved = ResolveListEntry(line, kProgramFolder);
        // Resolving may only put something in front of an entry, and an empty one stays empty. The
        // length is checked first because the subtraction in the suffix comparison would wrap on a
        // shorter result.
        FUZZ_REQUIRE(line.empty() == resolved.empty());
        FUZZ_REQUIRE(resolved.size() >= line.size());
        FUZZ_REQUIRE(resolved.compare(resolved.size() - line.size(), line.size(), line) == 0);
        files.push_back(FileNamed(line));
    }

    size_t next = 0;
    // Each draw joins two bytes into 0 to 32767: 1 and 2 give 1 << 7 | 2 = 130. The position is
    // shared by all later draws and wraps at the input's end; an empty input draws 0.
    const RandomDraw draw = [&]() {
        if (size == 0) return 0;
        const int value = (data[next % size] << 7 | data[(next + 1) % size]) & 0x7FFF;
        next += 2;
        return value;
    };
    for (const int order : {0, 1, 2}) {
        std::vector<FileEntry> ordered = files;
        OrderEntries(ordered, order, draw);
        FUZZ_REQUIRE(ordered.size() == files.size());
        // Order 0 must ascend and order 1 descend, equal names being fine in both; for order 2
        // only the entry count is checked.
        for (size_t i = 1; order < 2 && i < ordered.size(); ++i) {
            const int step = std::strcmp(ordered[i - 1].name, ordered[i].name);
            FUZZ_REQUIRE(order == 0 ? step <= 0 : step >= 0);
        }
    }
    // One draw has at most 32768 values, so the counts sit on and just past that limit, and far
    // beyond it.
    for (const int count : {1, 7, 32768, 32769, 1 << 30}) {
        const int index = RandomIndex(count, draw);
        FUZZ_REQUIRE(index >= 0 && index < count);
    }
    int index = 0;
    // Under four bytes the index stays 0; otherwise it can be negative or far past the list, which
    // the key and the changes below must bear.
    if (size >= 4) std::memcpy(&index, data, sizeof index);
    const std::string key = ListKey(index);
    FUZZ_REQUIRE(key.compare(0, 4, "LIST") == 0);

    const int count = static_cast<int>(lines.size());
    // The state query answers for any index, while showing demands one inside the list, so a
    // change that shows without a valid position stops the run.
    const EntryActions entries{[&](int at) {
                                   if (at < 0 || at >= count) return EntryState::PastTheEnd;
                                   return lines[static_cast<size_t>(at)].empty() ? EntryState::Unusable
                                                                                 : EntryState::Usable;
                               },
                               [&](int at) {
                                   FUZZ_REQUIRE(at >= 0 && at < count);
                                   return ShowOutcome::Shown;
                               }};
    for (const ChangeDirection direction : {ChangeDirection::Next, ChangeDirection::Previous, ChangeDirection::Random}) {
        const ChangeResult result = RunChange(direction, count, index, draw, entries);
        FUZZ_REQUIRE(!result.shown || (result.index >= 0 && result.index < count));
    }
    return 0;
}
