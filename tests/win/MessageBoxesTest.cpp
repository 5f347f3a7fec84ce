/*
 * Opens message boxes through ShowMessage and AskYesNo while a DialogDriver answers them and
 * records what they showed. The expected look and answer of each kind come from a table.
 */
#include "framework/MessageBoxes.h"

#include <gtest/gtest.h>

#include "tests/win/DialogDriver.h"

namespace {

TEST(MessageBoxes, EachKindHasItsCaptionIconButtonsAndModality) {
    using Icon = DialogDriver::Icon;
    const struct {
        MessageKind kind;
        const char* caption;
        int answer;
        bool yesNo;
        bool systemModal;
        Icon icon;
    } kinds[] = {
        {MessageKind::Warning, "Pinboard Wall", IDOK, false, true, Icon::Warning},
        {MessageKind::Information, "Pinboard Wall", IDOK, false, true, Icon::Information},
        {MessageKind::Question, "Pinboard Wall", IDYES, true, true, Icon::Question},
        {MessageKind::ListQuestion, "Pinboard Wall", IDNO, true, false, Icon::Question},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        DialogDriver driver;
        // The answer is queued before the box opens, because ShowMessage doesn't return until the
        // box is closed. A new driver for each kind keeps seen() to this one box.
        driver.ThenClick(k.answer);
        EXPECT_EQ(ShowMessage(nullptr, "複数のファイルは同時には開けません。", k.kind), k.answer);
        ASSERT_EQ(driver.seen().size(), 1u);
        const auto& seen = driver.seen()[0];
        EXPECT_EQ(seen.caption, k.caption);
        EXPECT_EQ(seen.text, "複数のファイルは同時には開けません。");
        EXPECT_EQ(seen.hasYesNo, k.yesNo);
        EXPECT_EQ(seen.topMost, k.systemModal);
        EXPECT_EQ(seen.icon, k.icon);
    }
}

TEST(MessageBoxes, AskYesNoIsTrueOnlyForYes) {
    DialogDriver driver;
    // The answers are used in the order they are queued: Yes for the first box, No for the second.
    driver.ThenClick(IDYES);
    driver.ThenClick(IDNO);
    EXPECT_TRUE(AskYesNo(nullptr, "保存しますか？"));
    EXPECT_FALSE(AskYesNo(nullptr, "保存しますか？", MessageKind::ListQuestion));
}

}  // namespace
