/*
 * Checks the Shift-JIS text helpers, mostly where one byte of a double-byte character could be
 * mistaken for a character of its own. The expected lengths rely on the literals being compiled as
 * code page 932.
 */
#include "base/ShiftJis.h"

#include <gtest/gtest.h>

TEST(ShiftJis, KnowsTheLeadBytesOfCodePage932) {
    EXPECT_FALSE(sjis::IsLeadByte(0x80));
    EXPECT_TRUE(sjis::IsLeadByte(0x81));
    EXPECT_TRUE(sjis::IsLeadByte(0x9F));
    EXPECT_FALSE(sjis::IsLeadByte(0xA0));  // half-width katakana are single bytes
    EXPECT_FALSE(sjis::IsLeadByte(0xDF));
    EXPECT_TRUE(sjis::IsLeadByte(0xE0));
    EXPECT_TRUE(sjis::IsLeadByte(0xFC));
    EXPECT_FALSE(sjis::IsLeadByte(0xFD));
}

TEST(ShiftJis, EndsWithLooksAtTheLastCharacterNotTheLastByte) {
    EXPECT_TRUE(sjis::EndsWith("C:\\a\\", '\\'));
    // 表 is 0x95 0x5C, and its second byte equals the backslash.
    EXPECT_FALSE(sjis::EndsWith("C:\\表", '\\'));
    EXPECT_TRUE(sjis::EndsWith("C:\\表\\", '\\'));
    EXPECT_FALSE(sjis::EndsWith("", '\\'));
}

TEST(ShiftJis, CopyTextKeepsDoubleByteCharactersWhole) {
    char out[4];
    // Three bytes and the terminator fill the buffer, so 示 is dropped whole.
    EXPECT_EQ(sjis::CopyText(out, sizeof out, "a表示", 5), 3u);
    EXPECT_STREQ(out, "a表");
    EXPECT_EQ(sjis::CopyText(out, sizeof out, "ab表", 4), 2u);
    EXPECT_STREQ(out, "ab");
    // A lone lead byte at the end is copied as one byte.
    const char lone[] = {'a', '\x95', '\0'};
    EXPECT_EQ(sjis::CopyText(out, sizeof out, lone, 2), 2u);
}

TEST(ShiftJis, EqualNoCaseFoldsAsciiOnly) {
    EXPECT_TRUE(sjis::EqualNoCase("JPG", "jpg"));
    EXPECT_TRUE(sjis::EqualNoCase("表示", "表示"));
    // Both characters end in 0x5C and differ only in the lead byte.
    EXPECT_FALSE(sjis::EqualNoCase("表", "ソ"));
    EXPECT_FALSE(sjis::EqualNoCase("jp", "jpg"));
}
