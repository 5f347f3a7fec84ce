// Which caption colours the desktop's icon list view gets: the choice stored
// in the settings, the shell's own colours and the desktop colour decide.
#pragma once

#include <cstdint>

#include "services/core/SettingsSchema.h"

namespace iconcolours {

// A Windows colour reference (red in the lowest byte); kNone as a text
// background means transparent and reads back as -1 from the settings.
using Colour = std::uint32_t;
constexpr Colour kNone = 0xFFFFFFFFu;
constexpr Colour kBlack = 0;

enum TextMode { kTextShell = 0, kTextChosen = 1 };
enum BackMode { kBackShell = 0, kBackTransparent = 1, kBackChosen = 2 };
// What a missing or unknown stored mode means.
constexpr int kDefaultTextMode = settings::kIconTextMode.fallback;
constexpr int kDefaultBackMode = settings::kIconBackMode.fallback;
static_assert(kDefaultTextMode == kTextShell && kDefaultBackMode == kBackTransparent, "the modes' defaults");

// A text colour and a text background colour.
struct CaptionColours {
    Colour text;
    Colour back;
};
bool operator==(const CaptionColours& a, const CaptionColours& b);
bool operator!=(const CaptionColours& a, const CaptionColours& b);

// The two modes and two colours as stored.
struct IconColourChoice {
    int textMode;
    int backMode;
    Colour text;
    Colour back;
};

// A stored mode out of range counts as the default mode.
int TextModeOf(int stored);
int BackModeOf(int stored);

// A background that can be painted: the stored one, else (transparent) the
// shell's own, else the desktop colour, else black.
Colour PaintableBackground(Colour stored, Colour shell, Colour desktop);

// The shell's own colours as learnt from the list view's: a transparent
// background stands for the desktop colour, transparent text for black.
CaptionColours LearnedShellColours(const CaptionColours& listView, Colour desktop);

// The colours a choice gives: the shell's own text in text mode 0, else the
// chosen text; the shell's own background, transparent, or the chosen one
// made paintable, by background mode.
CaptionColours WantedColours(const IconColourChoice& choice, const CaptionColours& shell, Colour desktop);

// Which of the two colours have to be sent to bring the list view from
// current to wanted; nothing when they already agree.
struct ColourUpdate {
    bool sendText;
    bool sendBack;
    bool Any() const { return sendText || sendBack; }
};
ColourUpdate PlanUpdate(const CaptionColours& current, const CaptionColours& wanted);

}  // namespace iconcolours
