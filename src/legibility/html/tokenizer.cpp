#include "legibility/html/tokenizer.h"

#include <algorithm>

#include "legibility/html/character_references.h"

namespace tintframe::html {
namespace {

using State = Tokenizer::State;

constexpr bool IsSpace(unsigned char c) {
    // CR counts: the input stream turns it into LF.
    return c == '\t' || c == '\n' || c == '\f' || c == ' ' || c == '\r';
}
constexpr bool IsUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsAlpha(unsigned char c) {
    return IsUpper(c) || (c >= 'a' && c <= 'z');
}
constexpr bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsAlnum(unsigned char c) {
    return IsAlpha(c) || IsDigit(c);
}
constexpr char Lower(unsigned char c) {
    return static_cast<char>(IsUpper(c) ? c + ('a' - 'A') : c);
}

using ByteSet = std::array<bool, 256>;

constexpr ByteSet SetOf(std::string_view bytes) {
    ByteSet set{};
    for (const char c : bytes) set[static_cast<unsigned char>(c)] = true;
    return set;
}

// The bytes that end a stretch of plain characters in each state.
constexpr ByteSet kDataStops = SetOf(std::string_view("<&\r\0", 4));
constexpr ByteSet kRawtextStops = SetOf(std::string_view("<\r\0", 3));
constexpr ByteSet kPlaintextStops = SetOf(std::string_view("\r\0", 2));
constexpr ByteSet kDoubleQuotedStops = SetOf(std::string_view("\"&\r\0", 4));
constexpr ByteSet kSingleQuotedStops = SetOf(std::string_view("'&\r\0", 4));
constexpr ByteSet kUnquotedStops = SetOf(std::string_view("\t\n\f \r&>\0", 8));
constexpr ByteSet kCommentStops = SetOf("<-");

constexpr std::string_view kNul("\0", 1);

// The bytes that end a run of plain name bytes: white space, "/", ">", NUL,
// "=" (for attribute names) and every byte of a double-byte character.
constexpr ByteSet MakeNameStops(bool attribute) {
    ByteSet set = SetOf(std::string_view("\t\n\f \r/>\0", 8));
    if (attribute) set['='] = true;
    for (int byte = 0x80; byte < 0x100; ++byte) set[byte] = true;
    return set;
}
constexpr ByteSet kTagNameStops = MakeNameStops(false);
constexpr ByteSet kAttributeNameStops = MakeNameStops(true);

}  // namespace

Tokenizer::Tokenizer(std::string_view input, const CodePage& codePage, const AnsiEncoder& encoder)
    : input_(input), encoder_(encoder) {
    for (int byte = 0x80; byte < 0x100; ++byte) {
        lead_[byte] = codePage.IsLeadByte(static_cast<unsigned char>(byte));
    }
    if (!AppendCodePoints(encoder, 0xFFFD, 0, replacement_)) replacement_ = "&#65533;";
    text_.type = Token::Type::kCharacters;
    text_.text.data.reserve(4096);
}

Token& Tokenizer::Next() {
    if (markupPending_) {
        markupPending_ = false;
        return markup_;
    }
    text_.text.Clear();
    Step();
    if (!text_.text.Empty()) {
        markupPending_ = true;
        text_.offset = text_.text.anchors.front().offset;
        return text_;
    }
    return markup_;
}

bool Tokenizer::LookingAtIgnoringCase(std::string_view word) const {
    if (input_.size() - pos_ < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(static_cast<unsigned char>(input_[pos_ + i])) != word[i]) return false;
    }
    return true;
}

void Tokenizer::EmitCurrent() {
    const char c = input_[pos_];
    if (c == '\r') {
        TextAt("\n", pos_);
        pos_ += pos_ + 1 < input_.size() && input_[pos_ + 1] == '\n' ? 2 : 1;
    } else if (c == '\0') {
        TextAt(replacement_, pos_);
        ++pos_;
    } else {
        const std::size_t length = CharLength();
        Text(pos_, pos_ + length);
        pos_ += length;
    }
}

void Tokenizer::StartTag(Token::Type type, std::size_t lessThanSign) {
    markup_.type = type;
    markup_.tag = Tag::kUnknown;
    markup_.name.clear();
    markup_.attributes.clear();
    markup_.selfClosing = false;
    markup_.offset = lessThanSign;
    duplicateAttribute_ = false;
}

std::size_t Tokenizer::ScanTo(const std::array<bool, 256>& stops) const {
    // Locals, not pos_: a store through a char could change the member.
    const char* const data = input_.data();
    const std::size_t size = input_.size();
    std::size_t p = pos_;
    while (p < size && !stops[static_cast<unsigned char>(data[p])]) ++p;
    return p;
}

