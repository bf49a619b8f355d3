#include "legibility/html/tokenizer.h"

#include "legibility/html/character_references.h"
#include "legibility/html/tokenizer_attribute_states.h"
#include "legibility/html/tokenizer_cdata_states.h"
#include "legibility/html/tokenizer_comment_states.h"
#include "legibility/html/tokenizer_doctype_states.h"
#include "legibility/html/tokenizer_script_states.h"
#include "legibility/html/tokenizer_states.h"
#include "legibility/html/tokenizer_tag_states.h"
#include "legibility/html/tokenizer_text_states.h"

namespace tintframe::html {

using namespace tokenizer_bytes;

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

// The helpers a tag's every attribute passes through, forced into Step with
// the states: left to itself GCC keeps some out of line once the states are
// functions, and a tag costs a call more.
[[gnu::always_inline]] inline void Tokenizer::StartAttribute() {
    EndAttribute();
    markup_.attributes.emplace_back();
}

[[gnu::always_inline]] inline void Tokenizer::EndAttributeName() {
    TokenAttributes& attributes = markup_.attributes;
    TokenAttribute& attribute = attributes.back();
    for (std::size_t i = 0; i + 1 < attributes.size(); ++i) {
        if (attributes[i].name == attribute.name) duplicateAttribute_ = true;
    }
    attribute.offset = pos_;  // a value, if one comes, says where it stands
    attribute.sourceLength = 0;
}

[[gnu::always_inline]] inline void Tokenizer::EndAttribute() {
    if (duplicateAttribute_) markup_.attributes.pop_back();
    duplicateAttribute_ = false;
}

[[gnu::always_inline]] inline bool Tokenizer::EmitTag() {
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

// Each state's steps are in the file of its family; here, forced inline
// (GCC's own limits would leave some of them and their helpers as calls, a
// few percent of the tokenizer's time), they run in one loop as the
// standard's state machine, so that a state that is done goes on to the next
// without a call.
bool Tokenizer::Step() {
    for (;;) {
        switch (state_) {
            case State::kData:
                if (DataState()) return true;
                break;
            case State::kRcdata:
            case State::kRawtext:
            case State::kScriptData:
            case State::kPlaintext:
                if (TextState()) return true;
                break;
            case State::kTagOpen:
                if (TagOpenState()) return true;
                break;
            case State::kEndTagOpen:
                if (EndTagOpenState()) return true;
                break;
            case State::kTagName:
                if (TagNameState()) return true;
                break;
            case State::kRcdataLessThanSign:
            case State::kRawtextLessThanSign:
                if (TextLessThanSignState()) return true;
                break;
            case State::kRcdataEndTagOpen:
            case State::kRawtextEndTagOpen:
            case State::kScriptDataEndTagOpen:
            case State::kScriptDataEscapedEndTagOpen:
                if (TextEndTagOpenState()) return true;
                break;
            case State::kRcdataEndTagName:
            case State::kRawtextEndTagName:
            case State::kScriptDataEndTagName:
            case State::kScriptDataEscapedEndTagName:
                if (TextEndTagNameState()) return true;
                break;
            case State::kScriptDataLessThanSign:
                if (ScriptDataLessThanSignState()) return true;
                break;
            case State::kScriptDataEscapeStart:
            case State::kScriptDataEscapeStartDash:
                if (ScriptDataEscapeStartState()) return true;
                break;
            case State::kScriptDataEscaped:
                if (ScriptDataEscapedState()) return true;
                break;
            case State::kScriptDataEscapedDash:
            case State::kScriptDataEscapedDashDash:
                if (ScriptDataEscapedDashState()) return true;
                break;
            case State::kScriptDataEscapedLessThanSign:
                if (ScriptDataEscapedLessThanSignState()) return true;
                break;
            case State::kScriptDataDoubleEscapeStart:
            case State::kScriptDataDoubleEscapeEnd:
                if (ScriptDataDoubleEscapeBoundaryState()) return true;
                break;
            case State::kScriptDataDoubleEscaped:
                if (ScriptDataDoubleEscapedState()) return true;
                break;
            case State::kScriptDataDoubleEscapedDash:
            case State::kScriptDataDoubleEscapedDashDash:
                if (ScriptDataDoubleEscapedDashState()) return true;
                break;
            case State::kScriptDataDoubleEscapedLessThanSign:
                if (ScriptDataDoubleEscapedLessThanSignState()) return true;
                break;
            case State::kBeforeAttributeName:
                if (BeforeAttributeNameState()) return true;
                break;
            case State::kAttributeName:
                if (AttributeNameState()) return true;
                break;
            case State::kAfterAttributeName:
                if (AfterAttributeNameState()) return true;
                break;
            case State::kBeforeAttributeValue:
                if (BeforeAttributeValueState()) return true;
                break;
            case State::kAttributeValueDoubleQuoted:
            case State::kAttributeValueSingleQuoted:
                if (QuotedAttributeValueState()) return true;
                break;
            case State::kAttributeValueUnquoted:
                if (UnquotedAttributeValueState()) return true;
                break;
            case State::kAfterAttributeValueQuoted:
                if (AfterAttributeValueQuotedState()) return true;
                break;
            case State::kSelfClosingStartTag:
                if (SelfClosingStartTagState()) return true;
                break;
            case State::kBogusComment:
                if (BogusCommentState()) return true;
                break;
            case State::kMarkupDeclarationOpen:
                if (MarkupDeclarationOpenState()) return true;
                break;
            case State::kCommentStart:
                if (CommentStartState()) return true;
                break;
            case State::kCommentStartDash:
                if (CommentStartDashState()) return true;
                break;
            case State::kComment:
                if (CommentState()) return true;
                break;
            case State::kCommentLessThanSign:
                if (CommentLessThanSignState()) return true;
                break;
            case State::kCommentLessThanSignBang:
                if (CommentLessThanSignBangState()) return true;
                break;
            case State::kCommentLessThanSignBangDash:
                if (CommentLessThanSignBangDashState()) return true;
                break;
            case State::kCommentLessThanSignBangDashDash:
                if (CommentLessThanSignBangDashDashState()) return true;
                break;
            case State::kCommentEndDash:
                if (CommentEndDashState()) return true;
                break;
            case State::kCommentEnd:
                if (CommentEndState()) return true;
                break;
            case State::kCommentEndBang:
                if (CommentEndBangState()) return true;
                break;
            case State::kDoctype:
                if (DoctypeState()) return true;
                break;
            case State::kBeforeDoctypeName:
                if (BeforeDoctypeNameState()) return true;
                break;
            case State::kDoctypeName:
                if (DoctypeNameState()) return true;
                break;
            case State::kAfterDoctypeName:
                if (AfterDoctypeNameState()) return true;
                break;
            case State::kAfterDoctypePublicKeyword:
            case State::kBeforeDoctypePublicIdentifier:
            case State::kAfterDoctypeSystemKeyword:
            case State::kBeforeDoctypeSystemIdentifier:
                if (BeforeDoctypeIdentifierState()) return true;
                break;
            case State::kDoctypePublicIdentifierDoubleQuoted:
            case State::kDoctypePublicIdentifierSingleQuoted:
            case State::kDoctypeSystemIdentifierDoubleQuoted:
            case State::kDoctypeSystemIdentifierSingleQuoted:
                if (DoctypeIdentifierState()) return true;
                break;
            case State::kAfterDoctypePublicIdentifier:
            case State::kBetweenDoctypePublicAndSystemIdentifiers:
                if (AfterDoctypePublicIdentifierState()) return true;
                break;
            case State::kAfterDoctypeSystemIdentifier:
                if (AfterDoctypeSystemIdentifierState()) return true;
                break;
            case State::kBogusDoctype:
                if (BogusDoctypeState()) return true;
                break;
            case State::kCdataSection:
                if (CdataSectionState()) return true;
                break;
            case State::kCdataSectionBracket:
                if (CdataSectionBracketState()) return true;
                break;
            case State::kCdataSectionEnd:
                if (CdataSectionEndState()) return true;
                break;
        }
    }
}

}  // namespace tintframe::html
