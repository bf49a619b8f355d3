// The version record, read back from the program and from this test program,
// which is built from the same resource script.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::wstring OwnPath() {
    wchar_t path[MAX_PATH]{};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// The program sits at the top of the build tree, two folders above us.
std::wstring ProgramPath() {
    std::wstring path = OwnPath();
    for (int i = 0; i < 3; ++i) path.erase(path.find_last_of(L'\\'));
    return path + L"\\tintframe.exe";
}

TEST(VersionTest, FileVersionIs1100AndProductVersion11) {
    for (const std::wstring& path : {ProgramPath(), OwnPath()}) {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
        ASSERT_GT(size, 0u);
        std::vector<char> record(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, record.data()));

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(
            VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(1, 1));
        EXPECT_EQ(fixed->dwFileVersionLS, 0u);
        EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(1, 1));

        for (const auto& [name, expected] :
             {std::pair{L"FileVersion", L"1.1.0.0"}, std::pair{L"ProductVersion", L"1.1"},
              std::pair{L"ProductName", L"Orvenna Tintframe"}}) {
            const std::wstring key = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
            wchar_t* value = nullptr;
            ASSERT_TRUE(VerQueryValueW(record.data(), key.c_str(), reinterpret_cast<void**>(&value),
                                       &length))
                << std::string(key.begin(), key.end());
            EXPECT_STREQ(value, expected);
        }
    }
}

}  // namespace