void Tokenizer::AppendName(std::string& name, const std::array<bool, 256>& stops) {
    // Lowered as it is read, a word at a time into the name: most names are
    // a few letters, too short for a separate scan to pay.
    const char* const data = input_.data();
    const std::size_t size = input_.size();
    std::size_t p = pos_;
    char buffer[32];
    std::size_t n = 0;
    while (p < size) {
        const auto c = static_cast<unsigned char>(data[p]);
        if (stops[c]) break;
        buffer[n++] = static_cast<char>(c | (static_cast<unsigned char>(c - 'A') < 26 ? 0x20 : 0));
        ++p;
        if (n == sizeof buffer) {
            name.append(buffer, n);
            n = 0;
        }
    }
    name.append(buffer, n);
    pos_ = p;
}

void Tokenizer::AppendNameCharacter(std::string& name) {
    const unsigned char c = Current();
    if (IsUpper(c)) {
        name += Lower(c);
        ++pos_;
    } else if (c == '\0') {
        name += replacement_;
        ++pos_;
    } else {
        const std::size_t length = CharLength();
        name.append(input_.data() + pos_, length);
        pos_ += length;
    }
}

void Tokenizer::StartAttribute() {
    EndAttribute();
    markup_.attributes.emplace_back();
}

void Tokenizer::EndAttributeName() {
    TokenAttributes& attributes = markup_.attributes;
    TokenAttribute& attribute = attributes.back();
    for (std::size_t i = 0; i + 1 < attributes.size(); ++i) {
        if (attributes[i].name == attribute.name) duplicateAttribute_ = true;
    }
    attribute.offset = pos_;  // a value, if one comes, says where it stands
    attribute.sourceLength = 0;
}

void Tokenizer::EndAttribute() {
    if (duplicateAttribute_) markup_.attributes.pop_back();
    duplicateAttribute_ = false;
}

bool Tokenizer::EmitTag() {
    EndAttribute();
    markup_.tag = LookupTag(markup_.name);
    return true;
}

void Tokenizer::FlushEndTagAsText(State state) {
    Text(tagStart_, pos_);
    state_ = state;
}

void Tokenizer::StartComment(std::size_t lessThanSign) {
    markup_.type = Token::Type::kComment;
    markup_.offset = lessThanSign;
}

void Tokenizer::StartDoctype() {
    markup_.type = Token::Type::kDoctype;
    markup_.offset = tagStart_;
    markup_.name.clear();
    markup_.forceQuirks = false;
    markup_.hasPublicId = false;
    markup_.hasSystemId = false;
    markup_.publicId.clear();
    markup_.systemId.clear();
}

bool Tokenizer::EmitEndOfFile() {
    markup_.type = Token::Type::kEndOfFile;
    markup_.tag = Tag::kUnknown;
    markup_.offset = input_.size();
    pos_ = input_.size();
    state_ = State::kData;
    return true;
}

void Tokenizer::CharacterReference(bool inAttribute) {
    // The character reference state, at "&".
    const std::size_t ampersand = pos_;
    const std::size_t next = pos_ + 1;
    if (next < input_.size()) {
        const auto c = static_cast<unsigned char>(input_[next]);
        if (IsAlnum(c)) return NamedCharacterReference(ampersand, inAttribute);
        if (c == '#') return NumericCharacterReference(ampersand, inAttribute);
    }
    if (inAttribute) {
        AppendValue(ampersand, next);
    } else {
        Text(ampersand, next);
    }
    pos_ = next;
}

void Tokenizer::NamedCharacterReference(std::size_t ampersand, bool inAttribute) {
    const std::size_t start = ampersand + 1;
    const NamedReferenceMatch match = MatchNamedReference(input_.substr(start));
    // No name matches: the ambiguous ampersand state leaves the letters and
    // digits after "&" as they are, as the return state does.
    std::size_t end = start;
    if (match.reference != nullptr) {
        end = start + match.length;
        const bool semicolon = input_[end - 1] == ';';
        const bool legacyInAttribute =
            inAttribute && !semicolon && end < input_.size() &&
            (input_[end] == '=' || IsAlnum(static_cast<unsigned char>(input_[end])));
        if (!legacyInAttribute) {
            return AppendReference(ampersand, end, match.reference->first, match.reference->second,
                                   inAttribute);
        }
    }
    if (inAttribute) {
        AppendValue(ampersand, end);
    } else {
        Text(ampersand, end);
    }
    pos_ = end;
}

void Tokenizer::NumericCharacterReference(std::size_t ampersand, bool inAttribute) {
    std::size_t p = ampersand + 2;  // after "&#"
    const bool hexadecimal = p < input_.size() && (input_[p] == 'x' || input_[p] == 'X');
    if (hexadecimal) ++p;
    const std::size_t digits = p;
    std::uint32_t number = 0;
    for (; p < input_.size(); ++p) {
        const auto c = static_cast<unsigned char>(input_[p]);
        std::uint32_t digit = 0;
        if (IsDigit(c)) {
            digit = c - '0';
        } else if (hexadecimal && Lower(c) >= 'a' && Lower(c) <= 'f') {
            digit = static_cast<std::uint32_t>(Lower(c) - 'a' + 10);
        } else {
            break;
        }
        number = std::min<std::uint32_t>(number * (hexadecimal ? 16 : 10) + digit, 0x110000);
    }
    if (p == digits) {
        // Absence of digits: "&#" (and "x") stay as written.
        if (inAttribute) {
            AppendValue(ampersand, digits);
        } else {
            Text(ampersand, digits);
        }
        pos_ = digits;
        return;
    }
    if (p < input_.size() && input_[p] == ';') ++p;
    AppendReference(ampersand, p, NumericReferenceCodePoint(number), 0, inAttribute);
}

