#include "text/code_page.h"

#include <gtest/gtest.h>

namespace tintframe {
namespace {

// Off Windows the system code page is UTF-8: no byte starts a two-byte
// character in our sense, and case is folded for ASCII letters.
TEST(PortableSystemCodePage, NoLeadBytesAndAsciiCaseFolding) {
    const CodePage& cp = SystemCodePage();
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_FALSE(cp.IsLeadByte(static_cast<unsigned char>(byte))) << "byte " << byte;
    }
    EXPECT_TRUE(cp.EqualIgnoreCase("C:\\Site", "c:\\sITE"));
    EXPECT_TRUE(cp.EqualIgnoreCase("\xC3\xA9", "\xC3\xA9"));   // é
    EXPECT_FALSE(cp.EqualIgnoreCase("\xC3\xA9", "\xC3\x89"));  // é / É: ASCII only
    EXPECT_FALSE(cp.EqualIgnoreCase("a", "ab"));
}

}  // namespace
}  // namespace tintframe
