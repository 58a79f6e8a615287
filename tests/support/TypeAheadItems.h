#pragma once
// The list the type-ahead tests type into, in both front ends' tests and the toolkit-free one:
// ids that differ only in letter case, and Big5 ids whose trail bytes are letters, which must
// not be case-folded.

#include <string>
#include <vector>

namespace testsupport {

inline const std::vector<std::string> kTypeAheadItems = {
    "A100",                // 0
    "ab200",               // 1
    "AB300",               // 2
    "b1",                  // 3
    "B22",                 // 4
    "\xA4\x61-1",          // 5: 兀, trail byte 'a'
    "\xA4\x41-2",          // 6: 乙, trail byte 'A'
    "\xA4\xA4\xA4\xE5-3",  // 7: 中文
    "\xA4\xA4\xB0\xEA-4",  // 8: 中國
};

}  // namespace testsupport
