/*
 * Checks how an icon caption gets its text and background colours, using plain values throughout.
 * WantedColours turns two modes and the stored colours into a pair, with the same fallbacks for a
 * missing background that PaintableBackground shows. LearnedShellColours fills the gaps in the
 * shell's own pair, and PlanUpdate compares the current pair with the wanted one to mark what has
 * to be sent.
 */
#include "shell/core/IconColourRules.h"

#include <gtest/gtest.h>

using namespace iconcolours;

namespace {

// The five colours all differ, so a result taken from the wrong source fails instead of matching
// by chance.
constexpr Colour kShellText = 0x00FFFFFF;
constexpr Colour kShellBack = 0x00804000;
constexpr Colour kDesktop = 0x00102030;
constexpr Colour kChosenText = 0x000000FF;
constexpr Colour kChosenBack = 0x0000FF00;
constexpr CaptionColours kShell{kShellText, kShellBack};

}  // namespace

TEST(IconColourRules, EachModePairGivesItsColours) {
    // Text mode 0 takes the shell's colour, 1 the chosen one. Background mode 0 takes the shell's,
    // 1 gives kNone, 2 the stored colour. The pair 7/9 therefore ends up like 0/1.
    const struct {
        int textMode, backMode;
        Colour storedBack;
        CaptionColours wanted;
    } cases[] = {
        {0, 0, kChosenBack, {kShellText, kShellBack}},
        {0, 1, kChosenBack, {kShellText, kNone}},
        {0, 2, kChosenBack, {kShellText, kChosenBack}},
        {1, 0, kChosenBack, {kChosenText, kShellBack}},
        {1, 1, kChosenBack, {kChosenText, kNone}},
        {1, 2, kChosenBack, {kChosenText, kChosenBack}},
        {1, 2, kNone, {kChosenText, kShellBack}},  // a stored -1 shows the shell's own background
        {7, 9, kChosenBack, {kShellText, kNone}},  // modes out of range count as the defaults
        {-1, -1, kChosenBack, {kShellText, kNone}},
    };
    for (const auto& c : cases) {
        const CaptionColours got = WantedColours({c.textMode, c.backMode, kChosenText, c.storedBack}, kShell, kDesktop);
        EXPECT_EQ(got.text, c.wanted.text) << c.textMode << "/" << c.backMode;
        EXPECT_EQ(got.back, c.wanted.back) << c.textMode << "/" << c.backMode;
    }
}

TEST(IconColourRules, TransparentBackgroundFallsBackToShellThenDesktopThenBlack) {
    EXPECT_EQ(PaintableBackground(kChosenBack, kShellBack, kDesktop), kChosenBack);
    EXPECT_EQ(PaintableBackground(kNone, kShellBack, kDesktop), kShellBack);
    EXPECT_EQ(PaintableBackground(kNone, kNone, kDesktop), kDesktop);
    EXPECT_EQ(PaintableBackground(kNone, kNone, kNone), kBlack);
    EXPECT_EQ(PaintableBackground(kBlack, kShellBack, kDesktop), kBlack);  // black is a colour, not "none"

    // Mode 2 with nothing stored and a transparent shell falls through to the desktop colour; only
    // mode 1 leaves kNone in the result.
    const CaptionColours chosen = WantedColours({1, 2, kChosenText, kNone}, {kShellText, kNone}, kDesktop);
    EXPECT_EQ(chosen.back, kDesktop);
}

TEST(IconColourRules, LearningTakesTheDesktopForATransparentShellAndBlackForTransparentText) {
    EXPECT_EQ(LearnedShellColours(kShell, kDesktop), kShell);
    EXPECT_EQ(LearnedShellColours({kShellText, kNone}, kDesktop), (CaptionColours{kShellText, kDesktop}));
    EXPECT_EQ(LearnedShellColours({kNone, kShellBack}, kDesktop), (CaptionColours{kBlack, kShellBack}));
}

TEST(IconColourRules, SendsOnlyWhatDiffers) {
    const CaptionColours wanted{kChosenText, kNone};
    // kNone compares like any colour: a background already transparent is not sent again, but
    // going from kShellBack to kNone is.
    const struct {
        CaptionColours current;
        bool text, back;
    } cases[] = {
        {{kChosenText, kNone}, false, false},
        {{kShellText, kNone}, true, false},
        {{kChosenText, kShellBack}, false, true},
        {{kShellText, kShellBack}, true, true},
    };
    for (const auto& c : cases) {
        const ColourUpdate update = PlanUpdate(c.current, wanted);
        EXPECT_EQ(update.sendText, c.text);
        EXPECT_EQ(update.sendBack, c.back);
        EXPECT_EQ(update.Any(), c.text || c.back);
    }
}
