#pragma once

#include <cstddef>
#include <string_view>

// Markup, CSS and colour names are ASCII, and their case rules are ASCII's
// whatever the code page: a byte of a double-byte character is never folded.
namespace tintframe::ascii {

// Spaces, tabs, line feeds, form feeds and carriage returns: what HTML and
// CSS both skip.
constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

constexpr bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           EqualIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

// Calls `visit` with each word of `text` (what lies between white space, as
// a class list or a rel attribute is split) until it returns true; whether
// one did.
template <typename Visit>
constexpr bool AnyWord(std::string_view text, Visit visit) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && !IsSpace(text[pos])) ++pos;
        if (pos > start && visit(text.substr(start, pos - start))) return true;
    }
    return false;
}

// Calls `visit` with every word of `text`.
template <typename Visit>
constexpr void ForEachWord(std::string_view text, Visit visit) {
    AnyWord(text, [&](std::string_view word) {
        visit(word);
        return false;
    });
}

}  // namespace tintframe::ascii
