#include "legibility/colour/colour_tokens.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "text/ascii.h"

namespace tintframe::colour {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}

bool IsNewline(char c) {
    return c == '\n' || c == '\r' || c == '\f';
}

// Bytes past ASCII are name characters whatever code page they come from.
bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c) || c == '-';
}

char At(std::string_view text, std::size_t i) {
    return i < text.size() ? text[i] : '\0';
}

// CSS Syntax's "two code points are a valid escape".
bool ValidEscape(std::string_view text, std::size_t i) {
    return At(text, i) == '\\' && (i + 1 >= text.size() || !IsNewline(text[i + 1]));
}

bool StartsIdent(std::string_view text, std::size_t i) {
    const char c = At(text, i);
    if (c == '-') {
        return IsNameStart(At(text, i + 1)) || At(text, i + 1) == '-' || ValidEscape(text, i + 1);
    }
    return (i < text.size() && IsNameStart(c)) || ValidEscape(text, i);
}

bool StartsNumber(std::string_view text, std::size_t i) {
    char c = At(text, i);
    if (c == '+' || c == '-') c = At(text, ++i);
    if (IsDigit(c)) return true;
    return c == '.' && IsDigit(At(text, i + 1));
}

// Past the escape whose "\" is at i: up to six hex digits and one white
// space after them, or the one character escaped.
std::size_t SkipEscape(std::string_view text, std::size_t i, unsigned* codePoint) {
    ++i;
    if (i >= text.size()) {
        if (codePoint) *codePoint = 0xFFFD;
        return i;
    }
    if (!IsHexDigit(text[i])) {
        if (codePoint) *codePoint = static_cast<unsigned char>(text[i]);
        return i + 1;
    }
    unsigned value = 0;
    std::size_t digits = 0;
    while (i < text.size() && digits < 6 && IsHexDigit(text[i])) {
        value = value * 16 + static_cast<unsigned>(HexValue(text[i]));
        ++i;
        ++digits;
    }
    if (i < text.size() && ascii::IsSpace(text[i])) {
        // "\r\n" counts as one white space.
        i += text[i] == '\r' && At(text, i + 1) == '\n' ? 2 : 1;
    }
    if (codePoint) {
        *codePoint =
            value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : value;
    }
    return i;
}

std::size_t SkipName(std::string_view text, std::size_t i) {
    while (i < text.size()) {
        if (IsNameChar(text[i])) {
            ++i;
        } else if (ValidEscape(text, i)) {
            i = SkipEscape(text, i, nullptr);
        } else {
            break;
        }
    }
    return i;
}

// The value of digits "12.5e3" (no sign). A value too large for a double is
// infinite and one too small is zero, as CSS clamps what it cannot hold.
double DigitsValue(std::string_view digits) {
    // Most numbers in colours are short and have no exponent: up to 15
    // digits are exact in a double, and so is a power of ten up to 1e22,
    // so one division gives the correctly rounded value.
    static constexpr std::array<double, 16> kPowers = {
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t mantissa = 0;
    std::size_t count = 0;
    std::size_t fraction = 0;
    bool point = false;
    bool simple = digits.size() <= 16;
    for (std::size_t i = 0; simple && i < digits.size(); ++i) {
        const char c = digits[i];
        if (c == '.') {
            point = true;
        } else if (IsDigit(c) && count < 15) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++count;
            if (point) ++fraction;
        } else {
            simple = false;
        }
    }
    if (simple) return static_cast<double>(mantissa) / kPowers[fraction];

    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    (void)end;
    if (error != std::errc::result_out_of_range) return value;
    // Out of range: the exponent's sign tells which way.
    const auto e = digits.find_first_of("eE");
    const bool negative = e != std::string_view::npos && At(digits, e + 1) == '-';
    return negative ? 0.0 : std::numeric_limits<double>::infinity();
}

}  // namespace

bool NameIs(std::string_view name, std::string_view keyword) {
    std::size_t k = 0;
    std::size_t i = 0;
    while (i < name.size()) {
        unsigned c = static_cast<unsigned char>(name[i]);
        if (c == '\\') {
            i = SkipEscape(name, i, &c);
        } else {
            ++i;
        }
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (k == keyword.size() || c != static_cast<unsigned char>(keyword[k])) return false;
        ++k;
    }
    return k == keyword.size();
}

std::string_view LowerAsciiName(std::string_view name, char* buffer, std::size_t capacity) {
    std::size_t length = 0;
    std::size_t i = 0;
    while (i < name.size()) {
        unsigned c = static_cast<unsigned char>(name[i]);
        if (c == '\\') {
            i = SkipEscape(name, i, &c);
        } else {
            ++i;
        }
        if (c >= 0x80 || length == capacity) return {};
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        buffer[length++] = static_cast<char>(c);
    }
    return {buffer, length};
}

ValueToken TokenStream::Next() {
    if (haveAhead_) {
        haveAhead_ = false;
        pos_ = aheadEnd_;
        return ahead_;
    }
    return Read(pos_);
}

const ValueToken& TokenStream::Peek() {
    if (!haveAhead_) {
        aheadEnd_ = pos_;
        ahead_ = Read(aheadEnd_);
        haveAhead_ = true;
    }
    return ahead_;
}

