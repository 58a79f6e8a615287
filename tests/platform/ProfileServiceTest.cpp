// Built for Linux (our own reader) and for Windows (the profile service under Wine).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "ProfileServiceCases.h"
#include "platform/Platform.h"
#include "support/RowName.h"

namespace {

using profilecases::ProfileCase;
}  // namespace

namespace profilecases {
// Defined inside profilecases so argument-dependent lookup finds it for profilecases::ProfileCase;
// googletest then prints only the row name.
void PrintTo(const ProfileCase& row, std::ostream* out) { *out << row.name; }
}  // namespace profilecases

namespace {

// Gives each row its own temporary directory, which holds one profile file and is removed
// afterwards.
class ProfileService : public testing::TestWithParam<ProfileCase> {
protected:
    void SetUp() override {
        // The row name keeps rows apart, and the fixture's address adds one more distinguishing
        // part to the directory name.
        dir_ = std::filesystem::temp_directory_path() /
               ("profile-service-" + std::string(GetParam().name) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
    }
    // remove_all deletes the directory together with the profile file written into it.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string writeProfile(const std::string& bytes) {
        const std::filesystem::path path = dir_ / "Halvern.ini";
        // Binary mode writes CR, LF, NUL and UTF-16 bytes unchanged. The temporary stream is
        // flushed and closed at the end of this statement, before the reader opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path dir_;
};

// On Windows the service runs under Wine, so a row's wine answer replaces expected where one is
// given. Elsewhere expected always applies.
std::string expectedHere(const ProfileCase& row) {
#ifdef _WIN32
    if (row.wine) return *row.wine;
#endif
    return row.expected;
}

// Writes the row's bytes, then asks for the section and key with the row's default and buffer
// size.
TEST_P(ProfileService, AnswersAsTheWindowsService) {
    const ProfileCase& row = GetParam();
    const std::string path = writeProfile(row.file);
    EXPECT_EQ(
        platform::readProfileString(path, row.section, row.key, row.defaultValue, row.bufferSize),
        expectedHere(row));
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileService, testing::ValuesIn(profilecases::profileCases()),
                         testsupport::RowName());

}  // namespace
