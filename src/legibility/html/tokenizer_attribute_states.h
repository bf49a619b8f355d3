#pragma once

// The states of a start or end tag's attributes: names, values quoted and
// not, and the white space between.
//
// Included by tokenizer.cpp alone, where the dispatch inlines each state.

#include "legibility/html/tokenizer_states.h"

namespace tintframe::html {

using namespace tokenizer_bytes;

// 13.2.5.32 Before attribute name state
[[gnu::always_inline]] inline bool Tokenizer::BeforeAttributeNameState() {
    while (!AtEnd() && IsSpace(Current())) ++pos_;
    if (AtEnd() || Current() == '/' || Current() == '>') {
        state_ = State::kAfterAttributeName;
        return false;
    }
    StartAttribute();
    if (Current() == '=') {
        markup_.attributes.back().name += '=';
        ++pos_;
    }
    state_ = State::kAttributeName;
    return false;
}

// 13.2.5.33 Attribute name state
[[gnu::always_inline]] inline bool Tokenizer::AttributeNameState() {
    for (;;) {
        AppendName(markup_.attributes.back().name, kAttributeNameStops);
        if (AtEnd() || IsSpace(Current()) || Current() == '/' || Current() == '>') {
            EndAttributeName();
            state_ = State::kAfterAttributeName;
            return false;
        }
        if (Current() == '=') {
            EndAttributeName();
            ++pos_;
            state_ = State::kBeforeAttributeValue;
            return false;
        }
        AppendNameCharacter(markup_.attributes.back().name);
    }
}

// 13.2.5.34 After attribute name state
[[gnu::always_inline]] inline bool Tokenizer::AfterAttributeNameState() {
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
    return false;
}

// 13.2.5.35 Before attribute value state
[[gnu::always_inline]] inline bool Tokenizer::BeforeAttributeValueState() {
    while (!AtEnd() && IsSpace(Current())) ++pos_;
    const unsigned char c = AtEnd() ? 0 : Current();
    if (!AtEnd() && (c == '"' || c == '\'')) {
        ++pos_;
        valueStart_ = pos_;
        state_ = c == '"' ? State::kAttributeValueDoubleQuoted : State::kAttributeValueSingleQuoted;
    } else if (!AtEnd() && c == '>') {
        markup_.attributes.back().offset = pos_;
        ++pos_;
        state_ = State::kData;
        return EmitTag();
    } else {
        valueStart_ = pos_;
        state_ = State::kAttributeValueUnquoted;
    }
    return false;
}

// 13.2.5.36 Attribute value (double-quoted) state
// 13.2.5.37 Attribute value (single-quoted) state
[[gnu::always_inline]] inline bool Tokenizer::QuotedAttributeValueState() {
    const bool doubleQuoted = state_ == State::kAttributeValueDoubleQuoted;
    const ByteSet& stops = doubleQuoted ? kDoubleQuotedStops : kSingleQuotedStops;
    const char quote = doubleQuoted ? '"' : '\'';
    const std::size_t size = input_.size();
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
            return false;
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
}

// 13.2.5.38 Attribute value (unquoted) state
[[gnu::always_inline]] inline bool Tokenizer::UnquotedAttributeValueState() {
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
            return false;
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
}

// 13.2.5.39 After attribute value (quoted) state
[[gnu::always_inline]] inline bool Tokenizer::AfterAttributeValueQuotedState() {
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
    return false;
}

}  // namespace tintframe::html
