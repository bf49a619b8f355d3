#include "legibility/css/tokenizer.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "legibility/css/code_points.h"

namespace tintframe::css {
namespace {

class Tokenizer {
public:
    Tokenizer(std::string_view css, const CodePage& codePage, const AnsiEncoder* encoder,
              TokenList& out)
        : in_(css, codePage), encoder_(encoder), out_(out) {
        out.codePage = &codePage;
    }

    void Run() {
        out_.source = in_.Text();
        // Most tokens are a few bytes long; reserving avoids regrowing.
        out_.tokens.reserve(in_.Size() / 4 + 1);
        std::size_t pos = 0;
        while (true) {
            pos = SkipComments(pos);
            if (pos >= in_.Size()) break;
            pos = ConsumeToken(pos);
        }
    }

private:
    // 4.3.2. Consume comments.
    std::size_t SkipComments(std::size_t pos) const {
        while (in_.At(pos) == '/' && in_.At(pos + 1) == '*') {
            const std::size_t close = in_.Text().find("*/", pos + 2);
            if (close == std::string_view::npos) return in_.Size();
            pos = close + 2;
        }
        return pos;
    }

    Token& Begin(TokenType type, std::size_t offset) {
        Token& token = out_.tokens.emplace_back();
        token.type = type;
        token.offset = offset;
        return token;
    }

    std::size_t End(Token& token, std::size_t end) {
        token.length = end - token.offset;
        return end;
    }

    std::size_t Single(TokenType type, std::size_t pos) {
        Token& token = Begin(type, pos);
        return End(token, pos + 1);
    }

    std::size_t Delim(std::size_t pos) {
        Token& token = Begin(TokenType::kDelim, pos);
        token.delim = in_.Text()[pos];
        return End(token, pos + 1);
    }

    // 4.3.1. Consume a token.
    std::size_t ConsumeToken(std::size_t pos) {
        const int c = in_.At(pos);
        if (IsWhitespace(c)) {
            Token& token = Begin(TokenType::kWhitespace, pos);
            while (IsWhitespace(in_.At(pos))) pos = in_.Next(pos);
            return End(token, pos);
        }
        switch (c) {
            case '"':
            case '\'': return ConsumeString(pos);
            case '#':
                if (IsIdentCodePoint(in_.At(pos + 1)) || in_.ValidEscape(pos + 1)) {
                    Token& token = Begin(TokenType::kHash, pos);
                    token.flag = in_.StartsIdentSequence(pos + 1);
                    return End(token, ConsumeIdentSequence(pos + 1, token));
                }
                return Delim(pos);
            case '(': return Single(TokenType::kOpenParen, pos);
            case ')': return Single(TokenType::kCloseParen, pos);
            case '+':
            case '.':
                if (in_.StartsNumber(pos)) return ConsumeNumeric(pos);
                return Delim(pos);
            case ',': return Single(TokenType::kComma, pos);
            case '-':
                if (in_.StartsNumber(pos)) return ConsumeNumeric(pos);
                if (in_.At(pos + 1) == '-' && in_.At(pos + 2) == '>') {
                    Token& token = Begin(TokenType::kCdc, pos);
                    return End(token, pos + 3);
                }
                if (in_.StartsIdentSequence(pos)) return ConsumeIdentLike(pos);
                return Delim(pos);
            case ':': return Single(TokenType::kColon, pos);
            case ';': return Single(TokenType::kSemicolon, pos);
            case '<':
                if (in_.Text().substr(pos + 1, 3) == "!--") {
                    Token& token = Begin(TokenType::kCdo, pos);
                    return End(token, pos + 4);
                }
                return Delim(pos);
            case '@':
                if (in_.StartsIdentSequence(pos + 1)) {
                    Token& token = Begin(TokenType::kAtKeyword, pos);
                    return End(token, ConsumeIdentSequence(pos + 1, token));
                }
                return Delim(pos);
            case '[': return Single(TokenType::kOpenSquare, pos);
            case '\\':
                if (in_.ValidEscape(pos)) return ConsumeIdentLike(pos);
                return Delim(pos);
            case ']': return Single(TokenType::kCloseSquare, pos);
            case '{': return Single(TokenType::kOpenCurly, pos);
            case '}': return Single(TokenType::kCloseCurly, pos);
            default: break;
        }
        if (IsDigit(c)) return ConsumeNumeric(pos);
        if (IsIdentStartCodePoint(c)) return ConsumeIdentLike(pos);
        return Delim(pos);
    }

    // Builds a token's value: the source itself until an escape or a NUL
    // makes it differ, then a copy in the resolved values.
    class ValueBuilder {
    public:
        ValueBuilder(TokenList& out, std::string_view source, std::size_t start)
            : out_(out), source_(source), start_(start) {}

