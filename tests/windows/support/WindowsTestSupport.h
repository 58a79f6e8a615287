#pragma once
// Helpers of the Windows tests. Paths are Windows paths in the ANSI code page (Big5), so that
// folders with double-byte names go through the same A functions as the program's.

#include <string>
#include <string_view>

namespace wintest {

// The Windows path of a file of the build machine: its root is drive Z: under Wine.
std::string windowsPath(std::string_view hostPath);

// The built files the tests use.
std::string dbxfbDll();
// The fake client of a client from before Firebird 2.0: no fb_interpret.
std::string fakeGds32Dll();
std::string pathProbeExe();

// A fresh folder under the temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + "\\" + std::string(name); }
    // A folder inside, created; its name may hold Big5 bytes.
    std::string folder(std::string_view name) const;

private:
    std::string path_;
};

void writeFile(const std::string& path, std::string_view bytes);
std::string readFile(const std::string& path);
void copyFile(const std::string& from, const std::string& to);

// Runs a program and returns its exit code; fails the test when it cannot start or hangs.
unsigned long runProgram(const std::string& commandLine);

// The values of HKEY_CURRENT_USER\Software\Borland\DBExpress that locate the configuration
// files: removed when made and again when gone.
class DbExpressKey {
public:
    DbExpressKey();
    ~DbExpressKey();
    DbExpressKey(const DbExpressKey&) = delete;
    DbExpressKey& operator=(const DbExpressKey&) = delete;
    void setString(const char* name, std::string_view value);
    void setNumber(const char* name, unsigned long value);
    void removeValues();
};

// The fake client library's script (see fake_fbclient/Script.h) and its record of calls.
class FakeClient {
public:
    explicit FakeClient(const TempDir& dir);
    ~FakeClient();
    void setScript(std::string_view script);
    std::string log() const;

private:
    std::string scriptPath_;
    std::string logPath_;
};

}  // namespace wintest