void Tokenizer::AppendReference(std::size_t ampersand, std::size_t end, char32_t first,
                                char32_t second, bool inAttribute) {
    decoded_.clear();
    if (!AppendCodePoints(encoder_, first, second, decoded_)) {
        // A reference the code page cannot hold stays as written.
        if (inAttribute) {
            AppendValue(ampersand, end);
        } else {
            Text(ampersand, end);
        }
    } else if (inAttribute) {
        markup_.attributes.back().value += decoded_;
    } else {
        TextAt(decoded_, ampersand);
    }
    pos_ = end;
}

bool Tokenizer::Step() {
    const std::size_t size = input_.size();
    for (;;) {
        switch (state_) {
            case State::kData:
                for (;;) {
                    const std::size_t start = pos_;
                    pos_ = ScanTo(kDataStops);
                    if (pos_ > start) Text(start, pos_);
                    if (AtEnd()) return EmitEndOfFile();
                    const char c = input_[pos_];
                    if (c == '<') {
                        tagStart_ = pos_++;
                        state_ = State::kTagOpen;
                        break;
                    }
                    if (c == '&') {
                        CharacterReference(false);
                    } else if (c == '\r') {
                        EmitCurrent();
                    } else {
                        // NUL reaches tree construction as it is.
                        TextAt(kNul, pos_++);
                    }
                }
                break;

            case State::kRcdata:
            case State::kRawtext:
            case State::kScriptData:
            case State::kPlaintext: {
                const State text = state_;
                const ByteSet& stops = text == State::kRcdata      ? kDataStops
                                       : text == State::kPlaintext ? kPlaintextStops
                                                                   : kRawtextStops;
                for (;;) {
                    const std::size_t start = pos_;
                    pos_ = ScanTo(stops);
                    if (pos_ > start) Text(start, pos_);
                    if (AtEnd()) return EmitEndOfFile();
                    const char c = input_[pos_];
                    if (c == '<') {
                        tagStart_ = pos_++;
                        state_ = text == State::kRcdata    ? State::kRcdataLessThanSign
                                 : text == State::kRawtext ? State::kRawtextLessThanSign
                                                           : State::kScriptDataLessThanSign;
                        break;
                    }
                    if (c == '&') {
                        CharacterReference(false);
                    } else {
                        EmitCurrent();  // CR, or NUL as U+FFFD
                    }
                }
                break;
            }

            case State::kTagOpen: {
                if (AtEnd()) {
                    TextAt("<", tagStart_);
                    return EmitEndOfFile();
                }
                const unsigned char c = Current();
                if (c == '!') {
                    ++pos_;
                    state_ = State::kMarkupDeclarationOpen;
                } else if (c == '/') {
                    ++pos_;
                    state_ = State::kEndTagOpen;
                } else if (IsAlpha(c)) {
                    StartTag(Token::Type::kStartTag, tagStart_);
                    state_ = State::kTagName;
                } else if (c == '?') {
                    StartComment(tagStart_);
                    state_ = State::kBogusComment;
                } else {
                    TextAt("<", tagStart_);
                    state_ = State::kData;
                }
                break;
            }

            case State::kEndTagOpen: {
                if (AtEnd()) {
                    Text(tagStart_, pos_);
                    return EmitEndOfFile();
                }
                const unsigned char c = Current();
                if (IsAlpha(c)) {
                    StartTag(Token::Type::kEndTag, tagStart_);
                    state_ = State::kTagName;
                } else if (c == '>') {
                    ++pos_;
                    state_ = State::kData;
                } else {
                    StartComment(tagStart_);
                    state_ = State::kBogusComment;
                }
                break;
            }

            case State::kTagName:
                for (;;) {
                    AppendName(markup_.name, kTagNameStops);
                    if (AtEnd()) return EmitEndOfFile();
                    const unsigned char c = Current();
                    if (IsSpace(c)) {
                        ++pos_;
                        state_ = State::kBeforeAttributeName;
                        break;
                    }
                    if (c == '/') {
                        ++pos_;
                        state_ = State::kSelfClosingStartTag;
                        break;
                    }
                    if (c == '>') {
                        ++pos_;
                        state_ = State::kData;
                        return EmitTag();
                    }
                    AppendNameCharacter(markup_.name);
                }
                break;

            case State::kRcdataLessThanSign:
            case State::kRawtextLessThanSign:
                if (!AtEnd() && Current() == '/') {
                    ++pos_;
                    state_ = state_ == State::kRcdataLessThanSign ? State::kRcdataEndTagOpen
                                                                  : State::kRawtextEndTagOpen;
                } else {
                    TextAt("<", tagStart_);
                    state_ =
                        state_ == State::kRcdataLessThanSign ? State::kRcdata : State::kRawtext;
                }
                break;

            case State::kRcdataEndTagOpen:
            case State::kRawtextEndTagOpen:
            case State::kScriptDataEndTagOpen:
            case State::kScriptDataEscapedEndTagOpen: {
                const State open = state_;
                if (!AtEnd() && IsAlpha(Current())) {
                    StartTag(Token::Type::kEndTag, tagStart_);
                    state_ = open == State::kRcdataEndTagOpen    ? State::kRcdataEndTagName
                             : open == State::kRawtextEndTagOpen ? State::kRawtextEndTagName
                             : open == State::kScriptDataEndTagOpen
                                 ? State::kScriptDataEndTagName
                                 : State::kScriptDataEscapedEndTagName;
                } else {
                    FlushEndTagAsText(open == State::kRcdataEndTagOpen    ? State::kRcdata
                                      : open == State::kRawtextEndTagOpen ? State::kRawtext
                                      : open == State::kScriptDataEndTagOpen
                                          ? State::kScriptData
                                          : State::kScriptDataEscaped);
                }
                break;
            }

            case State::kRcdataEndTagName:
            case State::kRawtextEndTagName:
            case State::kScriptDataEndTagName:
            case State::kScriptDataEscapedEndTagName: {
                const State name = state_;
                for (;;) {
                    if (!AtEnd()) {
                        const unsigned char c = Current();
                        if (IsAlpha(c)) {
                            markup_.name += Lower(c);
                            ++pos_;
                            continue;
                        }
                        if (AppropriateEndTag()) {
                            if (IsSpace(c)) {
                                ++pos_;
                                state_ = State::kBeforeAttributeName;
                                break;
                            }
                            if (c == '/') {
                                ++pos_;
                                state_ = State::kSelfClosingStartTag;
                                break;
                            }
                            if (c == '>') {
                                ++pos_;
                                state_ = State::kData;
                                return EmitTag();
                            }
                        }
                    }
                    FlushEndTagAsText(name == State::kRcdataEndTagName    ? State::kRcdata
                                      : name == State::kRawtextEndTagName ? State::kRawtext
                                      : name == State::kScriptDataEndTagName
                                          ? State::kScriptData
                                          : State::kScriptDataEscaped);
                    break;
                }
                break;
            }

            case State::kScriptDataLessThanSign:
                if (!AtEnd() && Current() == '/') {
                    ++pos_;
                    state_ = State::kScriptDataEndTagOpen;
                } else if (!AtEnd() && Current() == '!') {
                    ++pos_;
                    Text(tagStart_, pos_);
                    state_ = State::kScriptDataEscapeStart;
                } else {
                    TextAt("<", tagStart_);
                    state_ = State::kScriptData;
                }
                break;

            case State::kScriptDataEscapeStart:
            case State::kScriptDataEscapeStartDash:
                if (!AtEnd() && Current() == '-') {
                    Text(pos_, pos_ + 1);
                    ++pos_;
                    state_ = state_ == State::kScriptDataEscapeStart
                                 ? State::kScriptDataEscapeStartDash
                                 : State::kScriptDataEscapedDashDash;
                } else {
                    state_ = State::kScriptData;
                }
                break;

            case State::kScriptDataEscaped:
                for (;;) {
                    if (AtEnd()) return EmitEndOfFile();
                    const unsigned char c = Current();
                    if (c == '-') {
                        Text(pos_, pos_ + 1);
                        ++pos_;
                        state_ = State::kScriptDataEscapedDash;
                        break;
                    }
                    if (c == '<') {
                        tagStart_ = pos_++;
                        state_ = State::kScriptDataEscapedLessThanSign;
                        break;
                    }
                    EmitCurrent();
                }
                break;

            case State::kScriptDataEscapedDash:
            case State::kScriptDataEscapedDashDash: {
                if (AtEnd()) return EmitEndOfFile();
                const unsigned char c = Current();
                if (c == '-') {
                    Text(pos_, pos_ + 1);
                    ++pos_;
                    state_ = State::kScriptDataEscapedDashDash;
                } else if (c == '<') {
                    tagStart_ = pos_++;
                    state_ = State::kScriptDataEscapedLessThanSign;
                } else if (c == '>' && state_ == State::kScriptDataEscapedDashDash) {
                    Text(pos_, pos_ + 1);
                    ++pos_;
                    state_ = State::kScriptData;
                } else {
                    EmitCurrent();
                    state_ = State::kScriptDataEscaped;
                }
                break;
            }

            case State::kScriptDataEscapedLessThanSign:
                if (!AtEnd() && Current() == '/') {
                    ++pos_;
                    state_ = State::kScriptDataEscapedEndTagOpen;
                } else if (!AtEnd() && IsAlpha(Current())) {
                    temporaryBuffer_.clear();
                    TextAt("<", tagStart_);
                    state_ = State::kScriptDataDoubleEscapeStart;
                } else {
                    TextAt("<", tagStart_);
                    state_ = State::kScriptDataEscaped;
                }
                break;

            case State::kScriptDataDoubleEscapeStart:
            case State::kScriptDataDoubleEscapeEnd: {
                const bool start = state_ == State::kScriptDataDoubleEscapeStart;
                const State outside =
                    start ? State::kScriptDataEscaped : State::kScriptDataDoubleEscaped;
                const State inside =
                    start ? State::kScriptDataDoubleEscaped : State::kScriptDataEscaped;
                if (AtEnd()) {
                    state_ = outside;
                    break;
                }
                const unsigned char c = Current();
                if (IsSpace(c) || c == '/' || c == '>') {
                    state_ = temporaryBuffer_ == "script" ? inside : outside;
                    EmitCurrent();
                } else if (IsAlpha(c)) {
                    temporaryBuffer_ += Lower(c);
                    Text(pos_, pos_ + 1);
                    ++pos_;
                } else {
                    state_ = outside;
                }
                break;
            }

            case State::kScriptDataDoubleEscaped:
                for (;;) {
                    if (AtEnd()) return EmitEndOfFile();
                    const unsigned char c = Current();
                    if (c == '-' || c == '<') {
                        Text(pos_, pos_ + 1);
                        ++pos_;
                        state_ = c == '-' ? State::kScriptDataDoubleEscapedDash
                                          : State::kScriptDataDoubleEscapedLessThanSign;
                        break;
                    }
                    EmitCurrent();
                }
                break;

            case State::kScriptDataDoubleEscapedDash:
            case State::kScriptDataDoubleEscapedDashDash: {
                if (AtEnd()) return EmitEndOfFile();
                const unsigned char c = Current();
                if (c == '-') {
                    Text(pos_, pos_ + 1);
                    ++pos_;
                    state_ = State::kScriptDataDoubleEscapedDashDash;
                } else if (c == '<') {
                    Text(pos_, pos_ + 1);
                    ++pos_;
                    state_ = State::kScriptDataDoubleEscapedLessThanSign;
                } else if (c == '>' && state_ == State::kScriptDataDoubleEscapedDashDash) {
                    Text(pos_, pos_ + 1);
                    ++pos_;
                    state_ = State::kScriptData;
                } else {
                    EmitCurrent();
                    state_ = State::kScriptDataDoubleEscaped;
                }
                break;
            }

            case State::kScriptDataDoubleEscapedLessThanSign:
                if (!AtEnd() && Current() == '/') {
                    temporaryBuffer_.clear();
                    Text(pos_, pos_ + 1);
                    ++pos_;
                    state_ = State::kScriptDataDoubleEscapeEnd;
                } else {
                    state_ = State::kScriptDataDoubleEscaped;
                }
                break;

            case State::kBeforeAttributeName: {
                while (!AtEnd() && IsSpace(Current())) ++pos_;
                if (AtEnd() || Current() == '/' || Current() == '>') {
                    state_ = State::kAfterAttributeName;
                    break;
                }
                StartAttribute();
                if (Current() == '=') {
                    markup_.attributes.back().name += '=';
                    ++pos_;
                }
                state_ = State::kAttributeName;
                break;
            }

            case State::kAttributeName:
                for (;;) {
                    AppendName(markup_.attributes.back().name, kAttributeNameStops);
                    if (AtEnd() || IsSpace(Current()) || Current() == '/' || Current() == '>') {
                        EndAttributeName();
                        state_ = State::kAfterAttributeName;
                        break;
                    }
                    if (Current() == '=') {
                        EndAttributeName();
                        ++pos_;
                        state_ = State::kBeforeAttributeValue;
                        break;
                    }
                    AppendNameCharacter(markup_.attributes.back().name);
                }
                break;

            case State::kAfterAttributeName: {
                while (!AtEnd() && IsSpace(Current())) ++pos_;
                if (AtEnd()) return EmitEndOfFile();
                const unsigned char c = Current();
                if (c == '/') {
                    ++pos_;
                    state_ = State::kSelfClosingStartTag;
                } else if (c == '=') {
                    ++pos_;
                    state_ = State::kBeforeAttributeValue;
                } else if (c == '>') {
                    ++pos_;
                    state_ = State::kData;
                    return EmitTag();
                } else {
                    StartAttribute();
                    state_ = State::kAttributeName;
                }
                break;
            }

            case State::kBeforeAttributeValue: {
                while (!AtEnd() && IsSpace(Current())) ++pos_;
                const unsigned char c = AtEnd() ? 0 : Current();
                if (!AtEnd() && (c == '"' || c == '\'')) {
                    ++pos_;
                    valueStart_ = pos_;
                    state_ = c == '"' ? State::kAttributeValueDoubleQuoted
                                      : State::kAttributeValueSingleQuoted;
                } else if (!AtEnd() && c == '>') {
                    markup_.attributes.back().offset = pos_;
                    ++pos_;
                    state_ = State::kData;
                    return EmitTag();
                } else {
                    valueStart_ = pos_;
                    state_ = State::kAttributeValueUnquoted;
                }
                break;
            }

            case State::kAttributeValueDoubleQuoted:
            case State::kAttributeValueSingleQuoted: {
                const bool doubleQuoted = state_ == State::kAttributeValueDoubleQuoted;
                const ByteSet& stops = doubleQuoted ? kDoubleQuotedStops : kSingleQuotedStops;
                const char quote = doubleQuoted ? '"' : '\'';
                for (;;) {
                    const std::size_t start = pos_;
                    pos_ = ScanTo(stops);
                    if (pos_ > start) AppendValue(start, pos_);
                    if (AtEnd()) return EmitEndOfFile();
                    const char c = input_[pos_];
                    if (c == quote) {
                        EndValue();
                        ++pos_;
                        state_ = State::kAfterAttributeValueQuoted;
                        break;
                    }
                    if (c == '&') {
                        CharacterReference(true);
                    } else if (c == '\r') {
                        markup_.attributes.back().value += '\n';
                        pos_ += pos_ + 1 < size && input_[pos_ + 1] == '\n' ? 2 : 1;
                    } else {
                        markup_.attributes.back().value += replacement_;
                        ++pos_;
                    }
                }
                break;
            }

            case State::kAttributeValueUnquoted:
                for (;;) {
                    const std::size_t start = pos_;
                    pos_ = ScanTo(kUnquotedStops);
                    if (pos_ > start) AppendValue(start, pos_);
                    if (AtEnd()) return EmitEndOfFile();
                    const unsigned char c = Current();
                    if (IsSpace(c)) {
                        EndValue();
                        ++pos_;
                        state_ = State::kBeforeAttributeName;
                        break;
                    }
                    if (c == '>') {
                        EndValue();
                        ++pos_;
                        state_ = State::kData;
                        return EmitTag();
                    }
                    if (c == '&') {
                        CharacterReference(true);
                    } else {
                        markup_.attributes.back().value += replacement_;
                        ++pos_;
                    }
                }
                break;

            case State::kAfterAttributeValueQuoted: {
                if (AtEnd()) return EmitEndOfFile();
                const unsigned char c = Current();
                if (IsSpace(c)) {
                    ++pos_;
                    state_ = State::kBeforeAttributeName;
                } else if (c == '/') {
                    ++pos_;
                    state_ = State::kSelfClosingStartTag;
                } else if (c == '>') {
                    ++pos_;
                    state_ = State::kData;
                    return EmitTag();
                } else {
                    state_ = State::kBeforeAttributeName;
                }
                break;
            }

            case State::kSelfClosingStartTag:
                if (AtEnd()) return EmitEndOfFile();
                if (Current() == '>') {
                    markup_.selfClosing = true;
                    ++pos_;
                    state_ = State::kData;
                    return EmitTag();
                }
                state_ = State::kBeforeAttributeName;
                break;

            case State::kBogusComment: {
                const std::size_t end = input_.find('>', pos_);
                return EmitMarkup(end == std::string_view::npos ? size : end + 1);
            }

            case State::kMarkupDeclarationOpen:
                if (input_.substr(pos_, 2) == "--") {
                    pos_ += 2;
                    StartComment(tagStart_);
                    state_ = State::kCommentStart;
                } else if (LookingAtIgnoringCase("doctype")) {
                    pos_ += 7;
                    StartDoctype();
                    state_ = State::kDoctype;
                } else if (input_.substr(pos_, 7) == "[CDATA[") {
                    pos_ += 7;
                    if (cdataAllowed_) {
                        state_ = State::kCdataSection;
                    } else {
                        StartComment(tagStart_);
                        state_ = State::kBogusComment;
                    }
                } else {
                    StartComment(tagStart_);
                    state_ = State::kBogusComment;
                }
                break;

            case State::kCommentStart:
                if (!AtEnd() && Current() == '-') {
                    ++pos_;
                    state_ = State::kCommentStartDash;
                } else if (!AtEnd() && Current() == '>') {
                    return EmitMarkup(pos_ + 1);
                } else {
                    state_ = State::kComment;
                }
                break;

            case State::kCommentStartDash:
                if (AtEnd()) return EmitMarkup(pos_);
                if (Current() == '-') {
                    ++pos_;
                    state_ = State::kCommentEnd;
                } else if (Current() == '>') {
                    return EmitMarkup(pos_ + 1);
                } else {
                    state_ = State::kComment;
                }
                break;

            case State::kComment:
                // The text of a comment is not kept: only where it ends.
                pos_ = ScanTo(kCommentStops);
                if (AtEnd()) return EmitMarkup(pos_);
                state_ = input_[pos_] == '<' ? State::kCommentLessThanSign : State::kCommentEndDash;
                ++pos_;
                break;

            case State::kCommentLessThanSign:
                if (!AtEnd() && Current() == '!') {
                    ++pos_;
                    state_ = State::kCommentLessThanSignBang;
                } else if (!AtEnd() && Current() == '<') {
                    ++pos_;
                } else {
                    state_ = State::kComment;
                }
                break;

            case State::kCommentLessThanSignBang:
                if (!AtEnd() && Current() == '-') {
                    ++pos_;
                    state_ = State::kCommentLessThanSignBangDash;
                } else {
                    state_ = State::kComment;
                }
                break;

            case State::kCommentLessThanSignBangDash:
                if (!AtEnd() && Current() == '-') {
                    ++pos_;
                    state_ = State::kCommentLessThanSignBangDashDash;
                } else {
                    state_ = State::kCommentEndDash;
                }
                break;

            case State::kCommentLessThanSignBangDashDash:
                // Nested comment or not, the comment end state decides.
                state_ = State::kCommentEnd;
                break;

            case State::kCommentEndDash:
                if (AtEnd()) return EmitMarkup(pos_);
                if (Current() == '-') {
                    ++pos_;
                    state_ = State::kCommentEnd;
                } else {
                    state_ = State::kComment;
                }
                break;

            case State::kCommentEnd:
                if (AtEnd()) return EmitMarkup(pos_);
                if (Current() == '>') return EmitMarkup(pos_ + 1);
                if (Current() == '!') {
                    ++pos_;
                    state_ = State::kCommentEndBang;
                } else if (Current() == '-') {
                    ++pos_;
                } else {
                    state_ = State::kComment;
                }
                break;

            case State::kCommentEndBang:
                if (AtEnd()) return EmitMarkup(pos_);
                if (Current() == '-') {
                    ++pos_;
                    state_ = State::kCommentEndDash;
                } else if (Current() == '>') {
                    return EmitMarkup(pos_ + 1);
                } else {
                    state_ = State::kComment;
                }
                break;

            case State::kDoctype:
                if (AtEnd()) {
                    markup_.forceQuirks = true;
                    return EmitMarkup(pos_);
                }
                if (IsSpace(Current())) ++pos_;
                state_ = State::kBeforeDoctypeName;
                break;

            case State::kBeforeDoctypeName:
                while (!AtEnd() && IsSpace(Current())) ++pos_;
                if (AtEnd() || Current() == '>') {
                    markup_.forceQuirks = true;
                    return EmitMarkup(AtEnd() ? pos_ : pos_ + 1);
                }
                AppendNameCharacter(markup_.name);
                state_ = State::kDoctypeName;
                break;

            case State::kDoctypeName:
                for (;;) {
                    if (AtEnd()) {
                        markup_.forceQuirks = true;
                        return EmitMarkup(pos_);
                    }
                    if (IsSpace(Current())) {
                        ++pos_;
                        state_ = State::kAfterDoctypeName;
                        break;
                    }
                    if (Current() == '>') return EmitMarkup(pos_ + 1);
                    AppendNameCharacter(markup_.name);
                }
                break;

            case State::kAfterDoctypeName:
                while (!AtEnd() && IsSpace(Current())) ++pos_;
                if (AtEnd()) {
                    markup_.forceQuirks = true;
                    return EmitMarkup(pos_);
                }
                if (Current() == '>') return EmitMarkup(pos_ + 1);
                if (LookingAtIgnoringCase("public")) {
                    pos_ += 6;
                    state_ = State::kAfterDoctypePublicKeyword;
                } else if (LookingAtIgnoringCase("system")) {
                    pos_ += 6;
                    state_ = State::kAfterDoctypeSystemKeyword;
                } else {
                    markup_.forceQuirks = true;
                    state_ = State::kBogusDoctype;
                }
                break;

            case State::kAfterDoctypePublicKeyword:
            case State::kBeforeDoctypePublicIdentifier:
            case State::kAfterDoctypeSystemKeyword:
            case State::kBeforeDoctypeSystemIdentifier: {
                const bool isPublic = state_ == State::kAfterDoctypePublicKeyword ||
                                      state_ == State::kBeforeDoctypePublicIdentifier;
                const bool keyword = state_ == State::kAfterDoctypePublicKeyword ||
                                     state_ == State::kAfterDoctypeSystemKeyword;
                if (keyword && !AtEnd() && IsSpace(Current())) {
                    ++pos_;
                    state_ = isPublic ? State::kBeforeDoctypePublicIdentifier
                                      : State::kBeforeDoctypeSystemIdentifier;
                    break;
                }
                while (!AtEnd() && IsSpace(Current())) ++pos_;
                if (AtEnd()) {
                    markup_.forceQuirks = true;
                    return EmitMarkup(pos_);
                }
                const unsigned char c = Current();
                if (c == '"' || c == '\'') {
                    ++pos_;
                    if (isPublic) {
                        markup_.hasPublicId = true;
                        state_ = c == '"' ? State::kDoctypePublicIdentifierDoubleQuoted
                                          : State::kDoctypePublicIdentifierSingleQuoted;
                    } else {
                        markup_.hasSystemId = true;
                        state_ = c == '"' ? State::kDoctypeSystemIdentifierDoubleQuoted
                                          : State::kDoctypeSystemIdentifierSingleQuoted;
                    }
                } else if (c == '>') {
                    markup_.forceQuirks = true;
                    return EmitMarkup(pos_ + 1);
                } else {
                    markup_.forceQuirks = true;
                    state_ = State::kBogusDoctype;
                }
                break;
            }

            case State::kDoctypePublicIdentifierDoubleQuoted:
            case State::kDoctypePublicIdentifierSingleQuoted:
            case State::kDoctypeSystemIdentifierDoubleQuoted:
            case State::kDoctypeSystemIdentifierSingleQuoted: {
                const bool isPublic = state_ == State::kDoctypePublicIdentifierDoubleQuoted ||
                                      state_ == State::kDoctypePublicIdentifierSingleQuoted;
                const char quote = state_ == State::kDoctypePublicIdentifierDoubleQuoted ||
                                           state_ == State::kDoctypeSystemIdentifierDoubleQuoted
                                       ? '"'
                                       : '\'';
                std::string& identifier = isPublic ? markup_.publicId : markup_.systemId;
                for (;;) {
                    if (AtEnd()) {
                        markup_.forceQuirks = true;
                        return EmitMarkup(pos_);
                    }
                    const char c = input_[pos_];
                    if (c == quote) {
                        ++pos_;
                        state_ = isPublic ? State::kAfterDoctypePublicIdentifier
                                          : State::kAfterDoctypeSystemIdentifier;
                        break;
                    }
                    if (c == '>') {
                        markup_.forceQuirks = true;
                        return EmitMarkup(pos_ + 1);
                    }
                    if (c == '\0') {
                        identifier += replacement_;
                    } else {
                        identifier += c;
                    }
                    ++pos_;
                }
                break;
            }

            case State::kAfterDoctypePublicIdentifier:
            case State::kBetweenDoctypePublicAndSystemIdentifiers: {
                if (state_ == State::kAfterDoctypePublicIdentifier && !AtEnd() &&
                    IsSpace(Current())) {
                    ++pos_;
                    state_ = State::kBetweenDoctypePublicAndSystemIdentifiers;
                    break;
                }
                while (!AtEnd() && IsSpace(Current())) ++pos_;
                if (AtEnd()) {
                    markup_.forceQuirks = true;
                    return EmitMarkup(pos_);
                }
                const unsigned char c = Current();
                if (c == '>') return EmitMarkup(pos_ + 1);
                if (c == '"' || c == '\'') {
                    ++pos_;
                    markup_.hasSystemId = true;
                    state_ = c == '"' ? State::kDoctypeSystemIdentifierDoubleQuoted
                                      : State::kDoctypeSystemIdentifierSingleQuoted;
                } else {
                    markup_.forceQuirks = true;
                    state_ = State::kBogusDoctype;
                }
                break;
            }

            case State::kAfterDoctypeSystemIdentifier:
                while (!AtEnd() && IsSpace(Current())) ++pos_;
                if (AtEnd()) {
                    markup_.forceQuirks = true;
                    return EmitMarkup(pos_);
                }
                if (Current() == '>') return EmitMarkup(pos_ + 1);
                state_ = State::kBogusDoctype;  // this error does not force quirks
                break;

            case State::kBogusDoctype: {
                const std::size_t end = input_.find('>', pos_);
                return EmitMarkup(end == std::string_view::npos ? size : end + 1);
            }

            case State::kCdataSection:
                for (;;) {
                    if (AtEnd()) return EmitEndOfFile();
                    if (Current() == ']') {
                        ++pos_;
                        state_ = State::kCdataSectionBracket;
                        break;
                    }
                    if (Current() == '\0') {
                        TextAt(kNul, pos_++);
                    } else {
                        EmitCurrent();
                    }
                }
                break;

            case State::kCdataSectionBracket:
                if (!AtEnd() && Current() == ']') {
                    ++pos_;
                    state_ = State::kCdataSectionEnd;
                } else {
                    TextAt("]", pos_ - 1);
                    state_ = State::kCdataSection;
                }
                break;

            case State::kCdataSectionEnd:
                if (!AtEnd() && Current() == ']') {
                    TextAt("]", pos_ - 2);
                    ++pos_;
                } else if (!AtEnd() && Current() == '>') {
                    ++pos_;
                    state_ = State::kData;
                } else {
                    Text(pos_ - 2, pos_);
                    state_ = State::kCdataSection;
                }
                break;
        }
    }
}

}  // namespace tintframe::html