        // The source bytes [from, to) are part of the value.
        void Source(std::size_t from, std::size_t to) {
            if (resolved_) out_.resolvedValues.append(source_.substr(from, to - from));
        }
        // Something else stands for the source up to `at`.
        std::string& Resolved(std::size_t at) {
            if (!resolved_) {
                resolved_ = true;
                resolvedStart_ = out_.resolvedValues.size();
                out_.resolvedValues.append(source_.substr(start_, at - start_));
            }
            return out_.resolvedValues;
        }
        void Finish(Token& token, std::size_t end) const {
            token.resolved = resolved_;
            token.valueOffset = resolved_ ? resolvedStart_ : start_;
            token.valueLength =
                resolved_ ? out_.resolvedValues.size() - resolvedStart_ : end - start_;
        }

    private:
        TokenList& out_;
        std::string_view source_;
        std::size_t start_;
        bool resolved_ = false;
        std::size_t resolvedStart_ = 0;
    };

    // 4.3.7. Consume an escaped code point; `pos` is just after the "\".
    std::size_t ConsumeEscape(std::size_t pos, ValueBuilder& value) {
        std::string& out = value.Resolved(pos - 1);
        const int c = in_.At(pos);
        if (IsHexDigit(c)) {
            std::uint32_t codePoint = 0;
            int digits = 0;
            while (digits < 6 && IsHexDigit(in_.At(pos))) {
                codePoint = codePoint * 16 + HexValue(in_.At(pos));
                ++digits;
                ++pos;
            }
            if (IsWhitespace(in_.At(pos))) pos = in_.Next(pos);
            AppendCodePoint(codePoint, out, encoder_);
            return pos;
        }
        if (c == kEof) {
            AppendCodePoint(kReplacementCharacter, out, nullptr);
            return pos;
        }
        const std::size_t next = in_.Next(pos);
        if (in_.Text()[pos] == '\0') {
            AppendCodePoint(kReplacementCharacter, out, nullptr);
        } else if (c == kNonAscii) {
            out.append(in_.Text().substr(pos, next - pos));  // a character of the code page
        } else {
            AppendCodePoint(static_cast<std::uint32_t>(c), out, nullptr);
        }
        return next;
    }

    // One code point of a name, string or url as it stands in the source.
    void AppendSource(std::size_t pos, std::size_t next, ValueBuilder& value) {
        if (in_.Text()[pos] == '\0') {
            AppendCodePoint(kReplacementCharacter, value.Resolved(pos), nullptr);
        } else {
            value.Source(pos, next);
        }
    }

    // 4.3.11. Consume an ident sequence; the value goes into `token`.
    std::size_t ConsumeIdentSequence(std::size_t pos, Token& token) {
        ValueBuilder value(out_, in_.Text(), pos);
        while (true) {
            if (IsIdentCodePoint(in_.At(pos))) {
                const std::size_t next = in_.Next(pos);
                AppendSource(pos, next, value);
                pos = next;
            } else if (in_.ValidEscape(pos)) {
                pos = ConsumeEscape(pos + 1, value);
            } else {
                break;
            }
        }
        value.Finish(token, pos);
        return pos;
    }

    // 4.3.3. Consume a numeric token.
    std::size_t ConsumeNumeric(std::size_t pos) {
        Token& token = Begin(TokenType::kNumber, pos);
        pos = ConsumeNumber(pos, token);
        if (in_.StartsIdentSequence(pos)) {
            token.type = TokenType::kDimension;
            pos = ConsumeIdentSequence(pos, token);
        } else if (in_.At(pos) == '%') {
            token.type = TokenType::kPercentage;
            ++pos;
        }
        return End(token, pos);
    }

    // 4.3.12. Consume a number.
    std::size_t ConsumeNumber(std::size_t pos, Token& token) {
        const std::size_t start = pos;
        bool integer = true;
        if (in_.At(pos) == '+' || in_.At(pos) == '-') ++pos;
        while (IsDigit(in_.At(pos))) ++pos;
        if (in_.At(pos) == '.' && IsDigit(in_.At(pos + 1))) {
            integer = false;
            pos += 2;
            while (IsDigit(in_.At(pos))) ++pos;
        }
        if (in_.At(pos) == 'e' || in_.At(pos) == 'E') {
            const int sign = in_.At(pos + 1);
            const std::size_t digit = sign == '+' || sign == '-' ? pos + 2 : pos + 1;
            if (IsDigit(in_.At(digit))) {
                integer = false;
                pos = digit + 1;
                while (IsDigit(in_.At(pos))) ++pos;
            }
        }
        token.flag = integer;
        // from_chars reads the C locale's format whatever the user's locale;
        // it takes no "+".
        const char* first = in_.Text().data() + start;
        if (*first == '+') ++first;
        double value = 0;
        const auto result = std::from_chars(first, in_.Text().data() + pos, value);
        if (result.ec == std::errc::result_out_of_range) {
            // Too large or too small for a double: the nearest one that is.
            value = (*first == '-' ? -1 : 1) *
                    (FirstExponentIsNegative(first, in_.Text().data() + pos) ? 0.0 : 1e308);
        }
        token.number = value;
        return pos;
    }

