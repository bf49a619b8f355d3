/*
 * Reads a DOCTYPE piece by piece into markup_. Each method works at pos_ and either chooses the
 * next state_ and returns false, or ends the token with EmitMarkup and returns its result. Control
 * runs from the name to an optional PUBLIC or SYSTEM keyword and then to quoted identifiers, and
 * what does not fit goes to the bogus state, which skips to ">". Methods that serve several states
 * read state_ on entry to tell which one they are in, so it must be right before the call.
 */
#pragma once

// The states of a DOCTYPE: its name, its public and system identifiers, and
// what forces quirks mode on the way.
//
// Included by tokenizer.cpp alone, where the dispatch inlines each state.

#include "legibility/html/tokenizer_states.h"

namespace tintframe::html {

using namespace tokenizer_bytes;

// 13.2.5.53 DOCTYPE state
[[gnu::always_inline]] inline bool Tokenizer::DoctypeState() {
    if (AtEnd()) {
        markup_.forceQuirks = true;
        return EmitMarkup(pos_);
    }
    // The space is optional: for "<!DOCTYPEhtml>" pos_ stays on the "h" and the name is still read
    // as "html".
    if (IsSpace(Current())) ++pos_;
    state_ = State::kBeforeDoctypeName;
    return false;
}

// 13.2.5.54 Before DOCTYPE name state
[[gnu::always_inline]] inline bool Tokenizer::BeforeDoctypeNameState() {
    while (!AtEnd() && IsSpace(Current())) ++pos_;
    // No name was found. A ">" is part of the token, so the end is one past it; at the end of
    // input there is nothing to step over.
    if (AtEnd() || Current() == '>') {
        markup_.forceQuirks = true;
        return EmitMarkup(AtEnd() ? pos_ : pos_ + 1);
    }
    // This byte is neither space nor ">", so it starts the name even if it is a quote or another
    // odd byte.
    AppendNameCharacter(markup_.name);
    state_ = State::kDoctypeName;
    return false;
}

// 13.2.5.55 DOCTYPE name state
[[gnu::always_inline]] inline bool Tokenizer::DoctypeNameState() {
    // The loop relies on AppendNameCharacter moving pos_ on; the other branches all return.
    for (;;) {
        if (AtEnd()) {
            markup_.forceQuirks = true;
            return EmitMarkup(pos_);
        }
        if (IsSpace(Current())) {
            ++pos_;
            state_ = State::kAfterDoctypeName;
            return false;
        }
        // A bare "<!DOCTYPE html>" ends here, with no identifiers and without this state forcing
        // quirks.
        if (Current() == '>') return EmitMarkup(pos_ + 1);
        AppendNameCharacter(markup_.name);
    }
}

// 13.2.5.56 After DOCTYPE name state
[[gnu::always_inline]] inline bool Tokenizer::AfterDoctypeNameState() {
    while (!AtEnd() && IsSpace(Current())) ++pos_;
    if (AtEnd()) {
        markup_.forceQuirks = true;
        return EmitMarkup(pos_);
    }
    if (Current() == '>') return EmitMarkup(pos_ + 1);
    // Both keywords are six bytes long, hence the fixed step. Letter case does not matter, and no
    // space is needed after them.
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
    return false;
}

// 13.2.5.57 After DOCTYPE public keyword state
// 13.2.5.58 Before DOCTYPE public identifier state
// 13.2.5.63 After DOCTYPE system keyword state
// 13.2.5.64 Before DOCTYPE system identifier state
[[gnu::always_inline]] inline bool Tokenizer::BeforeDoctypeIdentifierState() {
    // Both flags must be taken before state_ is changed below, as it alone tells which of the four
    // states this is.
    const bool isPublic = state_ == State::kAfterDoctypePublicKeyword ||
                          state_ == State::kBeforeDoctypePublicIdentifier;
    const bool keyword =
        state_ == State::kAfterDoctypePublicKeyword || state_ == State::kAfterDoctypeSystemKeyword;
    // One space after the keyword leads to the matching "before" state, which skips the rest on
    // its next call. Without a space the code falls through, so PUBLIC"x" still opens its
    // identifier.
    if (keyword && !AtEnd() && IsSpace(Current())) {
        ++pos_;
        state_ = isPublic ? State::kBeforeDoctypePublicIdentifier
                          : State::kBeforeDoctypeSystemIdentifier;
        return false;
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
            // Set at the opening quote, so that an empty identifier can be told from one that is
            // missing.
            markup_.hasPublicId = true;
            state_ = c == '"' ? State::kDoctypePublicIdentifierDoubleQuoted
                              : State::kDoctypePublicIdentifierSingleQuoted;
        } else {
            markup_.hasSystemId = true;
            state_ = c == '"' ? State::kDoctypeSystemIdentifierDoubleQuoted
                              : State::kDoctypeSystemIdentifierSingleQuoted;
        }
    } else if (c == '>') {
        // The keyword came with no identifier, as in "<!DOCTYPE html PUBLIC>".
        markup_.forceQuirks = true;
        return EmitMarkup(pos_ + 1);
    } else {
        markup_.forceQuirks = true;
        state_ = State::kBogusDoctype;
    }
    return false;
}

