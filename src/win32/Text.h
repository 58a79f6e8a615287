#pragma once
// Captions are kept in the source as Unicode (UTF-8) and shown in the ANSI code page, as every
// text of the program is.

#include <string>

#include "platform/Platform.h"

inline std::string ansiCaption(const char* utf8) { return platform::utf8ToAnsi(utf8); }
