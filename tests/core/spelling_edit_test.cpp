#include "legibility/editor_text/spelling_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/ansi_text.h"

namespace tintframe {
namespace {

WideString Wide(std::u16string_view text) {
    return WideString(text.begin(), text.end());
}

// UTF-8 stands in for the code page natively: it holds every character.
class Utf8Encoder final : public AnsiEncoder {
public:
    bool TryEncode(WideStringView chars, std::string& out) const override {
        for (std::size_t i = 0; i < chars.size(); ++i) {
            char32_t c = chars[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < chars.size()) {
                c = 0x10000 + ((c - 0xD800) << 10) + (chars[++i] - 0xDC00);
            }
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
            } else if (c < 0x10000) {
                out +=
                    {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                     static_cast<char>(0x80 | (c & 0x3F))};
            } else {
                out +=
                    {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                     static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                     static_cast<char>(0x80 | (c & 0x3F))};
            }
        }
        return true;
    }
};

// Where `value` stands in the page's bytes of `text`, the n-th time.
SourceSpan SpanOf(const std::u16string& text, std::string_view value, int nth = 0) {
    const Utf8Encoder encoder;
    const std::string bytes = ToAnsiText(Wide(text), encoder);
    std::size_t at = bytes.find(value);
    while (nth-- > 0) at = bytes.find(value, at + 1);
    return {at, value.size()};
}

std::u16string Applied(const std::u16string& text, const SpellingEdit& edit) {
    std::u16string out = text;
    out.replace(edit.from, edit.to - edit.from, std::u16string(edit.text.begin(), edit.text.end()));
    return out;
}

TEST(RewriteSpellings, EverySpellingOfTheRowBecomesTheColourInOneEdit) {
    const std::u16string text =
        u"<p>日本語😀</p>\r\n<font color=\"sky blue\">空</font>\r\n"
        u"<style>.a { color: rgb(0 176 224) } .b { color: red }</style>\r\n";
    const std::vector<SourceSpan> spellings = {SpanOf(text, "sky blue"),
                                               SpanOf(text, "rgb(0 176 224)")};
    const auto edit = RewriteSpellings(Wide(text), Utf8Encoder(), spellings, "#0077AA");
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(Applied(text, *edit),
              u"<p>日本語😀</p>\r\n<font color=\"#0077AA\">空</font>\r\n"
              u"<style>.a { color: #0077AA } .b { color: red }</style>\r\n");
    // The edit spans only from the first spelling to the end of the last.
    EXPECT_EQ(text.substr(edit->from, 8), u"sky blue");
}

TEST(RewriteSpellings, NothingToDoOrAPlaceTheTextNoLongerHas) {
    const std::u16string text = u"<font color=red>x</font>";
    EXPECT_FALSE(RewriteSpellings(Wide(text), Utf8Encoder(), {}, "#000000"));
    const std::vector<SourceSpan> stale = {{text.size() - 3, 10}};
    EXPECT_FALSE(RewriteSpellings(Wide(text), Utf8Encoder(), stale, "#000000"));
    const std::vector<SourceSpan> backwards = {SpanOf(text, "x"), SpanOf(text, "red")};
    EXPECT_FALSE(RewriteSpellings(Wide(text), Utf8Encoder(), backwards, "#000000"));
}

}  // namespace
}  // namespace tintframe
