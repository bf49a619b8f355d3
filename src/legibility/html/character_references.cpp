#include "legibility/html/character_references.h"

#include <algorithm>
#include <array>
#include <span>

namespace tintframe::html {
namespace {

// What the numbers 0x80 to 0x9F stand for where Windows-1252 has a
// character there (0 where it has none and the number stays).
constexpr std::array<char16_t, 32> kC1Replacements = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void AppendUtf16(char32_t codePoint, WideString& out) {
    if (codePoint < 0x10000) {
        out += static_cast<WideChar>(codePoint);
        return;
    }
    const char32_t offset = codePoint - 0x10000;
    out += static_cast<WideChar>(0xD800 + (offset >> 10));
    out += static_cast<WideChar>(0xDC00 + (offset & 0x3FF));
}

}  // namespace

char32_t NumericReferenceCodePoint(std::uint32_t number) {
    if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF)) return 0xFFFD;
    if (number >= 0x80 && number <= 0x9F && kC1Replacements[number - 0x80] != 0) {
        return kC1Replacements[number - 0x80];
    }
    return number;
}

NamedReferenceMatch MatchNamedReference(std::string_view text) {
    const std::span<const NamedCharacterReference> table = NamedCharacterReferences();
    auto low = table.begin();
    auto high = table.end();
    NamedReferenceMatch best;
    // Every name in [low, high) starts with text[0, k); the one that is that
    // prefix itself sorts first, the rest by their byte at k.
    for (std::size_t k = 0; k < text.size() && low != high; ++k) {
        const char c = text[k];
        low = std::partition_point(low, high, [&](const NamedCharacterReference& entry) {
            return entry.name.size() <= k || entry.name[k] < c;
        });
        high = std::partition_point(low, high, [&](const NamedCharacterReference& entry) {
            return entry.name.size() > k && entry.name[k] == c;
        });
        if (low != high && low->name.size() == k + 1) best = {&*low, k + 1};
    }
    return best;
}

bool AppendCodePoints(const AnsiEncoder& encoder, char32_t first, char32_t second,
                      std::string& out) {
    if (first < 0x80 && second < 0x80) {
        out += static_cast<char>(first);
        if (second != 0) out += static_cast<char>(second);
        return true;
    }
    WideString units;
    AppendUtf16(first, units);
    if (second != 0) AppendUtf16(second, units);
    return encoder.TryEncode(units, out);
}

}  // namespace tintframe::html
