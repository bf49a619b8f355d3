#include "legibility/css/value_text.h"

#include "legibility/css/code_points.h"

namespace tintframe::css {
namespace {

void AppendHexEscape(char c, std::string& out) {
    constexpr char kHex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    out += '\\';
    if (byte >= 0x10) out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
    out += ' ';
}

// A resolved name as written after "#" or a number: no rule for its start.
void AppendName(std::string_view resolved, const CodePage& codePage, bool identifier,
                std::string& out) {
    const CodePoints text(resolved, codePage);
    std::size_t pos = 0;
    std::size_t index = 0;  // in code points
    while (pos < resolved.size()) {
        const int c = text.At(pos);
        std::size_t next = text.Next(pos);
        if (c == '\\') {
            // Already a canonical escape: "\\" or "\hex ".
            const std::size_t space = resolved.find(' ', pos);
            next = pos + 1 < resolved.size() && resolved[pos + 1] == '\\' ? pos + 2
                   : space == std::string_view::npos                      ? resolved.size()
                                                                          : space + 1;
            out.append(resolved.substr(pos, next - pos));
        } else if (identifier && IsDigit(c) && (index == 0 || (index == 1 && resolved[0] == '-'))) {
            AppendHexEscape(resolved[pos], out);
        } else if (identifier && c == '-' && index == 0 && next == resolved.size()) {
            out += "\\-";
        } else if (IsIdentCodePoint(c)) {
            out.append(resolved.substr(pos, next - pos));
        } else {
            out += '\\';
            out += resolved[pos];
        }
        pos = next;
        ++index;
    }
}

// The bytes where a numeric token's number ends and its unit begins.
std::size_t NumberLength(std::string_view text) {
    std::size_t pos = 0;
    const auto digits = [&] {
        while (pos < text.size() && IsDigit(text[pos])) ++pos;
    };
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    digits();
    if (pos + 1 < text.size() && text[pos] == '.' && IsDigit(text[pos + 1])) {
        ++pos;
        digits();
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t digit = pos + 1;
        if (digit < text.size() && (text[digit] == '+' || text[digit] == '-')) ++digit;
        if (digit < text.size() && IsDigit(text[digit])) {
            pos = digit;
            digits();
        }
    }
    return pos;
}

bool IsDelim(const Token& token, char c) {
    return token.type == TokenType::kDelim && token.delim == c;
}

// CSS Syntax 3's serialization table: the pairs of tokens that would run
// together if nothing stood between them.
bool RunTogether(const Token& a, const Token& b) {
    const TokenType t = b.type;
    const bool nameOrNumber = t == TokenType::kIdent || t == TokenType::kFunction ||
                              t == TokenType::kUrl || t == TokenType::kBadUrl || IsDelim(b, '-') ||
                              t == TokenType::kNumber || t == TokenType::kPercentage ||
                              t == TokenType::kDimension;
    const bool number =
        t == TokenType::kNumber || t == TokenType::kPercentage || t == TokenType::kDimension;
    switch (a.type) {
        case TokenType::kIdent:
            return nameOrNumber || t == TokenType::kCdc || t == TokenType::kOpenParen;
        case TokenType::kAtKeyword:
        case TokenType::kHash:
        case TokenType::kDimension: return nameOrNumber || t == TokenType::kCdc;
        case TokenType::kNumber: return nameOrNumber || IsDelim(b, '%');
        case TokenType::kDelim:
            switch (a.delim) {
                case '#':
                case '-': return nameOrNumber;
                case '@':
                    return t == TokenType::kIdent || t == TokenType::kFunction ||
                           t == TokenType::kUrl || t == TokenType::kBadUrl || IsDelim(b, '-') ||
                           t == TokenType::kCdc;
                case '.':
                case '+': return number;
                case '/': return IsDelim(b, '*');
                case '\\': return true;
                default: return false;
            }
        default: return false;
    }
}

}  // namespace

void AppendIdentifier(std::string_view resolved, const CodePage& codePage, std::string& out) {
    AppendName(resolved, codePage, true, out);
}

std::string ValueText(const TokenList& tokens, TokenRange range, const CodePage& codePage) {
    std::string out;
    const Token* previous = nullptr;
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const Token& token = tokens[i];
        if (token.type == TokenType::kWhitespace) {
            if (!out.empty() && out.back() != ' ') out += ' ';
            previous = &token;
            continue;
        }
        // Only comments leave a gap between two tokens.
        if (previous != nullptr && previous->type != TokenType::kWhitespace &&
            previous->offset + previous->length != token.offset && RunTogether(*previous, token)) {
            out += ' ';
        }
        previous = &token;
        if (!token.resolved) {
            out.append(tokens.Text(token));
            continue;
        }
        const std::string_view value = tokens.Value(token);
        switch (token.type) {
            case TokenType::kIdent: AppendIdentifier(value, codePage, out); break;
            case TokenType::kFunction:
                AppendIdentifier(value, codePage, out);
                out += '(';
                break;
            case TokenType::kAtKeyword:
                out += '@';
                AppendIdentifier(value, codePage, out);
                break;
            case TokenType::kHash:
                out += '#';
                AppendName(value, codePage, token.flag, out);
                break;
            case TokenType::kDimension: {
                const std::string_view text = tokens.Text(token);
                out.append(text.substr(0, NumberLength(text)));
                // A unit that begins like an exponent would be read as one.
                std::size_t unit = 0;
                if (!value.empty() && (value[0] == 'e' || value[0] == 'E')) {
                    const std::size_t digit =
                        value.size() > 1 && (value[1] == '+' || value[1] == '-') ? 2 : 1;
                    if (digit < value.size() && IsDigit(value[digit])) {
                        AppendHexEscape(value[0], out);
                        unit = 1;
                    }
                }
                if (unit == 1) {
                    AppendName(value.substr(1), codePage, false, out);
                } else {
                    AppendIdentifier(value, codePage, out);
                }
                break;
            }
            default: out.append(tokens.Text(token)); break;
        }
    }
    return out;
}

std::string_view RawValueText(const TokenList& tokens, TokenRange range) {
    const SourceSpan span = SpanOf(tokens, range);
    return tokens.source.substr(span.offset, span.length);
}

SourceSpan SpanOf(const TokenList& tokens, TokenRange range) {
    if (range.Empty()) {
        const std::size_t at =
            range.begin < tokens.size() ? tokens[range.begin].offset : tokens.source.size();
        return {at, 0};
    }
    const Token& last = tokens[range.end - 1];
    const std::size_t offset = tokens[range.begin].offset;
    return {offset, last.offset + last.length - offset};
}

}  // namespace tintframe::css
