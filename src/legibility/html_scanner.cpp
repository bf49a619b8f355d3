#include "legibility/html_scanner.h"

#include <array>

#include "legibility/ascii.h"

namespace tintframe {
namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Elements whose content the tokenizer reads as plain characters up to their
// end tag. Only XMP shows it as page text; the rest show none in the page's
// colours (a text area has its own).
bool HasRawText(const HtmlTag& tag) {
    constexpr std::array<std::string_view, 9> kNames = {
        "script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes", "noscript"};
    for (const std::string_view name : kNames) {
        if (tag.NameIs(name)) return true;
    }
    return false;
}

}  // namespace

bool HtmlTag::NameIs(std::string_view other) const {
    return ascii::EqualIgnoringCase(name, other);
}

const HtmlAttribute* HtmlTag::Find(std::string_view attributeName) const {
    for (const HtmlAttribute& attribute : attributes) {
        if (ascii::EqualIgnoringCase(attribute.name, attributeName)) return &attribute;
    }
    return nullptr;
}

bool HtmlScanner::AtMarkup(std::size_t pos) const {
    if (html_[pos] != '<' || pos + 1 >= html_.size()) return false;
    const char next = html_[pos + 1];
    // "</" at the very end is shown as it is.
    return IsAsciiLetter(next) || (next == '/' && pos + 2 < html_.size()) || next == '!' ||
           next == '?';
}

HtmlScanner::Token HtmlScanner::Next() {
    if (!rawTextEnd_.empty()) {
        const bool shown = ascii::EqualIgnoringCase(rawTextEnd_, "xmp");
        const std::string_view raw = SkipRawText();
        if (shown && !raw.empty()) {
            text_ = raw;
            return Token::kText;
        }
    }
    while (pos_ < html_.size()) {
        if (!AtMarkup(pos_)) {
            const std::size_t start = pos_;
            do {
                const std::size_t next = html_.find('<', pos_ + 1);
                pos_ = next == std::string_view::npos ? html_.size() : next;
            } while (pos_ < html_.size() && !AtMarkup(pos_));
            text_ = html_.substr(start, pos_ - start);
            return Token::kText;
        }
        const char next = html_[pos_ + 1];
        if (next == '!') {
            if (html_.substr(pos_ + 2, 2) == "--") {
                SkipComment();
            } else {
                SkipToGreaterThan();  // <!DOCTYPE …> and other declarations
            }
        } else if (next == '?') {
            SkipToGreaterThan();
        } else if (next == '/' && !IsAsciiLetter(html_[pos_ + 2])) {
            SkipToGreaterThan();  // "</>" and "</ …>" are no end tags
        } else if (ReadTag()) {
            if (!tag_.end && HasRawText(tag_)) rawTextEnd_ = tag_.name;
            return Token::kTag;
        }
    }
    return Token::kEnd;
}

// "<!--" up to "-->" or "--!>"; "<!-->" and "<!--->" end at once.
void HtmlScanner::SkipComment() {
    const std::size_t body = pos_ + 4;
    if (html_.substr(body, 1) == ">") {
        pos_ = body + 1;
        return;
    }
    if (html_.substr(body, 2) == "->") {
        pos_ = body + 2;
        return;
    }
    for (std::size_t dash = html_.find("--", body); dash != std::string_view::npos;
         dash = html_.find("--", dash + 1)) {
        if (html_.substr(dash + 2, 1) == ">") {
            pos_ = dash + 3;
            return;
        }
        if (html_.substr(dash + 2, 2) == "!>") {
            pos_ = dash + 4;
            return;
        }
    }
    pos_ = html_.size();
}

void HtmlScanner::SkipToGreaterThan() {
    const std::size_t close = html_.find('>', pos_ + 1);
    pos_ = close == std::string_view::npos ? html_.size() : close + 1;
}

// A start or end tag at pos_; false, with pos_ at the end, when the input
// ends inside it.
bool HtmlScanner::ReadTag() {
    const auto stopsName = [](char c) { return ascii::IsSpace(c) || c == '/' || c == '>'; };
    tag_.end = html_[pos_ + 1] == '/';
    tag_.attributes.clear();
    std::size_t pos = pos_ + (tag_.end ? 2 : 1);
    const std::size_t nameStart = pos;
    while (pos < html_.size() && !stopsName(html_[pos])) ++pos;
    tag_.name = html_.substr(nameStart, pos - nameStart);

    while (true) {
        while (pos < html_.size() && (ascii::IsSpace(html_[pos]) || html_[pos] == '/')) ++pos;
        if (pos >= html_.size()) break;
        if (html_[pos] == '>') {
            pos_ = pos + 1;
            return true;
        }
        // A name runs to a space, "/", ">" or "=", though it may begin with "=".
        const std::size_t attributeStart = pos++;
        while (pos < html_.size() && !stopsName(html_[pos]) && html_[pos] != '=') ++pos;
        HtmlAttribute attribute{html_.substr(attributeStart, pos - attributeStart), {}};
        std::size_t after = pos;
        while (after < html_.size() && ascii::IsSpace(html_[after])) ++after;
        if (after < html_.size() && html_[after] == '=') {
            pos = after + 1;
            while (pos < html_.size() && ascii::IsSpace(html_[pos])) ++pos;
            if (pos >= html_.size()) break;
            const char quote = html_[pos];
            if (quote == '"' || quote == '\'') {
                const std::size_t close = html_.find(quote, pos + 1);
                if (close == std::string_view::npos) break;
                attribute.value = html_.substr(pos + 1, close - pos - 1);
                pos = close + 1;
            } else {
                const std::size_t valueStart = pos;
                while (pos < html_.size() && !ascii::IsSpace(html_[pos]) && html_[pos] != '>')
                    ++pos;
                attribute.value = html_.substr(valueStart, pos - valueStart);
            }
        }
        tag_.attributes.push_back(attribute);
    }
    pos_ = html_.size();
    return false;
}

// Up to the end tag of the element whose raw text this is: "</name" then a
// space, "/" or ">", in any case. Returns what it passed over.
std::string_view HtmlScanner::SkipRawText() {
    const std::string_view name = rawTextEnd_;
    rawTextEnd_ = {};
    const std::size_t start = pos_;
    for (std::size_t open = html_.find("</", pos_); open != std::string_view::npos;
         open = html_.find("</", open + 2)) {
        const std::size_t after = open + 2 + name.size();
        if (after > html_.size()) break;
        if (!ascii::EqualIgnoringCase(html_.substr(open + 2, name.size()), name)) continue;
        if (after == html_.size() || ascii::IsSpace(html_[after]) || html_[after] == '/' ||
            html_[after] == '>') {
            pos_ = open;
            return html_.substr(start, pos_ - start);
        }
    }
    pos_ = html_.size();
    return html_.substr(start);
}

}  // namespace tintframe
