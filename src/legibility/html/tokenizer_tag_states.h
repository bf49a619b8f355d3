/*
 * Decides from the byte after "<" or "</" whether a tag, a comment, other markup or plain text
 * follows, then reads a tag's name up to the byte that ends it. tagStart_ must hold the position
 * of the "<", since both tokens and text given back start there. A finished tag leaves through
 * EmitTag with state_ already back at data; a tag cut off by the end of input is dropped.
 */
#pragma once

// The states of a tag's "<", its name and its closing "/>"; the attributes
// between are in tokenizer_attribute_states.h.
//
// Included by tokenizer.cpp alone, where the dispatch inlines each state.

#include "legibility/html/tokenizer_states.h"

namespace tintframe::html {

using namespace tokenizer_bytes;

// 13.2.5.6 Tag open state
[[gnu::always_inline]] inline bool Tokenizer::TagOpenState() {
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
        // The letter is not consumed, so that the tag name state reads it as the first of the
        // name.
        StartTag(Token::Type::kStartTag, tagStart_);
        state_ = State::kTagName;
    } else if (c == '?') {
        StartComment(tagStart_);
        state_ = State::kBogusComment;
    } else {
        // The "<" was plain text, as in "a < b". The byte after it is left for the data state.
        TextAt("<", tagStart_);
        state_ = State::kData;
    }
    return false;
}

// 13.2.5.7 End tag open state
[[gnu::always_inline]] inline bool Tokenizer::EndTagOpenState() {
    if (AtEnd()) {
        // Gives back both bytes of "</" as text.
        Text(tagStart_, pos_);
        return EmitEndOfFile();
    }
    const unsigned char c = Current();
    if (IsAlpha(c)) {
        StartTag(Token::Type::kEndTag, tagStart_);
        state_ = State::kTagName;
    } else if (c == '>') {
        // "</>" yields no token at all.
        ++pos_;
        state_ = State::kData;
    } else {
        StartComment(tagStart_);
        state_ = State::kBogusComment;
    }
    return false;
}

// 13.2.5.8 Tag name state
[[gnu::always_inline]] inline bool Tokenizer::TagNameState() {
    for (;;) {
        AppendName(markup_.name, kTagNameStops);
        if (AtEnd()) return EmitEndOfFile();
        const unsigned char c = Current();
        if (IsSpace(c)) {
            ++pos_;
            state_ = State::kBeforeAttributeName;
            return false;
        }
        if (c == '/') {
            ++pos_;
            state_ = State::kSelfClosingStartTag;
            return false;
        }
        if (c == '>') {
            ++pos_;
            state_ = State::kData;
            return EmitTag();
        }
        // A stop byte that ends no name, such as NUL or a byte from 0x80 up, is added by itself
        // before the next plain run.
        AppendNameCharacter(markup_.name);
    }
}

// 13.2.5.40 Self-closing start tag state
[[gnu::always_inline]] inline bool Tokenizer::SelfClosingStartTagState() {
    if (AtEnd()) return EmitEndOfFile();
    if (Current() == '>') {
        markup_.selfClosing = true;
        ++pos_;
        state_ = State::kData;
        return EmitTag();
    }
    // The "/" is ignored and this byte is read again: "<br/x>" goes on with an attribute x.
    state_ = State::kBeforeAttributeName;
    return false;
}

}  // namespace tintframe::html
