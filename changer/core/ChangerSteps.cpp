#include "changer/core/ChangerSteps.h"

#include <cstdint>
#include <limits>

namespace {

constexpr int kMaxTries = 1000;
constexpr int kRandomRedraws = 10;

int Step(ChangeDirection direction, int count, const RandomDraw& draw) {
    switch (direction) {
    case ChangeDirection::Next:
        return 1;
    case ChangeDirection::Previous:
        return -1;
    case ChangeDirection::Random:
        break;
    }
    return RandomIndex(count, draw);
}

// The first candidate; a random step of 0 is drawn again as an index, up to
// ten draws in all, until it differs from nowPos. A stored nowPos may be any
// int, so the step is taken in 64 bits: beyond the int range lies past the end.
int64_t FirstCandidate(ChangeDirection direction, int count, int nowPos, const RandomDraw& draw) {
    const int step = Step(direction, count, draw);
    int64_t candidate = int64_t{nowPos} + step;
    if (direction != ChangeDirection::Random || step != 0) return candidate;
    for (int drawn = 1; drawn < kRandomRedraws && candidate == nowPos; ++drawn)
        candidate = RandomIndex(count, draw);
    return candidate;
}

EntryState CheckEntry(const EntryActions& entries, int64_t index) {
    const bool isInt = index >= std::numeric_limits<int>::min() && index <= std::numeric_limits<int>::max();
    return isInt ? entries.check(static_cast<int>(index)) : EntryState::PastTheEnd;
}

}  // namespace

ChangeResult RunChange(ChangeDirection direction, int count, int nowPos, const RandomDraw& draw,
                       const EntryActions& entries) {
    ChangeResult result;
    if (count <= 0) return result;
    const bool backwards = direction == ChangeDirection::Previous;
    int64_t candidate = FirstCandidate(direction, count, nowPos, draw);
    const int64_t first = candidate;
    for (int tries = 0; candidate != nowPos && tries < kMaxTries; ++tries) {
        if (tries > 0 && candidate == first) break;
        const EntryState state = CheckEntry(entries, candidate);
        if (state == EntryState::PastTheEnd) {
            candidate = backwards ? count - 1 : 0;
            continue;
        }
        if (state == EntryState::Unusable) {
            candidate += backwards ? -1 : 1;
            continue;
        }
        // A usable entry lies inside the list, so its index is an int.
        const int index = static_cast<int>(candidate);
        const ShowOutcome outcome = entries.show(index);
        if (outcome == ShowOutcome::NotInstalled) return result;
        if (outcome == ShowOutcome::Shown) {
            result.shown = true;
            result.index = index;
            return result;
        }
        candidate += Step(direction, count, draw);
    }
    const bool fallbackShown = entries.check(0) == EntryState::Usable && entries.show(0) == ShowOutcome::Shown;
    if (fallbackShown) {
        result.shown = true;
        result.index = 0;
        result.fromFallback = true;
    }
    return result;
}
