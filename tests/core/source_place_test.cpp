#include "legibility/editor_text/source_place.h"

#include <gtest/gtest.h>

#include <string>

#include "shift_jis_encoder.h"
#include "text/ansi_text.h"

namespace tintframe {
namespace {

WideString Wide(std::u16string_view text) {
    return WideString(text.begin(), text.end());
}

TextRun RunAt(std::size_t line, std::size_t column) {
    TextRun run;
    run.line = line;
    run.column = column;
    return run;
}

TEST(SourcePlace, LinesEndAtAnyBreakAndColumnsAreCharactersOfTheCodePage) {
    struct Case {
        std::string_view html;
        std::size_t line;
        std::size_t column;
        std::optional<std::size_t> offset;
    };
    const Case cases[] = {
        {"<p>a</p>", 1, 1, 0},
        {"<p>a</p>", 1, 4, 3},
        {"<p>a</p>", 1, 9, 8},  // just after the last character
        {"ab\r\ncd\ref\ngh", 2, 2, 5},
        {"ab\r\ncd\ref\ngh", 3, 1, 7},
        {"ab\r\ncd\ref\ngh", 4, 2, 11},
        // Two double-byte characters, then "<b>": "<" is the third column.
        {"\x95\x5C\x82\xA0<b>", 1, 3, 4},
        // A trail byte below 0x40 is no trail byte.
        {"\x95<b>", 1, 2, 1},
        {"<p>a</p>", 2, 1, std::nullopt},
        {"ab\ncd", 1, 4, std::nullopt},  // past the end of the line
        {"ab", 0, 1, std::nullopt},
        {"ab", 1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OffsetOfPlace(c.html, ShiftJisCodePage(), c.line, c.column), c.offset)
            << c.html << " " << c.line << ":" << c.column;
    }
}

TEST(SourcePlace, TheEditorsCaretGoesToTheFirstSpellingOrElseTheLineAndColumn) {
    const test::ShiftJisTestEncoder encoder;
    // "€" is not in the code page: the page's bytes hold "&#8364;", seven
    // columns for one character of the editor.
    const WideString text = Wide(u"<p>表€</p>\r\n<font color=red>あ</font>");
    const std::string bytes = ToAnsiText(text, encoder);
    ASSERT_EQ(bytes.substr(5, 7), "&#8364;");

    TextRun spelled = RunAt(2, 1);
    spelled.spellings = {{bytes.find("red"), 3}};
    EXPECT_EQ(PlaceInEditor(text, encoder, ShiftJisCodePage(), spelled), text.find(Wide(u"red")));

    // Black text has no spelling: its first letter.
    EXPECT_EQ(PlaceInEditor(text, encoder, ShiftJisCodePage(), RunAt(1, 4)), 3u);
    // "</p>" stands after the seven columns of the reference.
    EXPECT_EQ(PlaceInEditor(text, encoder, ShiftJisCodePage(), RunAt(1, 12)), 5u);
    // A column inside the reference is the character it stands for.
    EXPECT_EQ(PlaceInEditor(text, encoder, ShiftJisCodePage(), RunAt(1, 8)), 4u);
    EXPECT_EQ(PlaceInEditor(text, encoder, ShiftJisCodePage(), RunAt(2, 17)), text.find(u'あ'));

    // Nowhere to go: no place, or a place the text no longer has.
    EXPECT_EQ(PlaceInEditor(text, encoder, ShiftJisCodePage(), RunAt(0, 0)), std::nullopt);
    EXPECT_EQ(PlaceInEditor(text, encoder, ShiftJisCodePage(), RunAt(3, 1)), std::nullopt);
    TextRun stale;
    stale.spellings = {{bytes.size() + 5, 3}};
    EXPECT_EQ(PlaceInEditor(text, encoder, ShiftJisCodePage(), stale), std::nullopt);
}

}  // namespace
}  // namespace tintframe
