#pragma once
// Helpers of the Windows tests. Paths are Windows paths in the ANSI code page (Big5), so that
// folders with double-byte names go through the same A functions as the program's; the folders
// and files themselves come from support/Files.h, which the Linux tests share.

#include <string>
#include <string_view>

#include "support/Files.h"

namespace wintest {

// The Windows path of a file of the build machine: its root is drive Z: under Wine.
std::string windowsPath(std::string_view hostPath);

// The built files the tests use.
std::string dbxfbDll();
std::string salsendcheckExe();
// The fake client of a client from before Firebird 2.0: no fb_interpret, no fb_cancel_operation.
std::string fakeGds32Dll();
std::string pathProbeExe();

// Runs a program, in workingDirectory when one is given, and returns its exit code; fails the
// test when it cannot start or hangs.
unsigned long runProgram(const std::string& commandLine, const std::string& workingDirectory = {});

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
    explicit FakeClient(const testsupport::TempDir& dir);
    ~FakeClient();
    void setScript(std::string_view script);
    std::string log() const;

private:
    std::string scriptPath_;
    std::string logPath_;
};

}  // namespace wintest
