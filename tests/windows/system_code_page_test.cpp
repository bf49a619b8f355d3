// The system code page under Wine, with the real Windows functions. CTest runs
// this program under two locales and names the code page it expects in
// TINTFRAME_EXPECTED_ACP: 1252 under C, 932 (Shift-JIS) under ja_JP.UTF-8.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_page/page.h"
#include "test_page/relative_path.h"
#include "text/ansi_text.h"
#include "text/code_page.h"
#include "text/windows_code_page.h"

namespace tintframe {
namespace {

const std::string kHyo = "\x95\x5C";  // 表: its trail byte is the byte of "\"

class SystemCodePageUnderWine : public testing::Test {
protected:
    void SetUp() override {
        const char* expected = std::getenv("TINTFRAME_EXPECTED_ACP");
        ASSERT_NE(expected, nullptr) << "run through CTest, which names the code page";
        acp_ = static_cast<UINT>(std::strtoul(expected, nullptr, 10));
        ASSERT_EQ(GetACP(), acp_) << "the locale did not reach the program";
    }

    bool ShiftJis() const { return acp_ == 932; }

    UINT acp_ = 0;
};

TEST_F(SystemCodePageUnderWine, LeadBytesFollowTheCodePage) {
    const CodePage& cp = SystemCodePage();
    EXPECT_EQ(cp.IsLeadByte(0x95), ShiftJis());
    EXPECT_EQ(cp.IsLeadByte(0x81), ShiftJis());
    EXPECT_EQ(cp.IsLeadByte(0xFC), ShiftJis());
    EXPECT_FALSE(cp.IsLeadByte('\\'));
    EXPECT_FALSE(cp.IsLeadByte(0xA0));  // half-width katakana are single bytes
    EXPECT_FALSE(cp.IsLeadByte(0xFD));
}

// Under Shift-JIS, the system's rules agree with our portable ones.
TEST_F(SystemCodePageUnderWine, AgreesWithShiftJisRulesUnder932) {
    if (!ShiftJis()) GTEST_SKIP() << "only meaningful in code page 932";
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        EXPECT_EQ(SystemCodePage().IsLeadByte(b), ShiftJisCodePage().IsLeadByte(b)) << byte;
    }
}

struct CasePair {
    std::string a;
    std::string b;
    bool equalIn932;
    bool equalIn1252;
};

// Our portable Shift-JIS rules must agree with the system's under 932; under
// 1252 the same bytes are other characters and compare by other rules.
TEST_F(SystemCodePageUnderWine, ComparesIgnoringCaseByTheCodePage) {
    const std::vector<CasePair> pairs = {
        {"", "", true, true},
        {"", "a", false, false},
        {"C:", "c:", true, true},
        {"Site", "sITE", true, true},
        {"site", "sites", false, false},
        {"img", "pic", false, false},
        {"\x82\x60", "\x82\x81", true, false},  // Ａ / ａ in 932
        {"\x83\x9F", "\x83\xBF", true, false},  // Α / α
        {"\x84\x4F", "\x84\x80", true, false},  // О / о
        {"\x83\x41", "\x83\x61", false, true},  // ア / ツ in 932, "ƒA" / "ƒa" in 1252
        {"A", "\x82\x60", false, false},        // width is not case
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::PrintToString(pair.a) + " ~ " + testing::PrintToString(pair.b));
        EXPECT_EQ(SystemCodePage().EqualIgnoreCase(pair.a, pair.b),
                  ShiftJis() ? pair.equalIn932 : pair.equalIn1252);
        if (ShiftJis()) {
            EXPECT_EQ(ShiftJisCodePage().EqualIgnoreCase(pair.a, pair.b), pair.equalIn932);
        }
    }
}

// The bytes are the system's code page whatever the regional settings: a
// Japanese system set to English formats still tells ア from ツ.
TEST_F(SystemCodePageUnderWine, ComparisonReadsBytesInTheAnsiCodePageUnderAnyLocale) {
    const WindowsAnsiCodePage english(
        MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
    const WindowsAnsiCodePage japanese(
        MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT));
    for (const WindowsAnsiCodePage* cp : {&english, &japanese}) {
        EXPECT_EQ(cp->EqualIgnoreCase("\x83\x41", "\x83\x61"), !ShiftJis());  // ア / ツ
        EXPECT_TRUE(cp->EqualIgnoreCase("C:\\Site", "c:\\SITE"));
        EXPECT_EQ(cp->EqualIgnoreCase("\x82\x60", "\x82\x81"), ShiftJis());  // Ａ / ａ
    }
    EXPECT_EQ(MakeRelativePath("C:\\\x83\x41\\test.htm", "C:\\\x83\x61\\bg.gif", english),
              ShiftJis() ? "..\\\x83\x61\\bg.gif" : "bg.gif");
}

struct SystemConversionCase {
    const wchar_t* name;
    std::wstring text;
    std::string in932;
    std::string in1252;
};

// The real conversion: what the code page holds keeps its bytes, with no best
// fit (é as e, ¥ as \, Ａ as A) for what it lacks.
TEST_F(SystemCodePageUnderWine, TextConvertsWithoutLossOrBestFit) {
    const std::vector<SystemConversionCase> cases = {
        {L"ascii", L"<P>a\\b</P>\r\n", "<P>a\\b</P>\r\n", "<P>a\\b</P>\r\n"},
        {L"japanese", L"表ソ", kHyo + "\x83\x5C", "&#34920;&#12477;"},
        {L"euro_e_acute", L"€é", "&#8364;&#233;", "\x80\xE9"},
        {L"hangul_emoji", L"한😀", "&#54620;&#128512;", "&#54620;&#128512;"},
        {L"yen_not_backslash", L"¥", "&#165;", "\xA5"},
        {L"full_width_not_ascii", L"Ａ", "\x82\x60", "&#65313;"},
        {L"lone_surrogate", std::wstring(1, wchar_t(0xD83D)), "&#65533;", "&#65533;"},
    };
    for (const SystemConversionCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(ToAnsiText(c.text, SystemAnsiEncoder()), ShiftJis() ? c.in932 : c.in1252);
    }
    EXPECT_EQ(
        ToAnsiReference(L"C:\\café\\#1 表.png", SystemAnsiEncoder()),
        ShiftJis() ? "C:\\caf%C3%A9\\%231 " + kHyo + ".png" : "C:\\caf\xE9\\%231 %E8%A1%A8.png");
}

// A folder named 表 stays one folder only where the system knows 0x95 as a
// lead byte; under 1252 the same bytes are the folder "\x95" and an empty one.
TEST_F(SystemCodePageUnderWine, RelativePathKeepsTrailByteInsideItsCharacter) {
    const CodePage& cp = SystemCodePage();
    EXPECT_EQ(MakeRelativePath("C:\\" + kHyo + "\\test.htm", "C:\\bg.gif", cp),
              ShiftJis() ? "..\\bg.gif" : "..\\..\\bg.gif");
    EXPECT_EQ(MakeRelativePath("C:\\Site\\test.htm", "c:\\SITE\\img\\bg.gif", cp), "img\\bg.gif");
    EXPECT_EQ(ImageReference("C:\\site\\test.htm", "C:\\site\\" + kHyo + "\\bg.gif", true, cp),
              ShiftJis() ? kHyo + "/bg.gif" : "\x95//bg.gif");
}

}  // namespace
}  // namespace tintframe
