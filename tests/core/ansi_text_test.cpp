#include "text/ansi_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shift_jis.h"

namespace tintframe {
namespace {

WideString Wide(std::u16string_view text) {
    return WideString(text.begin(), text.end());
}

// A small Shift-JIS: ASCII plus a few Japanese characters, nothing else,
// and a best fit it must never be asked for (é is not in it).
class SmallShiftJis final : public AnsiEncoder {
public:
    bool TryEncode(WideStringView chars, std::string& out) const override {
        std::string bytes;
        for (const WideChar c : chars) {
            if (c < 0x80) {
                bytes += static_cast<char>(c);
                continue;
            }
            const auto found = kTable.find(static_cast<char16_t>(c));
            if (found == kTable.end()) return false;
            bytes += found->second;
        }
        out += bytes;
        ++calls;
        return true;
    }
    mutable int calls = 0;

private:
    inline static const std::map<char16_t, std::string> kTable = {
        {u'表', sjis::kHyo}, {u'ソ', sjis::kSo}, {u'ア', sjis::kA}, {u'あ', "\x82\xA0"}};
};

struct ConversionCase {
    const char* name;
    std::u16string text;
    std::string expected;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

std::string CaseName(const testing::TestParamInfo<ConversionCase>& info) {
    return info.param.name;
}

class ToAnsiTextTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ToAnsiTextTest, HeldCharactersAsBytesTheRestAsReferences) {
    const SmallShiftJis encoder;
    EXPECT_EQ(sjis::Escaped(ToAnsiText(Wide(GetParam().text), encoder)),
              sjis::Escaped(GetParam().expected));
}

const std::string kForty(40, 'a');

INSTANTIATE_TEST_SUITE_P(
    Table, ToAnsiTextTest,
    testing::Values(
        ConversionCase{"ascii", u"<P>plain</P>\r\n", "<P>plain</P>\r\n"},
        ConversionCase{"held_japanese", u"表ソあ", sjis::kHyo + sjis::kSo + "\x82\xA0"},
        ConversionCase{"bmp_missing", u"€é한", "&#8364;&#233;&#54620;"},
        ConversionCase{"astral_is_one_character", u"😀", "&#128512;"},
        ConversionCase{"lone_high_surrogate",
                       u"a\xD83D"
                       u"b",
                       "a&#65533;b"},
        ConversionCase{"lone_low_surrogate", u"\xDE00", "&#65533;"},
        ConversionCase{"pair_in_wrong_order", u"\xDE00\xD83D", "&#65533;&#65533;"},
        ConversionCase{"high_surrogate_at_end", u"表\xD83D", sjis::kHyo + "&#65533;"},
        ConversionCase{"mixed_run", u"a€表b😀ア", "a&#8364;" + sjis::kHyo + "b&#128512;" + sjis::kA},
        ConversionCase{"markup_untouched", u"<FONT COLOR=\"#FF0000\">€ &amp; &#8364;</FONT>\r\n",
                       "<FONT COLOR=\"#FF0000\">&#8364; &amp; &#8364;</FONT>\r\n"},
        ConversionCase{"long_ascii_runs_between",
                       u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa€"
                       u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa表",
                       kForty + "&#8364;" + kForty + sjis::kHyo},
        ConversionCase{"empty", u"", ""}),
    CaseName);

TEST(ToAnsiText, HeldTextGoesToTheEncoderWholeNotCharacterByCharacter) {
    const SmallShiftJis encoder;
    const std::u16string line = u"<P>表ソ</P> <P>ア</P>\r\n";
    std::u16string text;
    for (int i = 0; i < 100; ++i) text += line;
    ToAnsiText(Wide(text), encoder);
    EXPECT_LE(encoder.calls, 10) << "short ASCII runs stay inside the encoder's parts";
}

// Every byte of the page's text points back at the character it came from:
// a held double-byte character, a reference for a missing one, a surrogate
// pair that is one character.
TEST(WideIndicesOf, EachByteOfThePageLeadsBackToItsCharacter) {
    const SmallShiftJis encoder;
    const std::u16string text = u"a表€😀<b>ア";
    const std::string ansi = ToAnsiText(Wide(text), encoder);
    ASSERT_EQ(ansi, "a" + sjis::kHyo + "&#8364;&#128512;<b>" + sjis::kA);
    std::vector<std::size_t> offsets(ansi.size() + 2);
    for (std::size_t i = 0; i < offsets.size(); ++i) offsets[i] = i;
    // a, 表 (2 bytes), € (7), 😀 (9: one character of two units), <, b, >, ア
    std::vector<std::size_t> expected = {0, 1, 1};
    expected.insert(expected.end(), 7, 2);
    expected.insert(expected.end(), 9, 3);
    expected.insert(expected.end(), {5, 6, 7, 8, 8, 9, 9});
    EXPECT_EQ(WideIndicesOf(Wide(text), encoder, offsets), expected);
}

class ToAnsiReferenceTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ToAnsiReferenceTest, MissingCharactersAsPercentUtf8AndUrlSignsEscaped) {
    const SmallShiftJis encoder;
    EXPECT_EQ(sjis::Escaped(ToAnsiReference(Wide(GetParam().text), encoder)),
              sjis::Escaped(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToAnsiReferenceTest,
    testing::Values(
        ConversionCase{"plain_path", u"C:\\pics\\wall.gif", "C:\\pics\\wall.gif"},
        ConversionCase{"relative_with_slashes", u"../img/wall.gif", "../img/wall.gif"},
        ConversionCase{"hash", u"C:\\pics\\#1.gif", "C:\\pics\\%231.gif"},
        ConversionCase{"percent", u"img/%41.gif", "img/%2541.gif"},
        ConversionCase{"two_byte_utf8", u"café.png", "caf%C3%A9.png"},
        ConversionCase{"three_byte_utf8", u"€\\한.png", "%E2%82%AC\\%ED%95%9C.png"},
        ConversionCase{"four_byte_utf8", u"😀.png", "%F0%9F%98%80.png"},
        ConversionCase{"lone_surrogate", u"\xD83D.png", "%EF%BF%BD.png"},
        ConversionCase{"held_japanese_keeps_its_bytes", u"表\\ソ.gif",
                       sjis::kHyo + "\\" + sjis::kSo + ".gif"},
        ConversionCase{"mixed", u"C:\\表é#\\a b.gif", "C:\\" + sjis::kHyo + "%C3%A9%23\\a b.gif"},
        ConversionCase{"space_and_other_signs_stay", u"a b&c;d?e.gif", "a b&c;d?e.gif"}),
    CaseName);

TEST(ToAnsiExact, WholeTextOrNothing) {
    const SmallShiftJis encoder;
    std::string out = "left over";
    EXPECT_TRUE(ToAnsiExact(Wide(u"C:\\Program Files\\x.exe"), encoder, out));
    EXPECT_EQ(out, "C:\\Program Files\\x.exe");
    EXPECT_TRUE(ToAnsiExact(Wide(u"C:\\表\\x.exe"), encoder, out));
    EXPECT_EQ(out, "C:\\" + sjis::kHyo + "\\x.exe");
    EXPECT_FALSE(ToAnsiExact(Wide(u"C:\\café\\x.exe"), encoder, out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(ToAnsiExact(Wide(u"C:\\\xD83D\\x.exe"), encoder, out));
    EXPECT_TRUE(ToAnsiExact(Wide(u""), encoder, out));
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace tintframe
