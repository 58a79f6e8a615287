#pragma once
// The services the program takes from its operating system, in one place: the profile (INI)
// file reader, the executable's own path, the ANSI code page (950, Big5), per-user settings
// (a registry string, an environment value), the loading of libraries and the process's end. The
// operating system's side lives in posix/ and win32/; on Windows the profile file, the path,
// the settings and display text come from the Windows services themselves. Text in and out is
// bytes in the ANSI code page unless a function says UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// --- Code page 950 -------------------------------------------------------------------------

// True for a byte that starts a double-byte character.
bool isLeadByte(unsigned char byte);
// The length in bytes (1 or 2) of the character that starts at offset; a lead byte at the end
// of text stands alone.
std::size_t characterLength(std::string_view text, std::size_t offset);
// The offset of the first byte of the last character of text (text.size() when empty).
std::size_t lastCharacterStart(std::string_view text);
// ANSI bytes to UTF-8 for display; a byte that does not decode shows as U+FFFD.
std::string ansiToUtf8(std::string_view ansi);
// UTF-8 to ANSI bytes; a character the code page lacks becomes '?'.
std::string utf8ToAnsi(std::string_view utf8);
// ASCII letters fold, nothing else does: the trail byte of a double-byte character may look
// like a letter and is left as it is.
std::string asciiLower(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

// --- Text files ----------------------------------------------------------------------------

// The whole content of the file at path; nothing when it cannot be opened.
std::optional<std::string> readFileBytes(const std::string& path);
// Cuts the first line off text, whichever of CR LF, LF or CR ends it, and returns it without
// its line end.
std::string_view takeLine(std::string_view& text);
// A file's text in the ANSI code page: one that starts with the UTF-8 mark is read as UTF-8, one
// that starts with the UTF-16 little-endian mark (FF FE) as UTF-16 little-endian.
std::string ansiFileText(std::string_view fileBytes);

// --- Paths ---------------------------------------------------------------------------------
// A path is the file system's bytes (UTF-8 on Linux, the ANSI code page on Windows): files are
// opened with those bytes, and a path enters the program's text only through pathToAnsi.

// The full path of the running executable; empty when the system cannot tell.
std::string executablePath();
// path up to and including its last separator, as the system cuts its paths; empty when it
// has none.
std::string directoryPart(std::string_view path);
// The executable's directory, ending in its separator.
std::string executableDirectory();
// A path as text in the ANSI code page, to show it; a character the code page lacks becomes '?'.
std::string pathToAnsi(std::string_view path);
// A path in the ANSI code page up to and including its last '\' or ':', double-byte aware (the
// trail byte of 許, B3 5C, is no separator); empty when it has none. The Windows build's cut.
std::string directoryPartAnsi(std::string_view ansiPath);

// --- Profile (INI) files -------------------------------------------------------------------

// The value of key in section of the profile file at path, read the way the Windows profile
// service reads it: defaultValue when the file, section or key is missing; at most
// bufferSize - 1 bytes.
std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize);
// The same lookup over the bytes of a profile file.
std::string profileStringFromBytes(std::string_view fileBytes, std::string_view section,
                                   std::string_view key, std::string_view defaultValue,
                                   std::size_t bufferSize);

// --- Per-user settings ---------------------------------------------------------------------

// Where a setting of the current user is kept: on Windows a string value of a key under
// HKEY_CURRENT_USER; elsewhere, with no registry, an environment variable stands in for it.
struct UserSettingPlace {
    std::string_view registryKey;
    std::string_view registryValue;
    const char* environmentVariable;
};
// The setting's text; empty when unset.
std::string userSetting(const UserSettingPlace& place);

// The value of an environment variable; empty when unset.
std::string environmentValue(const char* name);
#ifdef _WIN32
// A string value of key under HKEY_CURRENT_USER, read whole however long it is; empty when the
// key or value is missing or the value is of another type.
std::string currentUserRegistryString(std::string_view key, std::string_view valueName);
#endif

// --- Shared libraries ----------------------------------------------------------------------

// Takes the current directory out of the search for a library named without a folder, and
// keeps the executable's folder, the system's folders and PATH, where sites keep their client
// library: the program must not load one from wherever it was started. Called once at start,
// before any library is loaded. dlopen never looks there: nothing to do but on Windows.
void keepCurrentDirectoryOutOfLibrarySearch();
// Loads the library by the system's own rules (dlopen, LoadLibraryA); nullptr when it cannot.
void* loadLibrary(const std::string& name);
// The address of an exported function; nullptr when the library has none of that name.
void* librarySymbol(void* library, const char* name);
void unloadLibrary(void* library);

// --- The process ---------------------------------------------------------------------------

// Ends the process at once with exitCode, running no more of its code: no exit handler, no
// static destructor and, on Windows, no library's detach code, any of which might wait on a
// thread that is stuck in the client library. The program writes no file, so nothing is lost.
[[noreturn]] void endProcessNow(int exitCode) noexcept;

}  // namespace platform