    static bool FirstExponentIsNegative(const char* first, const char* last) {
        for (const char* p = first; p + 1 < last; ++p) {
            if (*p == 'e' || *p == 'E') return p[1] == '-';
        }
        return false;
    }

    // 4.3.4. Consume an ident-like token.
    std::size_t ConsumeIdentLike(std::size_t pos) {
        Token& token = Begin(TokenType::kIdent, pos);
        pos = ConsumeIdentSequence(pos, token);
        if (in_.At(pos) != '(') return End(token, pos);
        ++pos;
        const std::string_view name = out_.Value(token);
        if (name.size() == 3 && (name[0] | 0x20) == 'u' && (name[1] | 0x20) == 'r' &&
            (name[2] | 0x20) == 'l') {
            std::size_t after = pos;
            while (IsWhitespace(in_.At(after))) after = in_.Next(after);
            const int c = in_.At(after);
            if (c != '"' && c != '\'') return ConsumeUrl(token, pos);
            // A quoted url is a function; the white space becomes a token.
        }
        token.type = TokenType::kFunction;
        return End(token, pos);
    }

    // 4.3.5. Consume a string token.
    std::size_t ConsumeString(std::size_t pos) {
        const int quote = in_.At(pos);
        Token& token = Begin(TokenType::kString, pos);
        ++pos;
        ValueBuilder value(out_, in_.Text(), pos);
        while (true) {
            const int c = in_.At(pos);
            if (c == quote) {
                value.Finish(token, pos);
                return End(token, pos + 1);
            }
            if (c == kEof) {
                value.Finish(token, pos);
                return End(token, pos);
            }
            if (IsNewline(c)) {
                // The newline is left for the next token.
                token.type = TokenType::kBadString;
                value.Finish(token, pos);
                return End(token, pos);
            }
            if (c == '\\') {
                const int next = in_.At(pos + 1);
                if (next == kEof) {
                    value.Resolved(pos);
                    ++pos;
                } else if (IsNewline(next)) {
                    value.Resolved(pos);
                    pos = in_.Next(pos + 1);
                } else {
                    pos = ConsumeEscape(pos + 1, value);
                }
                continue;
            }
            const std::size_t next = in_.Next(pos);
            AppendSource(pos, next, value);
            pos = next;
        }
    }

    // 4.3.6. Consume a url token; `pos` is just after "url(".
    std::size_t ConsumeUrl(Token& token, std::size_t pos) {
        token.type = TokenType::kUrl;
        while (IsWhitespace(in_.At(pos))) pos = in_.Next(pos);
        ValueBuilder value(out_, in_.Text(), pos);
        while (true) {
            const int c = in_.At(pos);
            if (c == ')') {
                value.Finish(token, pos);
                return End(token, pos + 1);
            }
            if (c == kEof) {
                value.Finish(token, pos);
                return End(token, pos);
            }
            if (IsWhitespace(c)) {
                const std::size_t end = pos;
                while (IsWhitespace(in_.At(pos))) pos = in_.Next(pos);
                if (in_.At(pos) == ')' || in_.At(pos) == kEof) {
                    value.Finish(token, end);
                    return End(token, in_.At(pos) == ')' ? pos + 1 : pos);
                }
                return ConsumeBadUrl(token, pos);
            }
            if (c == '"' || c == '\'' || c == '(' || IsNonPrintable(c)) {
                return ConsumeBadUrl(token, pos);
            }
            if (c == '\\') {
                if (!in_.ValidEscape(pos)) return ConsumeBadUrl(token, pos);
                pos = ConsumeEscape(pos + 1, value);
                continue;
            }
            const std::size_t next = in_.Next(pos);
            AppendSource(pos, next, value);
            pos = next;
        }
    }

    // 4.3.14. Consume the remnants of a bad url.
    std::size_t ConsumeBadUrl(Token& token, std::size_t pos) {
        token.type = TokenType::kBadUrl;
        token.resolved = false;
        token.valueOffset = pos;
        token.valueLength = 0;
        while (true) {
            const int c = in_.At(pos);
            if (c == kEof) return End(token, pos);
            if (c == ')') return End(token, pos + 1);
            if (in_.ValidEscape(pos)) {
                // An escaped ")" does not end it.
                pos = in_.Next(pos + 1);
                continue;
            }
            pos = in_.Next(pos);
        }
    }

    CodePoints in_;
    const AnsiEncoder* encoder_;
    TokenList& out_;
};

}  // namespace

TokenList Tokenize(std::string_view css, const CodePage& codePage, const AnsiEncoder* encoder) {
    TokenList list;
    Tokenizer(css, codePage, encoder, list).Run();
    return list;
}

}  // namespace tintframe::css
