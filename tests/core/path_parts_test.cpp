#include "test_page/path_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shift_jis.h"

namespace tintframe {
namespace {

using sjis::kHyo;
using sjis::kSo;

struct PartsCase {
    std::string path;
    std::string drive;
    std::string folder;
    std::string fileName;
    std::vector<std::string> folders;
};

void PrintTo(const PartsCase& c, std::ostream* os) {
    *os << sjis::Escaped(c.path);
}

class PathParts : public testing::TestWithParam<PartsCase> {};

TEST_P(PathParts, SplitsByCharactersNotBytes) {
    const auto& c = GetParam();
    const CodePage& cp = ShiftJisCodePage();
    EXPECT_EQ(DrivePart(c.path, cp), c.drive);
    EXPECT_EQ(FolderPart(c.path, cp), c.folder);
    EXPECT_EQ(FileNamePart(c.path, cp), c.fileName);
    const auto folders = FolderList(c.path, cp);
    EXPECT_EQ(std::vector<std::string>(folders.begin(), folders.end()), c.folders);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathParts,
    testing::Values(
        PartsCase{"C:\\site\\img\\bg.gif", "C:", "C:\\site\\img\\", "bg.gif", {"site", "img"}},
        PartsCase{"C:\\bg.gif", "C:", "C:\\", "bg.gif", {}},
        PartsCase{"C:bg.gif", "C:", "C:", "bg.gif", {}}, PartsCase{"bg.gif", "", "", "bg.gif", {}},
        PartsCase{"", "", "", "", {}}, PartsCase{"C:\\", "C:", "C:\\", "", {}},
        // Text before the first separator is no entry.
        PartsCase{"web\\img\\bg.gif", "", "web\\img\\", "bg.gif", {"img"}},
        PartsCase{"\\web\\img\\bg.gif", "", "\\web\\img\\", "bg.gif", {"web", "img"}},
        PartsCase{"C:\\a\\\\b\\x", "C:", "C:\\a\\\\b\\", "x", {"a", "", "b"}},
        PartsCase{"\\\\srv\\share\\img\\bg.gif",
                  "\\\\srv\\share",
                  "\\\\srv\\share\\img\\",
                  "bg.gif",
                  {"img"}},
        PartsCase{"\\\\srv\\share", "\\\\srv\\share", "\\\\srv\\", "share", {}},
        PartsCase{"\\\\srv", "\\\\srv", "\\\\", "srv", {}},
        // 表 and ソ end in the byte of "\" and stay whole.
        PartsCase{
            "C:\\" + kHyo + "\\" + kSo + ".gif", "C:", "C:\\" + kHyo + "\\", kSo + ".gif", {kHyo}},
        PartsCase{"\\\\" + kHyo + "\\" + kSo + "\\x.gif",
                  "\\\\" + kHyo + "\\" + kSo,
                  "\\\\" + kHyo + "\\" + kSo + "\\",
                  "x.gif",
                  {}},
        // A full-width colon is no drive or folder mark.
        PartsCase{"C:\\a" + sjis::kColon + "b", "C:", "C:\\", "a" + sjis::kColon + "b", {}}));

}  // namespace
}  // namespace tintframe
