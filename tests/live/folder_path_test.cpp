#include "live/folder_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "live/content_type.h"

namespace tintframe::live {
namespace {

struct PathCase {
    const char* target;
    // The folder path it names; nullptr where it must be refused.
    const char* expected;
};

class FolderPathTable : public testing::TestWithParam<PathCase> {};

TEST_P(FolderPathTable, NamesOnlyPlainFilesUnderTheFolder) {
    const PathCase& c = GetParam();
    const std::optional<std::string> path = FolderPathOf(c.target);
    if (c.expected == nullptr) {
        EXPECT_FALSE(path.has_value()) << c.target << " gave " << path.value_or("");
    } else {
        ASSERT_TRUE(path.has_value()) << c.target;
        EXPECT_EQ(*path, c.expected) << c.target;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Served, FolderPathTable,
    testing::Values(PathCase{"style.css", "style.css"}, PathCase{"img/bg.png", "img/bg.png"},
                    PathCase{"style.css?v=3", "style.css"},
                    PathCase{"pic%20one.png", "pic one.png"},
                    PathCase{"caf%C3%A9%20%231.bmp", "caf\xC3\xA9 #1.bmp"},
                    PathCase{"%E8%A1%A8/%E7%94%BB%E5%83%8F.png",
                             "\xE8\xA1\xA8/\xE7\x94\xBB\xE5\x83\x8F.png"},
                    PathCase{"100%25.css", "100%.css"}, PathCase{"~notes.txt", "~notes.txt"},
                    PathCase{"a.b.c", "a.b.c"}, PathCase{"console.css", "console.css"},
                    PathCase{"com10.css", "com10.css"}, PathCase{".hidden.css", ".hidden.css"}));

INSTANTIATE_TEST_SUITE_P(
    Escapes, FolderPathTable,
    testing::Values(
        PathCase{"", nullptr}, PathCase{"../secret.txt", nullptr},
        PathCase{"img/../../secret.txt", nullptr}, PathCase{"%2e%2e/secret.txt", nullptr},
        PathCase{"%2E%2E%2Fsecret.txt", nullptr}, PathCase{"img%2F..%2F..%2Fsecret.txt", nullptr},
        PathCase{"..%5Csecret.txt", nullptr}, PathCase{"img\\..\\..\\secret.txt", nullptr},
        PathCase{"./style.css", nullptr}, PathCase{"/etc/passwd", nullptr},
        PathCase{"img//bg.png", nullptr}, PathCase{"img/", nullptr},
        PathCase{"C:/Windows/win.ini", nullptr}, PathCase{"C%3A%5CWindows%5Cwin.ini", nullptr},
        PathCase{"style.css::$DATA", nullptr}, PathCase{"style.css:stream", nullptr},
        PathCase{"PROGRA~1/secret.txt", nullptr}, PathCase{"SECRET~2.TXT", nullptr},
        PathCase{"style.css.", nullptr}, PathCase{"style.css%20", nullptr},
        PathCase{"...", nullptr}, PathCase{"NUL", nullptr}, PathCase{"nul.txt", nullptr},
        PathCase{"img/con", nullptr}, PathCase{"Com1.css", nullptr}, PathCase{"LPT9", nullptr},
        PathCase{"com%C2%B9.txt", nullptr}, PathCase{"CONIN$", nullptr},
        PathCase{"aux%20.css", nullptr}, PathCase{"a%00b.css", nullptr},
        PathCase{"a%0Ab.css", nullptr}, PathCase{"a%7Fb.css", nullptr}, PathCase{"a%2", nullptr},
        PathCase{"a%zz.css", nullptr}, PathCase{"%C3%28.css", nullptr},
        PathCase{"%C0%AE%C0%AE/secret.txt", nullptr}, PathCase{"%ED%A0%80.css", nullptr},
        PathCase{"%F4%90%80%80.css", nullptr}, PathCase{"a*.css", nullptr},
        PathCase{"a%3F.css", nullptr}, PathCase{"a%7C.css", nullptr},
        PathCase{"%3Cb%3E.css", nullptr}, PathCase{"a%22.css", nullptr}));

TEST(PercentDecoded, DecodesEveryEscapeAndRefusesBrokenOnes) {
    EXPECT_EQ(PercentDecoded("a%41%62%2f"), "aAb/");
    EXPECT_EQ(PercentDecoded("plain"), "plain");
    EXPECT_FALSE(PercentDecoded("%").has_value());
    EXPECT_FALSE(PercentDecoded("%4").has_value());
    EXPECT_FALSE(PercentDecoded("ab%4g").has_value());
}

TEST(ContentType, FollowsTheExtensionInAnyCase) {
    EXPECT_EQ(ContentTypeOf("style.css"), "text/css");
    EXPECT_EQ(ContentTypeOf("img/BG.PNG"), "image/png");
    EXPECT_EQ(ContentTypeOf("photo.JPEG"), "image/jpeg");
    EXPECT_EQ(ContentTypeOf("page.htm"), "text/html");
    EXPECT_EQ(ContentTypeOf("icon.svg"), "image/svg+xml");
    EXPECT_EQ(ContentTypeOf("font.woff2"), "font/woff2");
    EXPECT_EQ(ContentTypeOf("README"), "application/octet-stream");
    EXPECT_EQ(ContentTypeOf("archive.css.zip"), "application/octet-stream");
    EXPECT_EQ(ContentTypeOf("dir.css/file"), "application/octet-stream");
}

}  // namespace
}  // namespace tintframe::live
