#include "framework/MessageBoxes.h"

#include <gtest/gtest.h>

#include "tests/win/DialogDriver.h"

namespace {

TEST(MessageBoxes, EachKindHasItsCaptionButtonsAndModality) {
    const struct {
        MessageKind kind;
        const char* caption;
        int answer;
        bool yesNo;
        bool systemModal;
    } kinds[] = {
        {MessageKind::Warning, "Pinboard Wall", IDOK, false, true},
        {MessageKind::Information, "Pinboard Wall", IDOK, false, true},
        {MessageKind::Question, "Pinboard Wall", IDYES, true, true},
        {MessageKind::ListQuestion, "Pinboard Wall", IDNO, true, false},
    };
    for (const auto& k : kinds) {
        DialogDriver driver;
        driver.ThenClick(k.answer);
        EXPECT_EQ(ShowMessage(nullptr, "複数のファイルは同時には開けません。", k.kind), k.answer);
        ASSERT_EQ(driver.seen().size(), 1u);
        const auto& seen = driver.seen()[0];
        EXPECT_EQ(seen.caption, k.caption);
        EXPECT_EQ(seen.text, "複数のファイルは同時には開けません。");
        EXPECT_EQ(seen.hasYesNo, k.yesNo);
        EXPECT_EQ(seen.topMost, k.systemModal);
        EXPECT_TRUE(seen.hasIcon);
    }
}

TEST(MessageBoxes, AskYesNoIsTrueOnlyForYes) {
    DialogDriver driver;
    driver.ThenClick(IDYES);
    driver.ThenClick(IDNO);
    EXPECT_TRUE(AskYesNo(nullptr, "保存しますか？"));
    EXPECT_FALSE(AskYesNo(nullptr, "保存しますか？", MessageKind::ListQuestion));
}

}  // namespace
