#include "legibility/css/value_pieces.h"

#include <cmath>

#include "text/ascii.h"

namespace tintframe::css::value {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where the comment starting at `pos` ("/*") ends: after "*/", or the end.
std::size_t SkipComment(std::string_view text, std::size_t pos) {
    const std::size_t end = text.find("*/", pos + 2);
    return end == std::string_view::npos ? text.size() : end + 2;
}

// Where the string starting at `pos` (a quote) ends: after its closing
// quote, or the end. A backslash escapes the next byte.
std::size_t SkipString(std::string_view text, std::size_t pos) {
    const char quote = text[pos];
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == quote) {
            return i + 1;
        }
    }
    return text.size();
}

// Where the block opened just before `pos` closes: after its ")", or the end.
std::size_t SkipBlock(std::string_view text, std::size_t pos) {
    int depth = 1;
    for (std::size_t i = pos; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = SkipString(text, i);
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = SkipComment(text, i);
        } else if (c == '\\') {
            i += 2;
        } else {
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) return i + 1;
            ++i;
        }
    }
    return text.size();
}

bool IsNameChar(char c) {
    const char l = ascii::Lower(c);
    return (l >= 'a' && l <= 'z') || IsDigit(c) || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

std::vector<Component> Components(std::string_view value) {
    std::vector<Component> out;
    std::size_t i = 0;
    while (i < value.size()) {
        const char c = value[i];
        if (ascii::IsSpace(c)) {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < value.size() && value[i + 1] == '*') {
            i = SkipComment(value, i);
            continue;
        }
        if (c == ',' || c == '/') {
            out.push_back({value.substr(i, 1), false});
            ++i;
            continue;
        }
        const std::size_t start = i;
        bool function = false;
        if (c == '"' || c == '\'') {
            i = SkipString(value, i);
        } else if (c == '(') {
            i = SkipBlock(value, i + 1);
        } else {
            while (i < value.size()) {
                const char d = value[i];
                if (ascii::IsSpace(d) || d == ',' || d == '"' || d == '\'') break;
                if (d == '/') break;  // a "/" or a comment ends the piece
                if (d == '\\') {
                    i = std::min(i + 2, value.size());
                    continue;
                }
                if (d == '(') {
                    i = SkipBlock(value, i + 1);
                    function = true;
                    break;
                }
                ++i;
            }
        }
        out.push_back({value.substr(start, i - start), function});
    }
    return out;
}

std::string_view FunctionName(const Component& component) {
    if (!component.function) return {};
    return component.text.substr(0, component.text.find('('));
}

std::string_view FunctionArguments(const Component& component) {
    if (!component.function) return {};
    std::string_view text = component.text.substr(component.text.find('(') + 1);
    if (!text.empty() && text.back() == ')') text.remove_suffix(1);
    return text;
}

bool IsKeyword(std::string_view text, std::string_view keyword) {
    return ascii::EqualIgnoringCase(text, keyword);
}

WideKeyword WideKeywordOf(std::string_view value) {
    value = ascii::Trim(value);
    if (IsKeyword(value, "inherit")) return WideKeyword::kInherit;
    if (IsKeyword(value, "initial")) return WideKeyword::kInitial;
    if (IsKeyword(value, "unset")) return WideKeyword::kUnset;
    if (IsKeyword(value, "revert")) return WideKeyword::kRevert;
    if (IsKeyword(value, "revert-layer")) return WideKeyword::kRevertLayer;
    return WideKeyword::kNone;
}

bool HasVar(std::string_view value) {
    for (std::size_t i = 0; i + 4 <= value.size();) {
        const char c = value[i];
        if (c == '"' || c == '\'') {
            i = SkipString(value, i);
        } else if (c == '/' && value[i + 1] == '*') {
            i = SkipComment(value, i);
        } else if ((c == 'v' || c == 'V') &&
                   ascii::StartsWithIgnoringCase(value.substr(i), "var(") &&
                   (i == 0 || !IsNameChar(value[i - 1]))) {
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

std::optional<Dimension> ParseDimension(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    bool digits = i > digitsStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i == fraction) return std::nullopt;
        digits = true;
    }
    if (!digits) return std::nullopt;
    // An exponent only where digits follow it ("1e3", not "1em").
    if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    Dimension dimension;
    // Numbers in CSS are plain ASCII decimals; strtod would take the locale's
    // decimal point, so the digits are read here.
    double mantissa = 0;
    double scale = 1;
    bool inFraction = false;
    int exponent = 0;
    std::size_t k = digitsStart;
    for (; k < i; ++k) {
        const char c = text[k];
        if (c == '.') {
            inFraction = true;
        } else if (IsDigit(c)) {
            mantissa = mantissa * 10 + (c - '0');
            if (inFraction) scale *= 10;
        } else {
            break;
        }
    }
    if (k < i) {  // the exponent
        ++k;
        int sign = 1;
        if (text[k] == '+' || text[k] == '-') sign = text[k++] == '-' ? -1 : 1;
        for (; k < i; ++k) exponent = std::min(exponent * 10 + (text[k] - '0'), 400);
        exponent *= sign;
    }
    dimension.number = mantissa / scale * std::pow(10.0, exponent);
    if (text[0] == '-') dimension.number = -dimension.number;
    dimension.unit = text.substr(i);
    if (dimension.unit == "%") return dimension;
    for (const char c : dimension.unit) {
        const char l = ascii::Lower(c);
        if (!(l >= 'a' && l <= 'z')) return std::nullopt;
    }
    return dimension;
}

}  // namespace tintframe::css::value
