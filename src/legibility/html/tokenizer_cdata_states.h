#pragma once

// The states of a CDATA section, which "<![CDATA[" opens in foreign content.
//
// Included by tokenizer.cpp alone, where the dispatch inlines each state.

#include "legibility/html/tokenizer_states.h"

namespace tintframe::html {

using namespace tokenizer_bytes;

// 13.2.5.69 CDATA section state
[[gnu::always_inline]] inline bool Tokenizer::CdataSectionState() {
    for (;;) {
        if (AtEnd()) return EmitEndOfFile();
        if (Current() == ']') {
            ++pos_;
            state_ = State::kCdataSectionBracket;
            return false;
        }
        if (Current() == '\0') {
            TextAt(kNul, pos_++);
        } else {
            EmitCurrent();
        }
    }
}

// 13.2.5.70 CDATA section bracket state
[[gnu::always_inline]] inline bool Tokenizer::CdataSectionBracketState() {
    if (!AtEnd() && Current() == ']') {
        ++pos_;
        state_ = State::kCdataSectionEnd;
    } else {
        TextAt("]", pos_ - 1);
        state_ = State::kCdataSection;
    }
    return false;
}

// 13.2.5.71 CDATA section end state
[[gnu::always_inline]] inline bool Tokenizer::CdataSectionEndState() {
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
    return false;
}

}  // namespace tintframe::html
