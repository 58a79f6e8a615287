/*
 * Checks withSections against whole expected documents: each Case row gives an old text, the new
 * sections and the exact output, always with kNewHeader as the header offered. The rows cover an
 * empty document, an in-place replacement that keeps the other section and the old header, an
 * appended section, and an old header that holds a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BenchDocument.h"
#include "support/RowName.h"

namespace {

using bench::Section;

constexpr char kNewHeader[] = "# Benchmarks\n\nMade by `new`.\n";

// Laid out exactly as withSections writes, so it comes back byte for byte;
// AddsASectionTheDocumentLacks relies on that by expecting it plus one appended section.
const std::string kTwoSections =
    "# Benchmarks\n\nMade by `full`.\n\n"
    "## Start-up\n\nMade by `full`.\n\n| a |\n\n"
    "## Slow link\n\nMade by `full`.\n\n| b |\n";

struct Case {
    const char* name;
    std::string text;
    std::vector<Section> sections;
    std::string expected;
};

class WithSectionsTest : public testing::TestWithParam<Case> {};

TEST_P(WithSectionsTest, KeepsWhatTheRunDidNotMake) {
    const Case& row = GetParam();
    EXPECT_EQ(bench::withSections(row.text, kNewHeader, row.sections), row.expected);
}

// In the last row the old header is kept in place of kNewHeader because it is not blank, table and
// all.
INSTANTIATE_TEST_SUITE_P(
    Documents, WithSectionsTest,
    testing::Values(
        Case{"NoDocumentYet",
             "",
             {{"Start-up", "Made by `new`.\n\n| c |\n"}},
             "# Benchmarks\n\nMade by `new`.\n\n## Start-up\n\nMade by `new`.\n\n| c |\n"},
        Case{"ReplacesItsSectionInPlace",
             kTwoSections,
             {{"Start-up", "Made by `new`.\n\n| c |\n"}},
             "# Benchmarks\n\nMade by `full`.\n\n"
             "## Start-up\n\nMade by `new`.\n\n| c |\n\n"
             "## Slow link\n\nMade by `full`.\n\n| b |\n"},
        Case{"AddsASectionTheDocumentLacks",
             kTwoSections,
             {{"Write-back", "Made by `new`.\n\n| c |\n"}},
             kTwoSections + "\n## Write-back\n\nMade by `new`.\n\n| c |\n"},
        Case{"KeepsAHeaderThatHoldsATable",
             "# Benchmarks\n\nMade by `old`.\n\n| a |\n\n## Slow link\n\nMade by `old`.\n\n| b |\n",
             {{"Slow link", "Made by `new`.\n\n| c |\n"}},
             "# Benchmarks\n\nMade by `old`.\n\n| a |\n\n## Slow link\n\nMade by `new`.\n\n| c "
             "|\n"}),
    testsupport::RowName());

}  // namespace