// 13.2.5.59 DOCTYPE public identifier (double-quoted) state
// 13.2.5.60 DOCTYPE public identifier (single-quoted) state
// 13.2.5.65 DOCTYPE system identifier (double-quoted) state
// 13.2.5.66 DOCTYPE system identifier (single-quoted) state
[[gnu::always_inline]] inline bool Tokenizer::DoctypeIdentifierState() {
    const bool isPublic = state_ == State::kDoctypePublicIdentifierDoubleQuoted ||
                          state_ == State::kDoctypePublicIdentifierSingleQuoted;
    // The closing quote has to be the same as the opening one: in "a'b" the apostrophe is part of
    // the identifier.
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
            return false;
        }
        // A ">" ends the DOCTYPE even inside the quotes. What was read of the identifier stays in
        // markup_.
        if (c == '>') {
            markup_.forceQuirks = true;
            return EmitMarkup(pos_ + 1);
        }
        // A NUL byte never gets into an identifier; the replacement text stands in its place.
        if (c == '\0') {
            identifier += replacement_;
        } else {
            identifier += c;
        }
        ++pos_;
    }
}

// 13.2.5.61 After DOCTYPE public identifier state
// 13.2.5.62 Between DOCTYPE public and system identifiers state
[[gnu::always_inline]] inline bool Tokenizer::AfterDoctypePublicIdentifierState() {
    // Like the space after a keyword: one is taken here, and the "between" state skips any others.
    if (state_ == State::kAfterDoctypePublicIdentifier && !AtEnd() && IsSpace(Current())) {
        ++pos_;
        state_ = State::kBetweenDoctypePublicAndSystemIdentifiers;
        return false;
    }
    while (!AtEnd() && IsSpace(Current())) ++pos_;
    if (AtEnd()) {
        markup_.forceQuirks = true;
        return EmitMarkup(pos_);
    }
    const unsigned char c = Current();
    // A public identifier without a system one is a complete DOCTYPE, so no quirks flag is set
    // here.
    if (c == '>') return EmitMarkup(pos_ + 1);
    // Reached with or without space between the identifiers, so "a""b" gives a as public and b as
    // system identifier.
    if (c == '"' || c == '\'') {
        ++pos_;
        markup_.hasSystemId = true;
        state_ = c == '"' ? State::kDoctypeSystemIdentifierDoubleQuoted
                          : State::kDoctypeSystemIdentifierSingleQuoted;
    } else {
        markup_.forceQuirks = true;
        state_ = State::kBogusDoctype;
    }
    return false;
}

// 13.2.5.67 After DOCTYPE system identifier state
[[gnu::always_inline]] inline bool Tokenizer::AfterDoctypeSystemIdentifierState() {
    while (!AtEnd() && IsSpace(Current())) ++pos_;
    if (AtEnd()) {
        markup_.forceQuirks = true;
        return EmitMarkup(pos_);
    }
    if (Current() == '>') return EmitMarkup(pos_ + 1);
    state_ = State::kBogusDoctype;  // this error does not force quirks
    return false;
}

// 13.2.5.68 Bogus DOCTYPE state
[[gnu::always_inline]] inline bool Tokenizer::BogusDoctypeState() {
    // forceQuirks is left as the state before set it. With no ">" left, the rest of the input
    // belongs to the DOCTYPE.
    const std::size_t end = input_.find('>', pos_);
    return EmitMarkup(end == std::string_view::npos ? input_.size() : end + 1);
}

}  // namespace tintframe::html
