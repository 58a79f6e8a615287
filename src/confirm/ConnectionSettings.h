#pragma once
// The connection settings the window carries: the entry it opens and the parameters it holds
// until the first opening replaces them with that entry's lines.

#include "db/Params.h"

inline constexpr const char* kConnectionName = "Quenby";

db::Params carriedParams();
