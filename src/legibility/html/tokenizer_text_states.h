#pragma once

// The states that read text: data, RCDATA, RAWTEXT, script data and
// PLAINTEXT, and the end tags that can close the middle three.
//
// Included by tokenizer.cpp alone, where the dispatch inlines each state.

#include "legibility/html/tokenizer_states.h"

namespace tintframe::html {

using namespace tokenizer_bytes;

// 13.2.5.1 Data state
[[gnu::always_inline]] inline bool Tokenizer::DataState() {
    for (;;) {
        const std::size_t start = pos_;
        pos_ = ScanTo(kDataStops);
        if (pos_ > start) Text(start, pos_);
        if (AtEnd()) return EmitEndOfFile();
        const char c = input_[pos_];
        if (c == '<') {
            tagStart_ = pos_++;
            state_ = State::kTagOpen;
            return false;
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
}

// 13.2.5.2 RCDATA state
// 13.2.5.3 RAWTEXT state
// 13.2.5.4 Script data state
// 13.2.5.5 PLAINTEXT state
[[gnu::always_inline]] inline bool Tokenizer::TextState() {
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
            return false;
        }
        if (c == '&') {
            CharacterReference(false);
        } else {
            EmitCurrent();  // CR, or NUL as U+FFFD
        }
    }
}

// 13.2.5.9 RCDATA less-than sign state
// 13.2.5.12 RAWTEXT less-than sign state
[[gnu::always_inline]] inline bool Tokenizer::TextLessThanSignState() {
    if (!AtEnd() && Current() == '/') {
        ++pos_;
        state_ = state_ == State::kRcdataLessThanSign ? State::kRcdataEndTagOpen
                                                      : State::kRawtextEndTagOpen;
    } else {
        TextAt("<", tagStart_);
        state_ = state_ == State::kRcdataLessThanSign ? State::kRcdata : State::kRawtext;
    }
    return false;
}

// 13.2.5.10 RCDATA end tag open state
// 13.2.5.13 RAWTEXT end tag open state
// 13.2.5.16 Script data end tag open state
// 13.2.5.24 Script data escaped end tag open state
[[gnu::always_inline]] inline bool Tokenizer::TextEndTagOpenState() {
    const State open = state_;
    if (!AtEnd() && IsAlpha(Current())) {
        StartTag(Token::Type::kEndTag, tagStart_);
        state_ = open == State::kRcdataEndTagOpen       ? State::kRcdataEndTagName
                 : open == State::kRawtextEndTagOpen    ? State::kRawtextEndTagName
                 : open == State::kScriptDataEndTagOpen ? State::kScriptDataEndTagName
                                                        : State::kScriptDataEscapedEndTagName;
    } else {
        FlushEndTagAsText(open == State::kRcdataEndTagOpen       ? State::kRcdata
                          : open == State::kRawtextEndTagOpen    ? State::kRawtext
                          : open == State::kScriptDataEndTagOpen ? State::kScriptData
                                                                 : State::kScriptDataEscaped);
    }
    return false;
}

// 13.2.5.11 RCDATA end tag name state
// 13.2.5.14 RAWTEXT end tag name state
// 13.2.5.17 Script data end tag name state
// 13.2.5.25 Script data escaped end tag name state
[[gnu::always_inline]] inline bool Tokenizer::TextEndTagNameState() {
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
            }
        }
        FlushEndTagAsText(name == State::kRcdataEndTagName       ? State::kRcdata
                          : name == State::kRawtextEndTagName    ? State::kRawtext
                          : name == State::kScriptDataEndTagName ? State::kScriptData
                                                                 : State::kScriptDataEscaped);
        return false;
    }
}

}  // namespace tintframe::html
