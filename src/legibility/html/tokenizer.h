#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "legibility/html/token.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe::html {

// The tokenization stage of the HTML Standard over bytes in an ANSI code
// page. A lead byte and the byte after it (when that byte can trail one, at
// 0x40 or above, as in every double-byte Windows code page) are one
// character: never markup, never lower-cased. Consecutive characters come as
// one run; the input stream's CR LF and lone CR come as LF.
class Tokenizer {
public:
    // Named and ordered as in the standard's tokenization section.
    enum class State : std::uint8_t {
        kData,
        kRcdata,
        kRawtext,
        kScriptData,
        kPlaintext,
        kTagOpen,
        kEndTagOpen,
        kTagName,
        kRcdataLessThanSign,
        kRcdataEndTagOpen,
        kRcdataEndTagName,
        kRawtextLessThanSign,
        kRawtextEndTagOpen,
        kRawtextEndTagName,
        kScriptDataLessThanSign,
        kScriptDataEndTagOpen,
        kScriptDataEndTagName,
        kScriptDataEscapeStart,
        kScriptDataEscapeStartDash,
        kScriptDataEscaped,
        kScriptDataEscapedDash,
        kScriptDataEscapedDashDash,
        kScriptDataEscapedLessThanSign,
        kScriptDataEscapedEndTagOpen,
        kScriptDataEscapedEndTagName,
        kScriptDataDoubleEscapeStart,
        kScriptDataDoubleEscaped,
        kScriptDataDoubleEscapedDash,
        kScriptDataDoubleEscapedDashDash,
        kScriptDataDoubleEscapedLessThanSign,
        kScriptDataDoubleEscapeEnd,
        kBeforeAttributeName,
        kAttributeName,
        kAfterAttributeName,
        kBeforeAttributeValue,
        kAttributeValueDoubleQuoted,
        kAttributeValueSingleQuoted,
        kAttributeValueUnquoted,
        kAfterAttributeValueQuoted,
        kSelfClosingStartTag,
        kBogusComment,
        kMarkupDeclarationOpen,
        kCommentStart,
        kCommentStartDash,
        kComment,
        kCommentLessThanSign,
        kCommentLessThanSignBang,
        kCommentLessThanSignBangDash,
        kCommentLessThanSignBangDashDash,
        kCommentEndDash,
        kCommentEnd,
        kCommentEndBang,
        kDoctype,
        kBeforeDoctypeName,
        kDoctypeName,
        kAfterDoctypeName,
        kAfterDoctypePublicKeyword,
        kBeforeDoctypePublicIdentifier,
        kDoctypePublicIdentifierDoubleQuoted,
        kDoctypePublicIdentifierSingleQuoted,
        kAfterDoctypePublicIdentifier,
        kBetweenDoctypePublicAndSystemIdentifiers,
        kAfterDoctypeSystemKeyword,
        kBeforeDoctypeSystemIdentifier,
        kDoctypeSystemIdentifierDoubleQuoted,
        kDoctypeSystemIdentifierSingleQuoted,
        kAfterDoctypeSystemIdentifier,
        kBogusDoctype,
        kCdataSection,
        kCdataSectionBracket,
        kCdataSectionEnd,
        // The character reference states run within the state that met "&".
    };

    Tokenizer(std::string_view input, const CodePage& codePage, const AnsiEncoder& encoder);

    // The next token; after the end of file token, the end of file token
    // again. The token stays valid until the next call, and the tree
    // builder may take its attributes.
    Token& Next();

    // Set by tree construction after the start tag that asks for it, which
    // is then the last start tag, the one an end tag must match to end the
    // text.
    void SwitchTo(State state) {
        state_ = state;
        lastStartTagName_ = markup_.name;
    }
    // Whether "<![CDATA[" opens a CDATA section: the adjusted current node is
    // not an HTML element.
    void AllowCdata(bool allowed) { cdataAllowed_ = allowed; }

private:
    bool Step();  // true once a token other than characters is complete

    // The states, one function each (or one for a family that differs only
    // in the state it returns to), each in the file of its family and headed
    // by its section of the HTML Standard; true, as Step, once a token other
    // than characters is complete. A new state: its enumerator above, its
    // function here and in its family's file (defined always_inline, as its
    // neighbours are), its case in Step.

