/*
 * Checks how the start arguments are read: as no file, one picture or several files, where the
 * program name ends, and which switches suppress the splash. SkipProgramName takes a full command
 * line, while ReadCommandLine and AllowsSplash are given the arguments alone. The Japanese names
 * test characters whose second byte equals a backslash, so they depend on a double-byte execution
 * character set.
 */
#include "shell/core/CommandLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct LineCase {
    const char* arguments;
    StartRequest request;
    // Empty unless the request is Picture.
    const char* path;
};

const LineCase kLineCases[] = {
    {"", StartRequest::Resident, ""},
    {"C:\\photo.jpg", StartRequest::Picture, "C:\\photo.jpg"},
    {"\"C:\\My Photos\\海.jpg\"", StartRequest::Picture, "C:\\My Photos\\海.jpg"},
    {"\"C:\\a.jpg\" \"C:\\b.jpg\"", StartRequest::MultipleFiles, ""},
    {"\"C:\\a.jpg\" \"", StartRequest::MultipleFiles, ""},
    {"C:\\a\"b\".jpg", StartRequest::Picture, "C:\\ab.jpg"},
    {"\"\"", StartRequest::Resident, ""},
    // 表 and ソ end in the byte '\': the path keeps them whole.
    {"\"D:\\表\\ソ.png\"", StartRequest::Picture, "D:\\表\\ソ.png"},
};

// Quotes inside a word are dropped without splitting it, so C:\a"b".jpg is the one path C:\ab.jpg.
// A quoted path followed by another quote already counts as several files, even if that quote is
// never closed.
TEST(CommandLine, QuotesDecideBetweenOnePathAndSeveralFiles) {
    for (const LineCase& c : kLineCases) {
        const CommandLine line = ReadCommandLine(c.arguments);
        EXPECT_EQ(line.request, c.request) << c.arguments;
        EXPECT_STREQ(line.path, c.path) << c.arguments;
    }
}

TEST(CommandLine, APathThatFillsTheBufferIsTakenOneByteMoreIsRefused) {
    // One byte of the buffer is kept for the terminating zero.
    const std::string longest(kPathBytes - 1, 'a');
    const CommandLine fits = ReadCommandLine(("\"" + longest + "\"").c_str());
    EXPECT_EQ(fits.request, StartRequest::Picture);
    EXPECT_EQ(std::string(fits.path), longest);

    const std::string tooLong(kPathBytes, 'a');
    // Bare, quoted and far too long: each is refused with an empty path, not with a shortened one
    // that could name another file.
    for (const std::string& arguments : {tooLong, "\"" + tooLong + "\"", std::string(5000, 'x')}) {
        const CommandLine refused = ReadCommandLine(arguments.c_str());
        EXPECT_EQ(refused.request, StartRequest::Resident) << arguments.size();
        EXPECT_STREQ(refused.path, "") << arguments.size();
    }
}

TEST(CommandLine, ALongDoubleByteNameIsRefusedWholeNotCutInsideACharacter) {
    std::string name;
    while (name.size() < kPathBytes) name += "表";  // two bytes each
    const CommandLine refused = ReadCommandLine(name.c_str());
    EXPECT_EQ(refused.request, StartRequest::Resident);
    EXPECT_STREQ(refused.path, "");
}

TEST(CommandLine, TheProgramNameIsSkippedQuotedOrNot) {
    const struct {
        const char* full;
        const char* arguments;
    } cases[] = {
        {"\"C:\\Program Files\\PinWall.exe\" \"C:\\a.jpg\"", "\"C:\\a.jpg\""},
        {"PinWall.exe   C:\\a.jpg", "C:\\a.jpg"},
        {"PinWall.exe\tx", "x"},
        {"\"C:\\PinWall.exe\"", ""},
        {"PinWall.exe", ""},
        {"\"C:\\unterminated", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(SkipProgramName(c.full), c.arguments) << c.full;
}



// The OLE server switches forbid the start-up picture; anything else allows it.
TEST(CommandLine, OnlyTheServerSwitchesForbidTheSplash) {
    // A switch counts as a whole word after '/' or '-', in either case, even in quotes. As part of
    // a quoted path or of a longer word it does not.
    const struct {
        const char* arguments;
        bool allowed;
    } cases[] = {
        {"", true},
        {"/Embedding", false},
        {"-automation", false},
        {"photo.jpg /EMBEDDING", false},
        {"\"/Embedding\"", false},
        {"\"C:\\my /Embedding.jpg\"", true},
        {"/Embeddings", true},
        {"Embedding", true},
        {"/", true},
        {"-dde", true},
    };
    for (const auto& c : cases) EXPECT_EQ(AllowsSplash(c.arguments), c.allowed) << c.arguments;
    // A null pointer is treated like no arguments.
    EXPECT_TRUE(AllowsSplash(nullptr));
}

}  // namespace
