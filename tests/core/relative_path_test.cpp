#include "test_page/relative_path.h"

#include <gtest/gtest.h>

#include <string>

#include "shift_jis.h"
#include "text/separators.h"

namespace tintframe {
namespace {

using sjis::kHyo;
using sjis::kSo;

struct RelativeCase {
    std::string base;
    std::string dest;
    std::string expected;
};

void PrintTo(const RelativeCase& c, std::ostream* os) {
    *os << sjis::Escaped(c.base) << " -> " << sjis::Escaped(c.dest);
}

class RelativePath : public testing::TestWithParam<RelativeCase> {};

TEST_P(RelativePath, GivesThePathFromTheBaseFolder) {
    const auto& c = GetParam();
    EXPECT_EQ(MakeRelativePath(c.base, c.dest, ShiftJisCodePage()), c.expected);
}

// Built with "/" straight away, it is the same path with every separator
// turned, while a trail byte 0x5C stays inside its character.
TEST_P(RelativePath, WithSlashesEverySeparatorIsTurned) {
    const auto& c = GetParam();
    const CodePage& cp = ShiftJisCodePage();
    std::string expected = c.expected;
    for (std::size_t i = FindSeparator(expected, 0, "\\", cp); i != std::string::npos;
         i = FindSeparator(expected, i + 1, "\\", cp)) {
        expected[i] = '/';
    }
    EXPECT_EQ(sjis::Escaped(MakeRelativePath(c.base, c.dest, cp, '/')), sjis::Escaped(expected));
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RelativePath,
    testing::Values(
        RelativeCase{"C:\\site\\test.htm", "C:\\site\\img\\bg.gif", "img\\bg.gif"},
        RelativeCase{"C:\\site\\test.htm", "C:\\site\\bg.gif", "bg.gif"},
        RelativeCase{"C:\\site\\pages\\test.htm", "C:\\site\\img\\bg.gif", "..\\img\\bg.gif"},
        RelativeCase{"C:\\Site\\test.htm", "c:\\SITE\\bg.gif", "bg.gif"},
        RelativeCase{"C:\\a\\b\\c\\test.htm", "C:\\bg.gif", "..\\..\\..\\bg.gif"},
        RelativeCase{"C:\\site\\test.htm", "D:\\img\\bg.gif", "D:\\img\\bg.gif"},
        RelativeCase{"\\\\srv\\share\\test.htm", "\\\\srv\\share\\img\\bg.gif", "img\\bg.gif"},
        RelativeCase{"C:\\Tools\\test.htm", "C:\\Tools\\img\\wall.gif", "img\\wall.gif"}));

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, RelativePath,
    testing::Values(
        // Same drive letter in another case; folders differing only in case.
        RelativeCase{"c:\\x\\test.htm", "C:\\x\\bg.gif", "bg.gif"},
        RelativeCase{"C:\\Web\\IMG\\test.htm", "C:\\web\\img\\sub\\bg.gif", "sub\\bg.gif"},
        // Only the leading run of equal folders is shared.
        RelativeCase{"C:\\a\\b\\test.htm", "C:\\x\\b\\bg.gif", "..\\..\\x\\b\\bg.gif"},
        RelativeCase{"C:\\a\\test.htm", "C:\\a\\b\\c\\bg.gif", "b\\c\\bg.gif"},
        // Another share, or a share against a drive, is another drive.
        RelativeCase{"\\\\srv\\one\\test.htm", "\\\\srv\\two\\bg.gif", "\\\\srv\\two\\bg.gif"},
        RelativeCase{"\\\\SRV\\Share\\a\\test.htm", "\\\\srv\\share\\bg.gif", "..\\bg.gif"},
        RelativeCase{"C:\\test.htm", "\\\\srv\\share\\bg.gif", "\\\\srv\\share\\bg.gif"},
        // Bare names: a drive on one side only differs; none on both walks up.
        RelativeCase{"C:\\site\\test.htm", "bg.gif", "bg.gif"},
        RelativeCase{"test.htm", "bg.gif", "bg.gif"},
        RelativeCase{"\\a\\b\\test.htm", "bg.gif", "..\\..\\bg.gif"},
        RelativeCase{"\\a\\test.htm", "\\a\\b\\bg.gif", "b\\bg.gif"},
        // A folder whose name ends in the byte of "\" is one folder.
        RelativeCase{"C:\\" + kHyo + "\\test.htm", "C:\\bg.gif", "..\\bg.gif"},
        RelativeCase{"C:\\site\\test.htm", "C:\\site\\" + kHyo + "\\" + kSo + ".gif",
                     kHyo + "\\" + kSo + ".gif"},
        RelativeCase{"C:\\" + kSo + "\\" + kHyo + "\\test.htm", "C:\\" + kSo + "\\img\\bg.gif",
                     "..\\img\\bg.gif"},
        // Case folding must not touch trail bytes: ア and ツ are other folders.
        RelativeCase{"C:\\" + sjis::kA + "\\test.htm", "C:\\" + sjis::kTsu + "\\bg.gif",
                     "..\\" + sjis::kTsu + "\\bg.gif"}));

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Far more folders than any 260-byte path holds: no fixed room, no cut.
TEST(RelativePathDeep, HandlesHundredsOfFolders) {
    const std::string shared = "C:\\" + Repeat("d\\", 300);
    const std::string base = shared + Repeat("up\\", 200) + "test.htm";
    const std::string dest = shared + Repeat(kHyo + "\\", 150) + "bg.gif";
    EXPECT_EQ(MakeRelativePath(base, dest, ShiftJisCodePage()),
              Repeat("..\\", 200) + Repeat(kHyo + "\\", 150) + "bg.gif");
}

}  // namespace
}  // namespace tintframe