    // Data, RCDATA, RAWTEXT, script data and PLAINTEXT, and their end tags:
    // tokenizer_text_states.h.
    bool DataState();
    bool TextState();
    bool TextLessThanSignState();
    bool TextEndTagOpenState();
    bool TextEndTagNameState();
    // Script data escapes: tokenizer_script_states.h.
    bool ScriptDataLessThanSignState();
    bool ScriptDataEscapeStartState();
    bool ScriptDataEscapedState();
    bool ScriptDataEscapedDashState();
    bool ScriptDataEscapedLessThanSignState();
    bool ScriptDataDoubleEscapeBoundaryState();
    bool ScriptDataDoubleEscapedState();
    bool ScriptDataDoubleEscapedDashState();
    bool ScriptDataDoubleEscapedLessThanSignState();
    // Tags: tokenizer_tag_states.h.
    bool TagOpenState();
    bool EndTagOpenState();
    bool TagNameState();
    bool SelfClosingStartTagState();
    // Attributes: tokenizer_attribute_states.h.
    bool BeforeAttributeNameState();
    bool AttributeNameState();
    bool AfterAttributeNameState();
    bool BeforeAttributeValueState();
    bool QuotedAttributeValueState();
    bool UnquotedAttributeValueState();
    bool AfterAttributeValueQuotedState();
    // "<!" and comments: tokenizer_comment_states.h.
    bool BogusCommentState();
    bool MarkupDeclarationOpenState();
    bool CommentStartState();
    bool CommentStartDashState();
    bool CommentState();
    bool CommentLessThanSignState();
    bool CommentLessThanSignBangState();
    bool CommentLessThanSignBangDashState();
    bool CommentLessThanSignBangDashDashState();
    bool CommentEndDashState();
    bool CommentEndState();
    bool CommentEndBangState();
    // DOCTYPE: tokenizer_doctype_states.h.
    bool DoctypeState();
    bool BeforeDoctypeNameState();
    bool DoctypeNameState();
    bool AfterDoctypeNameState();
    bool BeforeDoctypeIdentifierState();
    bool DoctypeIdentifierState();
    bool AfterDoctypePublicIdentifierState();
    bool AfterDoctypeSystemIdentifierState();
    bool BogusDoctypeState();
    // CDATA sections: tokenizer_cdata_states.h.
    bool CdataSectionState();
    bool CdataSectionBracketState();
    bool CdataSectionEndState();

    // The character reference states, entered at "&":
    // tokenizer_character_reference_states.cpp.
    void CharacterReference(bool inAttribute);
    void NamedCharacterReference(std::size_t ampersand, bool inAttribute);
    void NumericCharacterReference(std::size_t ampersand, bool inAttribute);
    void AppendReference(std::size_t ampersand, std::size_t end, char32_t first, char32_t second,
                         bool inAttribute);

    bool AtEnd() const { return pos_ >= input_.size(); }
    unsigned char Current() const { return static_cast<unsigned char>(input_[pos_]); }
    // Bytes the character at pos_ takes: 2 for a lead byte and its trail.
    std::size_t CharLength() const {
        return lead_[Current()] && pos_ + 1 < input_.size() &&
                       static_cast<unsigned char>(input_[pos_ + 1]) >= 0x40
                   ? 2
                   : 1;
    }
    bool LookingAtIgnoringCase(std::string_view word) const;

    // Characters into the run; forced inline, as mingw's GCC would otherwise
    // leave a call to these on the way to TextRun::Append.
    [[gnu::always_inline]] void Text(std::size_t from, std::size_t to) {
        text_.text.Append(input_.data() + from, to - from, from);
    }
    [[gnu::always_inline]] void TextAt(std::string_view bytes, std::size_t offset) {
        text_.text.Append(bytes.data(), bytes.size(), offset);
    }
    // Emits the current input character: CR LF and CR as LF, NUL as U+FFFD.
    void EmitCurrent();

    // Tags.
    void StartTag(Token::Type type, std::size_t lessThanSign);
    // Where the first of `stops` stands from pos_ on (or the end).
    std::size_t ScanTo(const std::array<bool, 256>& stops) const;
    // The plain bytes of a name from pos_ up to one of `stops`, in lower case.
    void AppendName(std::string& name, const std::array<bool, 256>& stops);
    void AppendNameCharacter(std::string& name);
    void StartAttribute();
    void EndAttributeName();
    void EndAttribute();
    bool EmitTag();
    bool AppropriateEndTag() const { return markup_.name == lastStartTagName_; }
    // Leaves an end tag in RCDATA, RAWTEXT or script data that is not the
    // appropriate one as the text it is written as.
    void FlushEndTagAsText(State state);
    void AppendValue(std::size_t from, std::size_t to) {
        markup_.attributes.back().value.append(input_.data() + from, to - from);
    }
    void EndValue() {
        TokenAttribute& attribute = markup_.attributes.back();
        attribute.offset = valueStart_;
        attribute.sourceLength = pos_ - valueStart_;
    }

    // Comments and DOCTYPE.
    void StartComment(std::size_t lessThanSign);
    void StartDoctype();
    bool EmitMarkup(std::size_t after) {
        pos_ = after;
        state_ = State::kData;
        return true;
    }
    bool EmitEndOfFile();

    std::string_view input_;
    const AnsiEncoder& encoder_;
    std::array<bool, 256> lead_{};
    std::string replacement_;  // U+FFFD in the code page, or its reference

    std::size_t pos_ = 0;
    State state_ = State::kData;
    bool cdataAllowed_ = false;
    Token text_;
    Token markup_;
    bool markupPending_ = false;
    std::string lastStartTagName_;
    std::string temporaryBuffer_;  // script data double escapes
    std::string decoded_;          // a character reference in the code page
    std::size_t tagStart_ = 0;     // "<" of the tag, comment or DOCTYPE being read
    std::size_t valueStart_ = 0;
    bool duplicateAttribute_ = false;
};

}  // namespace tintframe::html
