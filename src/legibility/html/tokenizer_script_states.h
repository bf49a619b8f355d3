#pragma once

// The states of script data past its first "<": the escapes that "<!--"
// opens and the double escapes a "<script" within them opens.
//
// Included by tokenizer.cpp alone, where the dispatch inlines each state.

#include "legibility/html/tokenizer_states.h"

namespace tintframe::html {

using namespace tokenizer_bytes;

// 13.2.5.15 Script data less-than sign state
[[gnu::always_inline]] inline bool Tokenizer::ScriptDataLessThanSignState() {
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
    return false;
}

// 13.2.5.18 Script data escape start state
// 13.2.5.19 Script data escape start dash state
[[gnu::always_inline]] inline bool Tokenizer::ScriptDataEscapeStartState() {
    if (!AtEnd() && Current() == '-') {
        Text(pos_, pos_ + 1);
        ++pos_;
        state_ = state_ == State::kScriptDataEscapeStart ? State::kScriptDataEscapeStartDash
                                                         : State::kScriptDataEscapedDashDash;
    } else {
        state_ = State::kScriptData;
    }
    return false;
}

// 13.2.5.20 Script data escaped state
[[gnu::always_inline]] inline bool Tokenizer::ScriptDataEscapedState() {
    for (;;) {
        if (AtEnd()) return EmitEndOfFile();
        const unsigned char c = Current();
        if (c == '-') {
            Text(pos_, pos_ + 1);
            ++pos_;
            state_ = State::kScriptDataEscapedDash;
            return false;
        }
        if (c == '<') {
            tagStart_ = pos_++;
            state_ = State::kScriptDataEscapedLessThanSign;
            return false;
        }
        EmitCurrent();
    }
}

// 13.2.5.21 Script data escaped dash state
// 13.2.5.22 Script data escaped dash dash state
[[gnu::always_inline]] inline bool Tokenizer::ScriptDataEscapedDashState() {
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
    return false;
}

// 13.2.5.23 Script data escaped less-than sign state
[[gnu::always_inline]] inline bool Tokenizer::ScriptDataEscapedLessThanSignState() {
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
    return false;
}

// 13.2.5.26 Script data double escape start state
// 13.2.5.31 Script data double escape end state
[[gnu::always_inline]] inline bool Tokenizer::ScriptDataDoubleEscapeBoundaryState() {
    const bool start = state_ == State::kScriptDataDoubleEscapeStart;
    const State outside = start ? State::kScriptDataEscaped : State::kScriptDataDoubleEscaped;
    const State inside = start ? State::kScriptDataDoubleEscaped : State::kScriptDataEscaped;
    if (AtEnd()) {
        state_ = outside;
        return false;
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
    return false;
}

// 13.2.5.27 Script data double escaped state
[[gnu::always_inline]] inline bool Tokenizer::ScriptDataDoubleEscapedState() {
    for (;;) {
        if (AtEnd()) return EmitEndOfFile();
        const unsigned char c = Current();
        if (c == '-' || c == '<') {
            Text(pos_, pos_ + 1);
            ++pos_;
            state_ = c == '-' ? State::kScriptDataDoubleEscapedDash
                              : State::kScriptDataDoubleEscapedLessThanSign;
            return false;
        }
        EmitCurrent();
    }
}

// 13.2.5.28 Script data double escaped dash state
// 13.2.5.29 Script data double escaped dash dash state
[[gnu::always_inline]] inline bool Tokenizer::ScriptDataDoubleEscapedDashState() {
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
    return false;
}

// 13.2.5.30 Script data double escaped less-than sign state
[[gnu::always_inline]] inline bool Tokenizer::ScriptDataDoubleEscapedLessThanSignState() {
    if (!AtEnd() && Current() == '/') {
        temporaryBuffer_.clear();
        Text(pos_, pos_ + 1);
        ++pos_;
        state_ = State::kScriptDataDoubleEscapeEnd;
    } else {
        state_ = State::kScriptDataDoubleEscaped;
    }
    return false;
}

}  // namespace tintframe::html
