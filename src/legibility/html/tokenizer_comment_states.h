#pragma once

// The states of "<!" and of comments. The text of a comment is not kept:
// only where it ends.
//
// Included by tokenizer.cpp alone, where the dispatch inlines each state.

#include "legibility/html/tokenizer_states.h"

namespace tintframe::html {

using namespace tokenizer_bytes;

// 13.2.5.41 Bogus comment state
[[gnu::always_inline]] inline bool Tokenizer::BogusCommentState() {
    const std::size_t end = input_.find('>', pos_);
    return EmitMarkup(end == std::string_view::npos ? input_.size() : end + 1);
}

// 13.2.5.42 Markup declaration open state
[[gnu::always_inline]] inline bool Tokenizer::MarkupDeclarationOpenState() {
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
    return false;
}

// 13.2.5.43 Comment start state
[[gnu::always_inline]] inline bool Tokenizer::CommentStartState() {
    if (!AtEnd() && Current() == '-') {
        ++pos_;
        state_ = State::kCommentStartDash;
    } else if (!AtEnd() && Current() == '>') {
        return EmitMarkup(pos_ + 1);
    } else {
        state_ = State::kComment;
    }
    return false;
}

// 13.2.5.44 Comment start dash state
[[gnu::always_inline]] inline bool Tokenizer::CommentStartDashState() {
    if (AtEnd()) return EmitMarkup(pos_);
    if (Current() == '-') {
        ++pos_;
        state_ = State::kCommentEnd;
    } else if (Current() == '>') {
        return EmitMarkup(pos_ + 1);
    } else {
        state_ = State::kComment;
    }
    return false;
}

// 13.2.5.45 Comment state
[[gnu::always_inline]] inline bool Tokenizer::CommentState() {
    pos_ = ScanTo(kCommentStops);
    if (AtEnd()) return EmitMarkup(pos_);
    state_ = input_[pos_] == '<' ? State::kCommentLessThanSign : State::kCommentEndDash;
    ++pos_;
    return false;
}

// 13.2.5.46 Comment less-than sign state
[[gnu::always_inline]] inline bool Tokenizer::CommentLessThanSignState() {
    if (!AtEnd() && Current() == '!') {
        ++pos_;
        state_ = State::kCommentLessThanSignBang;
    } else if (!AtEnd() && Current() == '<') {
        ++pos_;
    } else {
        state_ = State::kComment;
    }
    return false;
}

// 13.2.5.47 Comment less-than sign bang state
[[gnu::always_inline]] inline bool Tokenizer::CommentLessThanSignBangState() {
    if (!AtEnd() && Current() == '-') {
        ++pos_;
        state_ = State::kCommentLessThanSignBangDash;
    } else {
        state_ = State::kComment;
    }
    return false;
}

// 13.2.5.48 Comment less-than sign bang dash state
[[gnu::always_inline]] inline bool Tokenizer::CommentLessThanSignBangDashState() {
    if (!AtEnd() && Current() == '-') {
        ++pos_;
        state_ = State::kCommentLessThanSignBangDashDash;
    } else {
        state_ = State::kCommentEndDash;
    }
    return false;
}

// 13.2.5.49 Comment less-than sign bang dash dash state
[[gnu::always_inline]] inline bool Tokenizer::CommentLessThanSignBangDashDashState() {
    // Nested comment or not, the comment end state decides.
    state_ = State::kCommentEnd;
    return false;
}

// 13.2.5.50 Comment end dash state
[[gnu::always_inline]] inline bool Tokenizer::CommentEndDashState() {
    if (AtEnd()) return EmitMarkup(pos_);
    if (Current() == '-') {
        ++pos_;
        state_ = State::kCommentEnd;
    } else {
        state_ = State::kComment;
    }
    return false;
}

// 13.2.5.51 Comment end state
[[gnu::always_inline]] inline bool Tokenizer::CommentEndState() {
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
    return false;
}

// 13.2.5.52 Comment end bang state
[[gnu::always_inline]] inline bool Tokenizer::CommentEndBangState() {
    if (AtEnd()) return EmitMarkup(pos_);
    if (Current() == '-') {
        ++pos_;
        state_ = State::kCommentEndDash;
    } else if (Current() == '>') {
        return EmitMarkup(pos_ + 1);
    } else {
        state_ = State::kComment;
    }
    return false;
}

}  // namespace tintframe::html
