/*
 * Helpers for the tests that run under Wine. They map host paths onto the Z: drive, start a
 * program and wait for its exit code, clear and set the per-user dbExpress registry values, and
 * point the fake client at a script and a log file. runProgram passes no environment, so the child
 * inherits this process's. A FakeClient that is alive when a program starts is therefore what lets
 * that program's client find its script and log.
 */
#include "windows/support/WindowsTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace wintest {
namespace {

constexpr const char* kDbExpressKey = "Software\\Borland\\DBExpress";

}  // namespace

std::string windowsPath(std::string_view hostPath) {
    // Wine's Z: drive maps the host root, so "/tmp/a.fdb" becomes "Z:\tmp\a.fdb"; the host path
    // must be absolute.
    std::string path = "Z:" + std::string(hostPath);
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string dbxfbDll() { return windowsPath(DBXFB_DLL); }
std::string salsendcheckExe() { return windowsPath(SALSENDCHECK_EXE); }
std::string fakeGds32Dll() { return windowsPath(FAKE_GDS32_DLL); }
std::string pathProbeExe() { return windowsPath(PATH_PROBE_EXE); }

unsigned long runProgram(const std::string& commandLine, const std::string& workingDirectory) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA may write into its command-line buffer, so it gets a writable copy.
    std::string line = commandLine;
    // An empty working directory passes null, so the child starts in this process's current
    // directory.
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup,
                        &process)) {
        ADD_FAILURE() << "cannot start " << commandLine;
        return ~0ul;
    }
    DWORD exitCode = ~0ul;
    // Waits at most 60 s. A program still running is killed and the result stays ~0, as when it
    // cannot start at all.
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &exitCode);
    } else {
        TerminateProcess(process.hProcess, 1);
        ADD_FAILURE() << commandLine << " did not end";
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

// Both constructor and destructor clear the two values, so each test starts without leftover
// registry file names and leaves none behind.
DbExpressKey::DbExpressKey() { removeValues(); }

DbExpressKey::~DbExpressKey() { removeValues(); }

void DbExpressKey::removeValues() {
    HKEY key;
    // If the key is missing there is nothing to remove.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDbExpressKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, "Connection Registry File");
    RegDeleteValueA(key, "Driver Registry File");
    RegCloseKey(key);
}

void DbExpressKey::setString(const char* name, std::string_view value) {
    const std::string data(value);
    // The length counts the terminating NUL that REG_SZ data carries. RegSetKeyValueA creates the
    // key if it is absent, and a failed assertion returns from here.
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, kDbExpressKey, name, REG_SZ, data.c_str(),
                              static_cast<DWORD>(data.size() + 1)),
              ERROR_SUCCESS);
}

void DbExpressKey::setNumber(const char* name, unsigned long value) {
    const DWORD data = value;
    ASSERT_EQ(
        RegSetKeyValueA(HKEY_CURRENT_USER, kDbExpressKey, name, REG_DWORD, &data, sizeof data),
        ERROR_SUCCESS);
}

FakeClient::FakeClient(const testsupport::TempDir& dir)
    : scriptPath_(dir.file("fbclient-script.txt")), logPath_(dir.file("fbclient-log.txt")) {
    // Both files exist and are empty before the variables point at them. A client that loads now
    // finds an empty script, under which every statement succeeds, and an empty log.
    setScript("");
    testsupport::writeFile(logPath_, "");
    SetEnvironmentVariableA("FAKE_FBCLIENT_SCRIPT", scriptPath_.c_str());
    SetEnvironmentVariableA("FAKE_FBCLIENT_LOG", logPath_.c_str());
}

FakeClient::~FakeClient() {
    // A null value deletes the variable, so programs started later run with no script and no log.
    SetEnvironmentVariableA("FAKE_FBCLIENT_SCRIPT", nullptr);
    SetEnvironmentVariableA("FAKE_FBCLIENT_LOG", nullptr);
}

void FakeClient::setScript(std::string_view script) { testsupport::writeFile(scriptPath_, script); }

std::string FakeClient::log() const { return testsupport::readFile(logPath_); }

}  // namespace wintest