ValueToken TokenStream::Read(std::size_t& pos) const {
    ValueToken token;
    // White space and comments.
    while (pos < text_.size()) {
        if (ascii::IsSpace(text_[pos])) {
            ++pos;
        } else if (text_.substr(pos, 2) == "/*") {
            const auto close = text_.find("*/", pos + 2);
            pos = close == std::string_view::npos ? text_.size() : close + 2;
        } else {
            break;
        }
        token.spaceBefore = true;
    }
    const std::size_t start = pos;
    if (pos >= text_.size()) return token;

    const char c = text_[pos];
    if (StartsNumber(text_, pos)) {
        std::size_t i = pos;
        const bool negative = text_[i] == '-';
        if (text_[i] == '+' || text_[i] == '-') ++i;
        const std::size_t digitsStart = i;
        bool integer = true;
        while (IsDigit(At(text_, i))) ++i;
        if (At(text_, i) == '.' && IsDigit(At(text_, i + 1))) {
            integer = false;
            i += 2;
            while (IsDigit(At(text_, i))) ++i;
        }
        const char e = At(text_, i);
        if (e == 'e' || e == 'E') {
            const char after = At(text_, i + 1);
            if (IsDigit(after) || ((after == '+' || after == '-') && IsDigit(At(text_, i + 2)))) {
                integer = false;
                i += IsDigit(after) ? 1 : 2;
                while (IsDigit(At(text_, i))) ++i;
            }
        }
        const double magnitude = DigitsValue(text_.substr(digitsStart, i - digitsStart));
        token.value = negative ? -magnitude : magnitude;
        token.integer = integer;
        if (StartsIdent(text_, i)) {
            const std::size_t unitEnd = SkipName(text_, i);
            token.kind = ValueTokenKind::kDimension;
            token.name = text_.substr(i, unitEnd - i);
            i = unitEnd;
        } else if (At(text_, i) == '%') {
            token.kind = ValueTokenKind::kPercentage;
            ++i;
        } else {
            token.kind = ValueTokenKind::kNumber;
        }
        pos = i;
    } else if (StartsIdent(text_, pos)) {
        const std::size_t end = SkipName(text_, pos);
        token.name = text_.substr(pos, end - pos);
        if (At(text_, end) == '(') {
            token.kind = ValueTokenKind::kFunction;
            pos = end + 1;
        } else {
            token.kind = ValueTokenKind::kIdent;
            pos = end;
        }
    } else if (c == '#' && (IsNameChar(At(text_, pos + 1)) || ValidEscape(text_, pos + 1))) {
        const std::size_t end = SkipName(text_, pos + 1);
        token.kind = ValueTokenKind::kHash;
        token.name = text_.substr(pos + 1, end - pos - 1);
        pos = end;
    } else if (c == '"' || c == '\'') {
        // A string is never part of a colour; skip it whole so that a ")"
        // inside it closes nothing.
        std::size_t i = pos + 1;
        while (i < text_.size() && text_[i] != c && !IsNewline(text_[i])) {
            i += text_[i] == '\\' ? 2 : 1;
        }
        pos = i < text_.size() && text_[i] == c ? i + 1 : std::min(i, text_.size());
        token.kind = ValueTokenKind::kOther;
    } else {
        ++pos;
        switch (c) {
            case '(': token.kind = ValueTokenKind::kOpenParen; break;
            case ')': token.kind = ValueTokenKind::kCloseParen; break;
            case ',': token.kind = ValueTokenKind::kComma; break;
            case '/': token.kind = ValueTokenKind::kSlash; break;
            case '[':
            case ']':
            case '{':
            case '}':
            case ';':
            case ':':
            case '@': token.kind = ValueTokenKind::kOther; break;
            default:
                token.kind = ValueTokenKind::kDelim;
                token.delim = c;
                break;
        }
    }
    token.text = text_.substr(start, pos - start);
    return token;
}

bool TokenStream::SpaceNext() const {
    return pos_ < text_.size() && (ascii::IsSpace(text_[pos_]) || text_.substr(pos_, 2) == "/*");
}

// The ")" that closes the block is found by characters, not tokens: only
// parentheses count, outside strings and comments and when not escaped.
TokenStream TokenStream::Block() {
    haveAhead_ = false;
    const std::size_t start = pos_;
    int depth = 1;
    std::size_t i = pos_;
    while (i < text_.size()) {
        const char c = text_[i];
        if (c == '\\') {
            i += 2;
        } else if (c == '"' || c == '\'') {
            ++i;
            while (i < text_.size() && text_[i] != c && !IsNewline(text_[i])) {
                i += text_[i] == '\\' ? 2 : 1;
            }
            ++i;
        } else if (c == '/' && At(text_, i + 1) == '*') {
            const auto close = text_.find("*/", i + 2);
            i = close == std::string_view::npos ? text_.size() : close + 2;
        } else if (c == ')' && --depth == 0) {
            pos_ = i + 1;
            return TokenStream(text_.substr(start, i - start));
        } else {
            if (c == '(') ++depth;
            ++i;
        }
    }
    pos_ = text_.size();
    return TokenStream(text_.substr(start));
}

}  // namespace tintframe::colour
