/*
 * Checks how CIconColours works out caption colours and puts them on the icon list view of a fake
 * shell. The usual order is to store a choice, learn the shell's base colours, switch on and
 * apply; learning comes first because the modes that follow the shell draw on the base colours. No
 * timer runs here: each call of ApplyIconColours stands for one tick. The outcome is read from the
 * list view, from the fake shell's counters and from the settings file.
 */
#include "shell/IconColours.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "tests/win/FakeIconShell.h"

using iconcolours::CaptionColours;
using iconcolours::Colour;
using iconcolours::kNone;

namespace {

// Each case with its own settings file and a known desktop colour.
class IconColours : public testing::Test {
protected:
    void SetUp() override {
        DeleteFileA(store.Path());
        DesktopColourGuard::Set(kDesktop);
    }
    void TearDown() override { DeleteFileA(store.Path()); }

    // Writes the four values that make up a choice, but not the on/off flag, which tests set
    // separately. kNone goes into the file as -1.
    void StoreChoice(int textMode, int backMode, Colour text, Colour back) const {
        const char* s = settings::kDefaultData;
        ASSERT_TRUE(store.WriteInt(s, settings::kIconTextMode.name, textMode));
        ASSERT_TRUE(store.WriteInt(s, settings::kIconBackMode.name, backMode));
        ASSERT_TRUE(store.WriteInt(s, settings::kIconTextColour.name, static_cast<int>(text)));
        ASSERT_TRUE(store.WriteInt(s, settings::kIconBackColour.name, static_cast<int>(back)));
    }

    DesktopColourGuard desktopGuard;
    CSettingIO store;
};

}  // namespace

TEST_F(IconColours, StartLearnsTheShellsColoursWithTheDesktopForATransparentBackground) {
    {
        // The inner block ends the first fake shell before the second is made, so the two never
        // exist together.
        FakeIconShell shell(kShellText, false);
        CIconColours colours;
        colours.LearnBaseColours();
        EXPECT_EQ(colours.BaseColours(), (CaptionColours{kShellText, kDesktop}));
        // Learning alone also sets the last applied colours, though nothing has been sent yet.
        EXPECT_EQ(colours.LastApplied(), colours.BaseColours());
        EXPECT_EQ(colours.LastDesktopColour(), kDesktop);
    }
    FakeIconShell transparent(RGB(10, 20, 30), true);
    // Makes sure the list view really is transparent; only then does kDesktop in the learnt
    // colours show that kNone was replaced by the desktop colour.
    ASSERT_EQ(transparent.Colours().back, kNone);
    CIconColours colours;
    colours.LearnBaseColours();
    EXPECT_EQ(colours.BaseColours(), (CaptionColours{RGB(10, 20, 30), kDesktop}));
}

// A stored colour counts only if its mode asks for it. With modes 1 and 0 the text is the stored
// kChosenText, while the stored kChosenBack is passed over for the learnt kDesktop.
TEST_F(IconColours, EachModePairReachesTheListView) {
    const struct {
        int textMode, backMode;
        Colour storedBack;
        CaptionColours shown;
    } cases[] = {
        {0, 0, kChosenBack, {kShellText, kDesktop}},
        {0, 1, kChosenBack, {kShellText, kNone}},
        {0, 2, kChosenBack, {kShellText, kChosenBack}},
        {1, 0, kChosenBack, {kChosenText, kDesktop}},
        {1, 1, kChosenBack, {kChosenText, kNone}},
        {1, 2, kChosenBack, {kChosenText, kChosenBack}},
        {1, 2, kNone, {kChosenText, kDesktop}},  // a stored -1 shows the shell's own background
    };
    for (const auto& c : cases) {
        FakeIconShell shell(kShellText, false);
        StoreChoice(c.textMode, c.backMode, kChosenText, c.storedBack);
        CIconColours colours;
        colours.LearnBaseColours();
        colours.SetEnabled(true);
        colours.ApplyIconColours();
        EXPECT_EQ(shell.Colours(), c.shown) << c.textMode << "/" << c.backMode;
        EXPECT_EQ(colours.LastApplied(), c.shown) << c.textMode << "/" << c.backMode;
    }
}

