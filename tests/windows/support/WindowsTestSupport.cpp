#include "windows/support/WindowsTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>

namespace wintest {
namespace {

constexpr const char* kDbExpressKey = "Software\\Borland\\DBExpress";

void removeTree(const std::string& path) {
    WIN32_FIND_DATAA entry;
    const HANDLE find = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            const std::string child = path + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(child);
            } else {
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryA(path.c_str());
}

}  // namespace

std::string windowsPath(std::string_view hostPath) {
    std::string path = "Z:" + std::string(hostPath);
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string dbxfbDll() { return windowsPath(DBXFB_DLL); }
std::string fakeGds32Dll() { return windowsPath(FAKE_GDS32_DLL); }
std::string pathProbeExe() { return windowsPath(PATH_PROBE_EXE); }

TempDir::TempDir() {
    static unsigned counter = 0;
    char temp[MAX_PATH + 1];
    GetTempPathA(sizeof temp, temp);
    // Wine reuses process ids, and a folder whose DLL is still loaded outlives its test: take the
    // next free name rather than one that only looks unique.
    const std::string stem = std::string(temp) + "salsendcheck-" +
                             std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount()) + "-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        path_ = stem + std::to_string(++counter);
        if (CreateDirectoryA(path_.c_str(), nullptr)) return;
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    ADD_FAILURE() << "cannot create " << path_;
}

TempDir::~TempDir() { removeTree(path_); }

std::string TempDir::folder(std::string_view name) const {
    const std::string path = file(name);
    if (!CreateDirectoryA(path.c_str(), nullptr)) ADD_FAILURE() << "cannot create " << path;
    return path;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void copyFile(const std::string& from, const std::string& to) {
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) ADD_FAILURE() << "cannot copy " << from;
}

unsigned long runProgram(const std::string& commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string line = commandLine;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start " << commandLine;
        return ~0ul;
    }
    DWORD exitCode = ~0ul;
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

DbExpressKey::DbExpressKey() { removeValues(); }

DbExpressKey::~DbExpressKey() { removeValues(); }

void DbExpressKey::removeValues() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDbExpressKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, "Connection Registry File");
    RegDeleteValueA(key, "Driver Registry File");
    RegCloseKey(key);
}

void DbExpressKey::setString(const char* name, std::string_view value) {
    const std::string data(value);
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

FakeClient::FakeClient(const TempDir& dir)
    : scriptPath_(dir.file("fbclient-script.txt")), logPath_(dir.file("fbclient-log.txt")) {
    setScript("");
    writeFile(logPath_, "");
    SetEnvironmentVariableA("FAKE_FBCLIENT_SCRIPT", scriptPath_.c_str());
    SetEnvironmentVariableA("FAKE_FBCLIENT_LOG", logPath_.c_str());
}

FakeClient::~FakeClient() {
    SetEnvironmentVariableA("FAKE_FBCLIENT_SCRIPT", nullptr);
    SetEnvironmentVariableA("FAKE_FBCLIENT_LOG", nullptr);
}

void FakeClient::setScript(std::string_view script) { writeFile(scriptPath_, script); }

std::string FakeClient::log() const { return readFile(logPath_); }

}  // namespace wintest
