// Whole-file writes at the edges of what the system's temporary names allow.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "temp_folder.h"
#include "ui/files.h"

namespace tintframe::testing {
namespace {

// A folder whose path is too long for a temporary name beside the file: the
// write says so instead of overrunning the name's buffer.
TEST(WriteWholeFileTest, AFolderTooLongForATemporaryNameIsRefused) {
    TempFolder folder;
    std::wstring deep = folder.Path();
    while (deep.size() < MAX_PATH + 20) {
        deep += L"a long folder name\\";
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr))
            << "no folder " << deep.size() << " characters deep: error " << GetLastError();
    }
    EXPECT_TRUE(ui::NewTemporaryFile(deep).empty());
    EXPECT_FALSE(ui::WriteWholeFile(deep + L"page.htm", "<P>x</P>"));
    // A folder of the longest path the system takes for them still works.
    const std::wstring edge =
        folder.Path() + std::wstring(MAX_PATH - 14 - folder.Path().size() - 1, L'e') + L"\\";
    ASSERT_EQ(edge.size(), static_cast<std::size_t>(MAX_PATH - 14));
    ASSERT_TRUE(CreateDirectoryW(edge.c_str(), nullptr));
    EXPECT_TRUE(ui::WriteWholeFile(edge + L"p.htm", "<P>x</P>"));
    EXPECT_EQ(ReadFileBytes(edge + L"p.htm"), "<P>x</P>");
}

}  // namespace
}  // namespace tintframe::testing
