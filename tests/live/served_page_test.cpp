#include "live/served_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "http_client.h"
#include "live/folder_files.h"
#include "live/server.h"
#include "test_page/page.h"

namespace tintframe::live {
namespace {

const std::string kPrefix = "00112233445566778899aabbccddeeff";

TEST(ServedPage, KeepsOnlyReferencesThatReachTheImageOverHttp) {
    struct Case {
        const char* reference;
        bool reaches;
    };
    const Case cases[] = {
        {"bg.png", true},
        {"img/bg.png", true},
        {"caf%C3%A9%20%231.bmp", true},
        // 表 (0x95 0x5C): its trail byte is no separator.
        {"\x95\x5C/\x89\xE6\x91\x9C.png", true},
        {"../bg.png", false},
        {"img/../../bg.png", false},
        {"./bg.png", false},
        {"img//bg.png", false},
        {"C:\\Users\\\x95\x5C\\bg.png", false},
        {"D:/bg.png", false},
        {"\\\\server\\share\\bg.png", false},
        {"/bg.png", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReachesFromServedPage(c.reference), c.reaches) << c.reference;
    EXPECT_EQ(ServedImageAddress(kPrefix, "caf\xC3\xA9 #1.bmp"),
              "/" + kPrefix + "/*image/caf%C3%A9%20%231.bmp");
}

TEST(RandomPrefix, Is128FreshBitsInHex) {
    const std::string first = RandomPrefix();
    const std::string second = RandomPrefix();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first, second);
}

// The page as the browser gets it is the file's bytes, Shift-JIS as they
// are, with the script after them.
TEST(ServedPage, IsTheWrittenPageThenTheScript) {
    const std::string editor = "<P>\x95\x5C\x8E\xA6 &copy;</P>\r\n<P>no line end";
    const std::string reference = "\x95\x5C/bg.png";
    const std::string script = LiveScript(kPrefix, 12);
    const std::string served = ServedPageText(reference, editor, script);
    const std::string written = PageTextForEditor(reference, editor);
    ASSERT_EQ(served.size(), written.size() + script.size());
    EXPECT_EQ(served.substr(0, written.size()), written);
    EXPECT_EQ(served.substr(written.size()), script);
    // Its stream and reports go to the server's own address, naming the
    // page's version.
    EXPECT_TRUE(script.ends_with(")(\"/" + kPrefix + "/\", 12);\r\n</script>\r\n"));
    for (const char* use : {"new EventSource(base + \"*events\")", "base + \"*report/load\"",
                            "base + \"*report/layout\"", "{version, load,"}) {
        EXPECT_NE(script.find(use), std::string::npos) << use;
    }
    // It is read in the page's charset, and as script data: ASCII alone, and
    // nothing that would end it or turn it into an escaped block.
    EXPECT_EQ(std::find_if(script.begin(), script.end(),
                           [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
              script.end());
    EXPECT_EQ(script.find("</"), script.size() - std::string("</script>\r\n").size());
    EXPECT_EQ(script.find("<!--"), std::string::npos);

    Server server(kPrefix);
    server.Serve({"test.htm", served, "Shift_JIS", "", nullptr});
    const test::Reply reply = test::Parse(
        test::Talk(server.Port(), test::Get("/" + kPrefix + "/test.htm",
                                            "127.0.0.1:" + std::to_string(server.Port())))
            .bytes);
    EXPECT_EQ(reply.body, served);
}

}  // namespace
}  // namespace tintframe::live
