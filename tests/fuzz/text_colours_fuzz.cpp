// Fuzzes the text colours read from the editor's HTML. Each colour found
// must be spelled somewhere in the input, by a model that knows nothing of
// tags, attributes or CSS: its six hex digits, its three when they say the
// same, a name of it, or an rgb() followed somewhere by numbers that round
// to its channels; or be black, the default text colour. No colour comes
// twice, and the input made wholly into a comment shows none.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fuzz_check.h"
#include "legibility/colour/named_colours.h"
#include "legibility/text_colours.h"
#include "text/code_page.h"

namespace {

using tintframe::Rgb;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = Lower(c);
    return lower;
}

std::string Hex(unsigned value, int digits) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = digits - 1; i >= 0; --i) text += kDigits[value >> (4 * i) & 0xF];
    return text;
}

bool SpelledInHex(const std::string& lower, Rgb c) {
    if (lower.find(Hex(c.red, 2) + Hex(c.green, 2) + Hex(c.blue, 2)) != std::string::npos) {
        return true;
    }
    const auto same = [](unsigned level) { return level >> 4 == (level & 0xF); };
    return same(c.red) && same(c.green) && same(c.blue) &&
           lower.find("#" + Hex(c.red & 0xF, 1) + Hex(c.green & 0xF, 1) + Hex(c.blue & 0xF, 1)) !=
               std::string::npos;
}

bool SpelledByName(const std::string& lower, Rgb c) {
    for (const auto& named : tintframe::NamedColours()) {
        if (named.colour == c && lower.find(named.name) != std::string::npos) return true;
    }
    return false;
}

// Every number after the first "rgb", as C reads it, with its percent sign.
struct Number {
    double value;
    bool percent;
};

std::vector<Number> NumbersAfterRgb(const std::string& lower) {
    std::vector<Number> numbers;
    const std::size_t rgb = lower.find("rgb");
    if (rgb == std::string::npos) return numbers;
    const std::string tail = lower.substr(rgb);
    const char* text = tail.c_str();
    for (std::size_t i = 0; i < tail.size();) {
        const char c = tail[i];
        const bool start = (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
        char* end = nullptr;
        const double value = start ? std::strtod(text + i, &end) : 0;
        if (!start || end == text + i) {
            ++i;
            continue;
        }
        i = static_cast<std::size_t>(end - text);
        numbers.push_back({value, i < tail.size() && tail[i] == '%'});
    }
    return numbers;
}

// Whether a number, clamped, lies within a half of `level`.
bool RoundsTo(const Number& number, unsigned level) {
    const double value = number.percent ? number.value * 2.55 : number.value;
    const double clamped = std::fmin(std::fmax(value, 0.0), 255.0);
    return std::fabs(clamped - level) <= 0.5 + 1e-9;
}

bool SpelledByRgb(const std::vector<Number>& numbers, Rgb c) {
    const unsigned channels[3] = {c.red, c.green, c.blue};
    int matched = 0;
    for (const Number& number : numbers) {
        if (RoundsTo(number, channels[matched]) && ++matched == 3) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<Rgb> colours = tintframe::TextColours(input, tintframe::ShiftJisCodePage());

    const std::string lower = Lowered(input);
    const std::vector<Number> numbers = NumbersAfterRgb(lower);
    std::unordered_set<std::uint32_t> seen;
    for (const Rgb c : colours) {
        FUZZ_CHECK(seen.insert(c.red << 16 | c.green << 8 | c.blue).second);
        const bool black = c.red == 0 && c.green == 0 && c.blue == 0;
        FUZZ_CHECK(black || SpelledInHex(lower, c) || SpelledByName(lower, c) ||
                   SpelledByRgb(numbers, c));
    }

    // Inside a comment nothing is markup or text; after it, text is black.
    if (input.find("--") == std::string_view::npos) {
        const std::string commented = "<!-- " + std::string(input) + " -->";
        FUZZ_CHECK(tintframe::TextColours(commented, tintframe::ShiftJisCodePage()).empty());
        const std::vector<Rgb> after =
            tintframe::TextColours(commented + "x", tintframe::ShiftJisCodePage());
        FUZZ_CHECK(after.size() == 1 && after[0] == Rgb());
    }
    return 0;
}