// The missing settings act like text mode 0 and background mode 1.
TEST_F(IconColours, WithoutStoredChoiceTheDefaultsKeepTheShellTextOnATransparentBackground) {
    FakeIconShell shell(kShellText, false);
    CIconColours colours;
    colours.LearnBaseColours();
    colours.SetEnabled(true);
    colours.ApplyIconColours();
    EXPECT_EQ(shell.Colours(), (CaptionColours{kShellText, kNone}));
}

TEST_F(IconColours, ResendsOnlyWhenTheShellChangedTheColours) {
    FakeIconShell shell(kShellText, false);
    StoreChoice(1, 2, kChosenText, kChosenBack);
    CIconColours colours;
    colours.LearnBaseColours();
    colours.SetEnabled(true);
    colours.ApplyIconColours();
    // The counter rises once for the text colour and once for the background, so a full
    // application makes two.
    EXPECT_EQ(shell.ColourSets(), 2);

    shell.ResetColourSets();
    colours.ApplyIconColours();  // the next tick: nothing changed
    EXPECT_EQ(shell.ColourSets(), 0);

    shell.GiveOwnColours();  // the shell resets them
    // Reset after the shell has taken its colours back, so that only what ApplyIconColours sends
    // is counted.
    shell.ResetColourSets();
    colours.ApplyIconColours();
    EXPECT_EQ(shell.ColourSets(), 2);
    EXPECT_EQ(shell.Colours(), (CaptionColours{kChosenText, kChosenBack}));

    ListView_SetTextBkColor(shell.ListView(), RGB(1, 2, 3));  // another program changes one of them
    shell.ResetColourSets();
    colours.ApplyIconColours();
    // The text colour is still right, so only the background is sent again.
    EXPECT_EQ(shell.ColourSets(), 1);
    EXPECT_EQ(shell.Colours(), (CaptionColours{kChosenText, kChosenBack}));
}

TEST_F(IconColours, NewDesktopColourIsLearntAndTheChoiceStaysApplied) {
    FakeIconShell shell(kShellText, false);
    // Background mode 0 follows the shell, so the new desktop colour must reach the list view as
    // well as the learnt colours.
    StoreChoice(1, 0, kChosenText, kChosenBack);
    CIconColours colours;
    colours.LearnBaseColours();
    colours.SetEnabled(true);
    colours.ApplyIconColours();
    ASSERT_EQ(shell.Colours(), (CaptionColours{kChosenText, kDesktop}));

    const COLORREF newDesktop = RGB(30, 90, 30);
    DesktopColourGuard::Set(newDesktop);  // the shell answers with its own colours
    ASSERT_EQ(shell.Colours(), (CaptionColours{kShellText, newDesktop}));
    // One tick does both jobs: it learns the new base colours, then sends the choice again over
    // the colours the shell has just set.
    colours.ApplyIconColours();
    EXPECT_EQ(colours.LastDesktopColour(), newDesktop);
    EXPECT_EQ(colours.BaseColours(), (CaptionColours{kShellText, newDesktop}));
    EXPECT_EQ(shell.Colours(), (CaptionColours{kChosenText, newDesktop}));
}

TEST_F(IconColours, SwitchingOffGivesTheShellItsColoursAndStoresTheFlag) {
    FakeIconShell shell(kShellText, true);
    StoreChoice(1, 2, kChosenText, kChosenBack);
    CIconColours colours;
    colours.LearnBaseColours();
    // The result is true both for switching on and for switching off, so it is not the new state;
    // IsEnabled gives that. The -5 read as a fallback below tells a missing key from a stored 0.
    EXPECT_TRUE(colours.ToggleStoredFlag());
    EXPECT_TRUE(colours.IsEnabled());
    EXPECT_EQ(store.ReadInt(settings::kDefaultData, settings::kIconColoursOn.name, -5), 1);
    EXPECT_EQ(shell.Colours(), (CaptionColours{kChosenText, kChosenBack}));

    EXPECT_TRUE(colours.ToggleStoredFlag());
    EXPECT_FALSE(colours.IsEnabled());
    EXPECT_EQ(store.ReadInt(settings::kDefaultData, settings::kIconColoursOn.name, -5), 0);
    // The background returns to kNone, not to kDesktop, which is what the base colours hold for a
    // transparent shell.
    EXPECT_EQ(shell.Colours(), (CaptionColours{kShellText, kNone}));

    // Off and already the shell's own (a transparent background): later ticks leave the system colours alone.
    shell.ResetColourSets();
    for (int tick = 0; tick < 3; ++tick) colours.ApplyIconColours();
    EXPECT_EQ(shell.ColourSets(), 0);
}

