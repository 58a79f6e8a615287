#pragma once
// Names each case of a table-driven test after the `name` of its row, so that a failure says
// which row broke and CTest's listing stays short.

#include <string>

namespace testsupport {

struct RowName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

}  // namespace testsupport
