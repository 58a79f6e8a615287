#pragma once
// The benchmarks' document: a header, then a section for each part of the benchmark, headed
// "## " and its name. A run of some parts alone replaces their sections and keeps the rest.

#include <string>
#include <vector>

namespace bench {

struct Section {
    std::string heading;  // without "## "
    std::string body;
};

// The document text with each of sections put in place of the one of the same heading, or
// added at the end; its header is kept, or header given when it has none.
std::string withSections(const std::string& text, const std::string& header,
                         const std::vector<Section>& sections);

}  // namespace bench
