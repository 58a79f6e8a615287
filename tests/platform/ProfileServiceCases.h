#pragma once
// One table of profile files and the answers of the Windows profile service
// (GetPrivateProfileStringA) for them. The Linux build checks its own reader against it, the
// Windows build checks the service itself under Wine, so the two cannot drift apart. Where
// Wine answers otherwise than our reader, the row keeps ours in `expected` and Wine's in `wine`
// and says what the Windows documentation has to say about the case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profilecases {

struct ProfileCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::string defaultValue;
    std::size_t bufferSize;
    std::string expected;
    std::optional<std::string> wine = std::nullopt;
};

// UTF-16 little-endian bytes with the byte order mark, as Notepad saves "Unicode".
inline std::string utf16File(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

inline ProfileCase userId(const char* name, std::string file, std::string expected) {
    return {name, std::move(file), "privite", "userid", "default", 2048, std::move(expected)};
}

inline std::vector<ProfileCase> profileCases() {
    return {
        userId("Plain", "[privite]\r\nuserid=A123\r\n", "A123"),
        userId("EmptyFile", "", "default"),
        userId("SectionNameIgnoresCase", "[PRIVITE]\r\nuserid=A1\r\n", "A1"),
        userId("KeyNameIgnoresCase", "[privite]\r\nUserID=A1\r\n", "A1"),
        userId("BlanksAroundNamesAndValueDropped", "  [ privite ]  \r\n \t userid \t= A 1 \t\r\n",
               "A 1"),
        userId("EmptyValueIsFound", "[privite]\r\nuserid=\r\n", ""),
        userId("ValueHoldsEqualsSign", "[privite]\r\nuserid=a=b\r\n", "a=b"),
        userId("LfLineEnds", "[other]\nuserid=X\n[privite]\nuserid=A1\n", "A1"),
        userId("CrLineEnds", "[other]\ruserid=X\r[privite]\ruserid=A1\r", "A1"),
        userId("LastLineWithoutLineEnd", "[privite]\r\nuserid=A1", "A1"),
        userId("OnlyPrivite", "[private]\r\nuserid=A1\r\n", "default"),
        userId("KeyOfNextSectionNotRead", "[privite]\r\nname=x\r\n[other]\r\nuserid=A1\r\n",
               "default"),
        userId("KeysBeforeFirstSectionIgnored", "userid=A1\r\n[privite]\r\n", "default"),
        userId("FirstDuplicateKeyWins", "[privite]\r\nuserid=A1\r\nuserid=B2\r\n", "A1"),
        userId("LaterDuplicateSectionNotRead", "[privite]\r\nname=x\r\n[privite]\r\nuserid=B2\r\n",
               "default"),
        // Windows: "enclosed in single or double quotation marks, the marks are discarded".
        userId("DoubleQuotesRemoved", "[privite]\r\nuserid=\"A1\"\r\n", "A1"),
        userId("SingleQuotesRemoved", "[privite]\r\nuserid='A1'\r\n", "A1"),
        userId("UnmatchedQuotesKept", "[privite]\r\nuserid=\"A1'\r\n", "\"A1'"),
        userId("QuotesKeepInnerBlanks", "[privite]\r\nuserid = ' A1 ' \r\n", " A1 "),
        userId("DoubledQuotesLoseOnePair", "[privite]\r\nuserid=\"\"A1\"\"\r\n", "\"A1\""),
        userId("LoneQuoteKept", "[privite]\r\nuserid=\"\r\n", "\""),
        userId("InnerQuotesKept", "[privite]\r\nuserid=A\"1\"\r\n", "A\"1\""),
        userId("EmptyQuotedValue", "[privite]\r\nuserid=''\r\n", ""),
        userId("CommentLineSkipped", "[privite]\r\n;userid=X\r\nuserid=A1\r\n", "A1"),
        userId("SemicolonInValueKept", "[privite]\r\nuserid=A1 ;note\r\n", "A1 ;note"),
        userId("IndentedCommentLineSkipped", "[privite]\r\n  ;userid=X\r\n", "default"),
        userId("CommentedSectionSkipped", ";[privite]\r\nuserid=A1\r\n", "default"),
        userId("FirstDuplicateSectionWins",
               "[privite]\r\nuserid=A1\r\n[other]\r\n[privite]\r\nuserid=B2\r\n", "A1"),
        // Windows documents a section header only as "[section]" and says nothing of a line
        // that lacks the "]"; our reader takes it for the header its writer meant, Wine takes
        // it for a key line outside any section.
        {"HeaderWithoutClosingBracketNamesTheSection", "[privite\r\nuserid=A1\r\n", "privite",
         "userid", "default", 2048, "A1", "default"},
        userId("TextAfterTheHeaderIgnored", "[privite] x\r\nuserid=A1\r\n", "A1"),
        userId("NulByteEndsTheValue", std::string("[privite]\r\nuserid=A") + '\0' + "B\r\n", "A"),
        // A UTF-16 file is read as text and its value handed back in the ANSI code page.
        userId("Utf16FileReadAsUtf16", utf16File(u"[privite]\r\nuserid=許功\r\n"),
               "\xB3\x5C\xA5\x5C"),
        userId("Utf16FileWithoutLineEnd", utf16File(u"[privite]\r\nuserid=S001"), "S001"),
        userId("Big5WithoutLineEnd", "[privite]\r\nuserid=\xB3\x5C", "\xB3\x5C"),
        userId("OnlyTheSectionWithoutLineEnd", "[privite]", "default"),
        userId("Utf8FileReadAsUtf8", "\xEF\xBB\xBF[privite]\r\nuserid=\xE8\xA8\xB1\r\n",
               "\xB3\x5C"),
        // 許 and 功 end in the byte '\' (0x5C).
        userId("Big5ValueUnchanged", "[privite]\r\nuserid=\xB3\x5C\xA5\x5C\r\n",
               "\xB3\x5C\xA5\x5C"),
        userId("Big5NamesMatch", "[\xA4\x5D]\r\n\xA4\x41=x\r\n[privite]\r\nuserid=\xA4\x41\r\n",
               "\xA4\x41"),
        {"Big5SectionWithBracketTrailByte", "[\xA4\x5Dx]\r\nuserid=A1\r\n", "\xA4\x5Dx", "userid",
         "default", 2048, "A1"},
        // Windows documents: "the string is truncated and followed by a null character".
        {"TruncatedToBufferLessOne", "[privite]\r\nuserid=ABCDEF\r\n", "privite", "userid",
         "default", 4, "ABC"},
        // Truncated "followed by a null character": a C string, and no half of a character.
        {"TruncationKeepsWholeCharacters", "[privite]\r\nuserid=A\xB3\x5C\r\n", "privite", "userid",
         "default", 3, "A"},
        {"ZeroBuffer", "[privite]\r\nuserid=A1\r\n", "privite", "userid", "default", 0, ""},
        {"At2047Bytes", "[privite]\r\nuserid=" + std::string(3000, 'x') + "\r\n", "privite",
         "userid", "", 2048, std::string(2047, 'x')},
        // "The function inserts a null character ... to strip any trailing blanks."
        {"DefaultLosesTrailingBlanks", "", "privite", "userid", "  ab  ", 2048, "  ab"},
    };
}

}  // namespace profilecases
