#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tintframe {

struct HtmlAttribute {
    std::string_view name;
    std::string_view value;  // without its quotes; character references left as written
};

struct HtmlTag {
    std::string_view name;
    bool end = false;
    std::vector<HtmlAttribute> attributes;

    bool NameIs(std::string_view other) const;
    // The first attribute of that name, as browsers keep the first of
    // duplicates; null when the tag has none.
    const HtmlAttribute* Find(std::string_view attributeName) const;
};

// Splits HTML into text and tags the way a browser's tokenizer does, closely
// enough to tell markup from text: comments, <!DOCTYPE> and <?…?> are passed
// over, attribute values may be quoted or not, a "<" that begins no tag is
// text, a tag cut off by the end of the input is dropped. The content of
// script, style, title, textarea and the like is passed over too: it is
// neither markup nor page text in the page's text colour (XMP's is text).
//
// Every byte that delimits markup is below 0x40 and so never the trail byte
// of a double-byte character; the trail bytes that are letters only ever
// continue a name or a value. So the scan is safe byte by byte in any ANSI
// code page.
class HtmlScanner {
public:
    enum class Token { kText, kTag, kEnd };

    explicit HtmlScanner(std::string_view html) : html_(html) {}

    Token Next();
    // After kText: the run of text, as written.
    std::string_view Text() const { return text_; }
    // After kTag: the tag; valid until the next call.
    const HtmlTag& Tag() const { return tag_; }

private:
    bool AtMarkup(std::size_t pos) const;
    void SkipComment();
    void SkipToGreaterThan();
    bool ReadTag();
    std::string_view SkipRawText();

    std::string_view html_;
    std::size_t pos_ = 0;
    std::string_view text_;
    HtmlTag tag_;
    std::string_view rawTextEnd_;  // the name whose end tag ends raw text, if in it
};

}  // namespace tintframe
