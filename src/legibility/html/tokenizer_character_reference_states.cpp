// The character reference states, entered at "&" from the data, RCDATA and
// attribute value states and run within them, each reference matched at
// once rather than a character at a time.

#include <algorithm>
#include <cstdint>

#include "legibility/html/character_references.h"
#include "legibility/html/tokenizer_states.h"

namespace tintframe::html {

using namespace tokenizer_bytes;

// 13.2.5.72 Character reference state
void Tokenizer::CharacterReference(bool inAttribute) {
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

// 13.2.5.73 Named character reference state
// 13.2.5.74 Ambiguous ampersand state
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

// 13.2.5.75 Numeric character reference state
// 13.2.5.76 Hexadecimal character reference start state
// 13.2.5.77 Decimal character reference start state
// 13.2.5.78 Hexadecimal character reference state
// 13.2.5.79 Decimal character reference state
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

// 13.2.5.80 Numeric character reference end state (the code point, in
// NumericReferenceCodePoint) and the flush of what a reference stands for.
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

}  // namespace tintframe::html
