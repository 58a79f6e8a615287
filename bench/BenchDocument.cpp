/*
 * Merges freshly made sections into the benchmark document. parse splits the old text into a
 * header and sections at lines beginning with "## ", and withSections swaps in or appends sections
 * by heading. It then writes everything back in one fixed layout, with the blank lines around each
 * part made the same.
 */
#include "BenchDocument.h"

#include <algorithm>

namespace bench {
namespace {

constexpr char kHeadingMark[] = "## ";

// Without the blank lines around it.
std::string trimmed(const std::string& text) {
    // Only '\n' counts as blank here, so spaces and '\r' are kept; an empty or all-newline text
    // gives "".
    const std::size_t first = text.find_first_not_of('\n');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of('\n') - first + 1);
}

struct Parsed {
    std::string header;
    std::vector<Section> sections;
};

Parsed parse(const std::string& text) {
    Parsed parsed;
    for (std::size_t start = 0; start < text.size();) {
        // With no further newline, npos is clamped to the size, so a last line without a newline
        // is still read and start then passes the end.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        // Lines before the first heading go to the header and later ones to the last section's
        // body, each with its newline restored; e.g. "a\n## X\nb\n" gives header "a\n" and section
        // X with body "b\n".
        if (line.rfind(kHeadingMark, 0) == 0) {
            parsed.sections.push_back({line.substr(sizeof kHeadingMark - 1), ""});
        } else {
            (parsed.sections.empty() ? parsed.header : parsed.sections.back().body) += line + "\n";
        }
        start = end + 1;
    }
    return parsed;
}

}  // namespace

std::string withSections(const std::string& text, const std::string& header,
                         const std::vector<Section>& sections) {
    Parsed document = parse(text);
    // A header of only newlines counts as missing; any other old header is kept, even one unlike
    // the given one.
    if (trimmed(document.header).empty()) document.header = header;
    for (const Section& section : sections) {
        const auto same =
            std::find_if(document.sections.begin(), document.sections.end(),
                         [&section](const Section& old) { return old.heading == section.heading; });
        // Only the first old section with that heading is replaced; a heading repeated within
        // sections overwrites the body it appended a moment earlier.
        if (same != document.sections.end()) {
            same->body = section.body;
        } else {
            document.sections.push_back(section);
        }
    }
    std::string result = trimmed(document.header) + "\n";
    for (const Section& section : document.sections)
        result += "\n" + std::string(kHeadingMark) + section.heading + "\n\n" +
                  trimmed(section.body) + "\n";
    return result;
}

}  // namespace bench
