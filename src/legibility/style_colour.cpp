#include "legibility/style_colour.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "legibility/ascii.h"
#include "legibility/char_walk.h"
#include "legibility/colour_value.h"

namespace tintframe {
namespace {

// Values by which `color` keeps the colour of the text around the element.
bool KeepsSurroundingColour(std::string_view value) {
    constexpr std::array<std::string_view, 5> kKeywords = {"inherit", "currentcolor", "unset",
                                                           "revert", "revert-layer"};
    for (const std::string_view keyword : kKeywords) {
        if (ascii::EqualIgnoringCase(value, keyword)) return true;
    }
    return false;
}

// Strips a trailing "!important" (with any spaces after the "!").
bool StripImportant(std::string_view& value) {
    constexpr std::string_view kImportant = "important";
    if (!ascii::EndsWithIgnoringCase(value, kImportant)) return false;
    std::string_view rest = ascii::Trim(value.substr(0, value.size() - kImportant.size()));
    if (!rest.ends_with('!')) return false;
    value = ascii::Trim(rest.substr(0, rest.size() - 1));
    return true;
}

// The declarations of a style attribute, one at a time, with comments
// turned into spaces.
class Declarations {
public:
    Declarations(std::string_view style, const CodePage& codePage)
        : style_(style), codePage_(codePage) {}

    // The next declaration's text; none at the end.
    std::optional<std::string_view> Next() {
        if (pos_ >= style_.size()) return std::nullopt;
        text_.clear();
        int depth = 0;
        while (pos_ < style_.size()) {
            const char c = style_[pos_];
            if (c == '/' && pos_ + 1 < style_.size() && style_[pos_ + 1] == '*') {
                const std::size_t close = style_.find("*/", pos_ + 2);
                pos_ = close == std::string_view::npos ? style_.size() : close + 2;
                text_ += ' ';
            } else if (c == '"' || c == '\'') {
                CopyString(c);
            } else if (c == '\\') {
                CopyChar();  // the backslash
                if (pos_ < style_.size()) CopyChar();
            } else if (c == ';' && depth == 0) {
                ++pos_;
                return text_;
            } else {
                if (c == '(' || c == '[' || c == '{') ++depth;
                if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
                CopyChar();
            }
        }
        return text_;
    }

private:
    void CopyChar() {
        const std::size_t length = CharLengthAt(codePage_, style_, pos_);
        text_.append(style_.substr(pos_, length));
        pos_ += length;
    }

    // A quoted string, escapes and all, up to its closing quote or the end of
    // its line; the quote that closes it cannot be an escaped one.
    void CopyString(char quote) {
        CopyChar();
        while (pos_ < style_.size()) {
            const char c = style_[pos_];
            if (c == '\n') return;
            if (c == '\\') {
                CopyChar();
                if (pos_ < style_.size()) CopyChar();
                continue;
            }
            CopyChar();
            if (c == quote) return;
        }
    }

    std::string_view style_;
    const CodePage& codePage_;
    std::size_t pos_ = 0;
    std::string text_;
};

}  // namespace

std::optional<std::string> StyleDeclaration(std::string_view style, std::string_view property,
                                            const CodePage& codePage) {
    std::optional<std::string> chosen;
    bool chosenImportant = false;
    Declarations declarations(style, codePage);
    while (const auto declaration = declarations.Next()) {
        const std::size_t colon = declaration->find(':');
        if (colon == std::string_view::npos) continue;
        if (!ascii::EqualIgnoringCase(ascii::Trim(declaration->substr(0, colon)), property))
            continue;
        std::string_view value = ascii::Trim(declaration->substr(colon + 1));
        const bool important = StripImportant(value);
        if (chosenImportant && !important) continue;
        chosen = std::string(value);
        chosenImportant = important;
    }
    return chosen;
}

StyleColour StyleTextColour(std::string_view style, const CodePage& codePage) {
    const std::optional<std::string> chosen = StyleDeclaration(style, "color", codePage);
    if (!chosen || KeepsSurroundingColour(*chosen)) return {};
    if (const auto colour = CssColour(*chosen)) return {StyleColour::Kind::kColour, *colour};
    return {StyleColour::Kind::kUnreadable, {}};
}

}  // namespace tintframe