// For this shell the base background is kDesktop while the list view shows kNone. A plain
// comparison of the two would find a difference at every tick, so three ticks must pass without a
// single change.
TEST_F(IconColours, OffWithTheShellsOwnTransparentBackgroundLeavesTheSystemColoursAlone) {
    FakeIconShell shell(kShellText, true);
    CIconColours colours;
    colours.LearnBaseColours();
    for (int tick = 0; tick < 3; ++tick) colours.ApplyIconColours();
    EXPECT_EQ(shell.SystemColourChanges(), 0);
    EXPECT_EQ(shell.ColourSets(), 0);
    EXPECT_EQ(shell.Colours(), (CaptionColours{kShellText, kNone}));
}

TEST_F(IconColours, EndingGivesTheShellItsOwnColoursAndKeepsTheStoredFlag) {
    FakeIconShell shell(kShellText, false);
    StoreChoice(1, 1, kChosenText, kChosenBack);
    ASSERT_TRUE(store.WriteInt(settings::kDefaultData, settings::kIconColoursOn.name, 1));
    CIconColours colours;
    // The flag is read from the file into the object here, so the apply below works without
    // SetEnabled.
    colours.ReadStoredFlag();
    ASSERT_TRUE(colours.IsEnabled());
    colours.LearnBaseColours();
    colours.ApplyIconColours();
    ASSERT_EQ(shell.Colours(), (CaptionColours{kChosenText, kNone}));

    // Switches off in memory only. The stored flag stays 1, so reading it at the next start
    // switches the colours on again.
    colours.RestoreShellColours();
    EXPECT_FALSE(colours.IsEnabled());
    EXPECT_EQ(shell.Colours(), (CaptionColours{kShellText, kDesktop}));
    EXPECT_EQ(store.ReadInt(settings::kDefaultData, settings::kIconColoursOn.name, -5), 1);
}

TEST_F(IconColours, OnForThisRunAppliesWithoutStoringTheFlag) {
    FakeIconShell shell(kShellText, false);
    StoreChoice(1, 2, kChosenText, kChosenBack);
    CIconColours colours;
    colours.ReadStoredFlag();
    ASSERT_FALSE(colours.IsEnabled());
    colours.LearnBaseColours();
    colours.EnableForThisRun();
    EXPECT_EQ(shell.Colours(), (CaptionColours{kChosenText, kChosenBack}));
    // -5 is the fallback, so the key was never written, not even as 0.
    EXPECT_EQ(store.ReadInt(settings::kDefaultData, settings::kIconColoursOn.name, -5), -5);

    // A second object stands for the next start of the program: it knows only what the file holds
    // and so begins switched off.
    CIconColours nextStart;
    nextStart.ReadStoredFlag();
    EXPECT_FALSE(nextStart.IsEnabled());
}

TEST_F(IconColours, WithoutAShellNoListViewIsTouched) {
    // A list view that is not the shell's, on its own.
    HWND stray = CreateWindowExA(0, WC_LISTVIEWA, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    // A marker colour: if the calls below took this window for the shell's, the text would become
    // kChosenText.
    ListView_SetTextColor(stray, RGB(1, 1, 1));
    StoreChoice(1, 2, kChosenText, kChosenBack);
    // With no icon list view to find, learning, switching on and applying must all get by without
    // a window.
    EXPECT_EQ(FindIconListView(), nullptr);
    CIconColours colours;
    colours.LearnBaseColours();
    colours.SetEnabled(true);
    colours.ApplyIconColours();
    EXPECT_EQ(ListView_GetTextColor(stray), RGB(1, 1, 1));
    DestroyWindow(stray);
}
