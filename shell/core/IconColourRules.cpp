/*
 * Works out the caption colours without keeping any state. WantedColours passes both stored modes
 * through TextModeOf and BackModeOf, so unknown numbers fall back to the defaults, and gives the
 * target pair. PlanUpdate then compares that pair with the current one, colour by colour.
 */
#include "shell/core/IconColourRules.h"

namespace iconcolours {

bool operator==(const CaptionColours& a, const CaptionColours& b) { return a.text == b.text && a.back == b.back; }
bool operator!=(const CaptionColours& a, const CaptionColours& b) { return !(a == b); }

int TextModeOf(int stored) { return stored == kTextShell || stored == kTextChosen ? stored : kDefaultTextMode; }

int BackModeOf(int stored) {
    return stored == kBackShell || stored == kBackTransparent || stored == kBackChosen ? stored : kDefaultBackMode;
}

// kNone is tested at each step, so the result can always be painted, even when all three inputs
// are kNone.
Colour PaintableBackground(Colour stored, Colour shell, Colour desktop) {
    if (stored != kNone) return stored;
    if (shell != kNone) return shell;
    return desktop != kNone ? desktop : kBlack;
}

CaptionColours LearnedShellColours(const CaptionColours& listView, Colour desktop) {
    return {listView.text == kNone ? kBlack : listView.text, listView.back == kNone ? desktop : listView.back};
}

CaptionColours WantedColours(const IconColourChoice& choice, const CaptionColours& shell, Colour desktop) {
    const Colour text = TextModeOf(choice.textMode) == kTextChosen ? choice.text : shell.text;
    switch (BackModeOf(choice.backMode)) {
        case kBackShell:
            return {text, shell.back};
        case kBackChosen:
            return {text, PaintableBackground(choice.back, shell.back, desktop)};
        // BackModeOf returns one of three modes, so only kBackTransparent arrives here.
        default:
            return {text, kNone};
    }
}

ColourUpdate PlanUpdate(const CaptionColours& current, const CaptionColours& wanted) {
    return {current.text != wanted.text, current.back != wanted.back};
}

}  // namespace iconcolours
