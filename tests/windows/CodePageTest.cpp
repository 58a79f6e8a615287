#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Platform.h"

namespace {

// wine-run.sh starts every test in the zh_TW locale; without it nothing below holds.
TEST(WindowsCodePage, IsBig5ForAnsiAndOem) {
    EXPECT_EQ(GetACP(), 950u);
    EXPECT_EQ(GetOEMCP(), 950u);
}

TEST(WindowsCodePage, LeadBytesAgreeWithTheSystem) {
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(platform::isLeadByte(static_cast<unsigned char>(byte)),
                  IsDBCSLeadByte(static_cast<BYTE>(byte)) != FALSE)
            << "byte " << byte;
    }
}

TEST(WindowsCodePage, CaptionsRoundTripThroughTheSystemTables) {
    const std::string big5 = "\xBE\x50\xB3\x66\xB3\xE6\xBE\xDA\xA6\x5E\xB6\xC7\xBD\x54\xBB\x7B";
    const std::string utf8 = "銷貨單據回傳確認";
    EXPECT_EQ(platform::ansiToUtf8(big5), utf8);
    EXPECT_EQ(platform::utf8ToAnsi(utf8), big5);
    EXPECT_EQ(platform::ansiToUtf8("S001 \xB3\x5C"), "S001 許");
}

TEST(WindowsCodePage, CharactersOutsideBig5BecomeQuestionMarks) {
    EXPECT_EQ(platform::utf8ToAnsi("a\xEA\xB0\x80"
                                   "b"),
              "a?b");
    EXPECT_EQ(platform::ansiToUtf8(""), "");
    EXPECT_EQ(platform::utf8ToAnsi(""), "");
}

}  // namespace
