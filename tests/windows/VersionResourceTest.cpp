// The version resources of the shipped program and driver, read as Explorer reads them for a
// file's properties: through the version API, the strings from the block that the file's own
// translation names.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/WindowsTestSupport.h"

namespace {

std::wstring wide(const std::string& ansi) {
    std::wstring text(ansi.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                    text.data(), static_cast<int>(text.size())));
    return text;
}

class VersionInfo {
public:
    explicit VersionInfo(const std::string& path) {
        const std::wstring file = wide(path);
        DWORD ignored = 0;
        data_.resize(GetFileVersionInfoSizeW(file.c_str(), &ignored));
        if (data_.empty() ||
            !GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(data_.size()), data_.data()))
            data_.clear();
    }

    bool found() const { return !data_.empty(); }

    const VS_FIXEDFILEINFO* fixed() const {
        return static_cast<const VS_FIXEDFILEINFO*>(query(L"\\"));
    }

    // A string of the block that the first translation names ("" when there is none).
    std::wstring string(const wchar_t* name) const {
        const auto* translation = static_cast<const WORD*>(query(L"\\VarFileInfo\\Translation"));
        if (!translation) return {};
        wchar_t path[64];
        std::swprintf(path, 64, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1],
                      name);
        const auto* text = static_cast<const wchar_t*>(query(path));
        return text ? text : L"";
    }

private:
    const void* query(const wchar_t* path) const {
        void* value = nullptr;
        UINT size = 0;
        if (!VerQueryValueW(data_.data(), path, &value, &size) || size == 0) return nullptr;
        return value;
    }

    std::vector<BYTE> data_;
};

struct ShippedFile {
    const char* name;
    std::string (*path)();
    DWORD type;
    const wchar_t* fileName;
    const wchar_t* description;
};

const ShippedFile kShippedFiles[] = {
    {"Program", wintest::salsendcheckExe, VFT_APP, L"salsendcheck.exe", L"銷貨單據回傳確認"},
    {"Driver", wintest::dbxfbDll, VFT_DLL, L"salsendcheck-fb.dll",
     L"銷貨單據回傳確認 Firebird 驅動程式"},
};

class WindowsVersionResource : public testing::TestWithParam<ShippedFile> {};

TEST_P(WindowsVersionResource, GivesTheFilesTypeAndVersion) {
    const VersionInfo info(GetParam().path());
    ASSERT_TRUE(info.found()) << GetParam().path() << " has no version resource";
    const VS_FIXEDFILEINFO* fixed = info.fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileType, GetParam().type);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(SALSENDCHECK_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(minor, major));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, patch));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
}

TEST_P(WindowsVersionResource, NamesTheFileAndTheProduct) {
    const VersionInfo info(GetParam().path());
    ASSERT_TRUE(info.found()) << GetParam().path() << " has no version resource";
    const std::wstring version = wide(SALSENDCHECK_VERSION);
    EXPECT_EQ(info.string(L"OriginalFilename"), GetParam().fileName);
    EXPECT_EQ(info.string(L"FileDescription"), GetParam().description);
    EXPECT_EQ(info.string(L"FileVersion"), version);
    EXPECT_EQ(info.string(L"ProductName"), L"銷貨單據回傳確認");
    EXPECT_EQ(info.string(L"ProductVersion"), version);
}

INSTANTIATE_TEST_SUITE_P(ShippedFiles, WindowsVersionResource, testing::ValuesIn(kShippedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
