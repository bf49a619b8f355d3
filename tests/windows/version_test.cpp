// The version record, read back from the program and from this test program,
// which is built from the same resource script; the manifest and the about
// box must name the version the record carries.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "about/frm_ver.h"
#include "main_window_fixture.h"
#include "ui/unique_handle.h"
#include "window_queries.h"

namespace tintframe::testing {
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

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// A file's version record, as Explorer reads it; empty when it has none.
std::vector<char> VersionRecordOf(const std::wstring& path) {
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    std::vector<char> record(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, record.data())) record.clear();
    return record;
}

// The record's numbers; a record without them fails the test that asks.
VS_FIXEDFILEINFO FixedPartOf(std::vector<char>& record) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (record.empty() ||
        !VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
        ADD_FAILURE() << "no fixed part in the version record";
        return {};
    }
    return *fixed;
}

// A string of the record's Japanese block; empty when missing.
std::wstring RecordString(std::vector<char>& record, const wchar_t* name) {
    const std::wstring key = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (record.empty() ||
        !VerQueryValueW(record.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) {
        return {};
    }
    return value;
}

TEST(VersionTest, FileVersionIs1100AndProductVersion11) {
    for (const std::wstring& path : {ProgramPath(), OwnPath()}) {
        SCOPED_TRACE(Narrow(path));
        std::vector<char> record = VersionRecordOf(path);
        ASSERT_FALSE(record.empty());
        const VS_FIXEDFILEINFO fixed = FixedPartOf(record);
        EXPECT_EQ(fixed.dwFileVersionMS, MAKELONG(1, 1));
        EXPECT_EQ(fixed.dwFileVersionLS, 0u);
        EXPECT_EQ(fixed.dwProductVersionMS, MAKELONG(1, 1));

        for (const auto& [name, expected] :
             {std::pair{L"FileVersion", L"1.1.0.0"}, std::pair{L"ProductVersion", L"1.1"},
              std::pair{L"ProductName", L"Orvenna Tintframe"}}) {
            EXPECT_EQ(RecordString(record, name), expected) << Narrow(name);
        }
    }
}

// The numbers and the strings of the record are one version, and the
// manifest's assembly identity names it too.
TEST(VersionTest, RecordStringsAndManifestNameTheRecordsNumbers) {
    struct ModuleTraits {
        static HMODULE Empty() { return nullptr; }
        static bool Release(HMODULE module) { return FreeLibrary(module) != FALSE; }
    };
    for (const std::wstring& path : {ProgramPath(), OwnPath()}) {
        SCOPED_TRACE(Narrow(path));
        std::vector<char> record = VersionRecordOf(path);
        ASSERT_FALSE(record.empty());
        const VS_FIXEDFILEINFO fixed = FixedPartOf(record);
        const std::wstring fileVersion = std::to_wstring(HIWORD(fixed.dwFileVersionMS)) + L"." +
                                         std::to_wstring(LOWORD(fixed.dwFileVersionMS)) + L"." +
                                         std::to_wstring(HIWORD(fixed.dwFileVersionLS)) + L"." +
                                         std::to_wstring(LOWORD(fixed.dwFileVersionLS));
        EXPECT_EQ(RecordString(record, L"FileVersion"), fileVersion);
        EXPECT_EQ(RecordString(record, L"ProductVersion"),
                  std::to_wstring(HIWORD(fixed.dwProductVersionMS)) + L"." +
                      std::to_wstring(LOWORD(fixed.dwProductVersionMS)));
        EXPECT_EQ(fixed.dwProductVersionMS, fixed.dwFileVersionMS);

        const ui::UniqueHandle<ModuleTraits> module(LoadLibraryExW(
            path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        ASSERT_TRUE(module.Valid());
        const HRSRC found = FindResourceW(module.Get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
        ASSERT_TRUE(found);
        const HGLOBAL loaded = LoadResource(module.Get(), found);
        ASSERT_TRUE(loaded);
        const std::string manifest(static_cast<const char*>(LockResource(loaded)),
                                   SizeofResource(module.Get(), found));
        EXPECT_NE(
            manifest.find("name=\"Orvenna.Tintframe\" version=\"" + Narrow(fileVersion) + "\""),
            std::string::npos)
            << manifest;
    }
}

// The about box's label is made from the same numbers, minor and patch
// written together: For Windows Ver1.10 for 1.1.0.
class VersionLabelTest : public MainWindowTest {};

TEST_F(VersionLabelTest, AboutBoxNamesTheProgramsRecordedVersion) {
    std::vector<char> record = VersionRecordOf(ProgramPath());
    ASSERT_FALSE(record.empty());
    const VS_FIXEDFILEINFO fixed = FixedPartOf(record);
    const std::wstring label = L"For Windows Ver" + std::to_wstring(HIWORD(fixed.dwFileVersionMS)) +
                               L"." + std::to_wstring(LOWORD(fixed.dwFileVersionMS)) +
                               std::to_wstring(HIWORD(fixed.dwFileVersionLS));
    TFrm_ver box(form);
    EXPECT_EQ(WindowText(box.Label2.Handle()), label);
}

}  // namespace
}  // namespace tintframe::testing
