#pragma once

#include <optional>
#include <string>
#include <vector>

namespace db {

// One field: nullopt is SQL NULL; otherwise the bytes as the server delivered them.
using Value = std::optional<std::string>;
using Row = std::vector<Value>;
using Rows = std::vector<Row>;

}  // namespace db
