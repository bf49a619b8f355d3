#include "legibility/css/text_match.h"

#include <array>

#include "legibility/html/tag.h"
#include "text/ascii.h"

namespace tintframe::css {
namespace {

// Compares `part` with `text` at `pos`, which starts a character of `text`.
bool SameAt(const CodePage& codePage, std::string_view text, std::size_t pos, std::string_view part,
            bool caseBlind) {
    if (text.size() - pos < part.size()) return false;
    std::size_t i = 0;
    while (i < part.size()) {
        const std::size_t length = CharLength(codePage, part, i);
        if (CharLength(codePage, text, pos + i) != length) return false;
        if (length == 1 && caseBlind) {
            if (ascii::Lower(text[pos + i]) != ascii::Lower(part[i])) return false;
        } else if (text.substr(pos + i, length) != part.substr(i, length)) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

bool AtCharBoundary(const CodePage& codePage, std::string_view text, std::size_t pos) {
    std::size_t at = 0;
    while (at < pos) at += CharLength(codePage, text, at);
    return at == pos;
}

bool EqualText(const CodePage& codePage, std::string_view a, std::string_view b, bool caseBlind) {
    if (a.size() != b.size()) return false;
    // The same bytes are the same characters in any case: the usual answer,
    // found without walking the characters.
    if (a == b) return true;
    return caseBlind && SameAt(codePage, a, 0, b, true);
}

bool StartsWithText(const CodePage& codePage, std::string_view text, std::string_view prefix,
                    bool caseBlind) {
    if (!caseBlind) {
        return text.starts_with(prefix) && AtCharBoundary(codePage, text, prefix.size());
    }
    return SameAt(codePage, text, 0, prefix, caseBlind);
}

bool EndsWithText(const CodePage& codePage, std::string_view text, std::string_view suffix,
                  bool caseBlind) {
    if (suffix.size() > text.size()) return false;
    const std::size_t pos = text.size() - suffix.size();
    if (!caseBlind && !text.ends_with(suffix)) return false;
    return AtCharBoundary(codePage, text, pos) && SameAt(codePage, text, pos, suffix, caseBlind);
}

bool ContainsText(const CodePage& codePage, std::string_view text, std::string_view part,
                  bool caseBlind) {
    if (!caseBlind) {
        // Most values are ASCII: find the bytes first, then check that they
        // begin and end on characters.
        for (std::size_t pos = text.find(part); pos != std::string_view::npos;
             pos = text.find(part, pos + 1)) {
            if (AtCharBoundary(codePage, text, pos) && SameAt(codePage, text, pos, part, false)) {
                return true;
            }
        }
        return false;
    }
    for (std::size_t pos = 0; pos + part.size() <= text.size();
         pos += CharLength(codePage, text, pos)) {
        if (SameAt(codePage, text, pos, part, caseBlind)) return true;
    }
    return false;
}

std::uint64_t HashText(std::string_view text, bool caseBlind) {
    // FNV-1a. Folding trail bytes as well keeps the hash agreeing with
    // EqualText, which never needs it to tell such names apart, and spares
    // finding where each character starts.
    std::uint64_t hash = 14695981039346656037ull;
    if (caseBlind) {
        for (const char c : text) {
            hash = (hash ^ static_cast<unsigned char>(ascii::Lower(c))) * 1099511628211ull;
        }
    } else {
        for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

std::uint64_t ElementNameHash(const html::Node& element) {
    constexpr auto kTags = static_cast<std::size_t>(html::Tag::kCount);
    static const std::array<std::uint64_t, kTags> kHashes = [] {
        std::array<std::uint64_t, kTags> hashes{};
        for (std::size_t tag = 0; tag < kTags; ++tag) {
            hashes[tag] = HashText(html::TagName(static_cast<html::Tag>(tag)), false);
        }
        return hashes;
    }();
    if (element.ns == html::Namespace::kHtml && element.tag != html::Tag::kUnknown) {
        return kHashes[static_cast<std::size_t>(element.tag)];
    }
    return HashText(element.name, element.ns != html::Namespace::kHtml);
}

}  // namespace tintframe::css
