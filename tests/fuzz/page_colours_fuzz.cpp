// Fuzzes the whole reader of the page's colours: the tree, the style sheets,
// the cascade and the runs. Besides never crashing or reading past its
// input, it must return only colours the input can produce: every run's
// colour is one of the browser's own text colours, or the colour some piece
// of the input gives as a CSS or a legacy colour value (a piece is a stretch
// between two delimiters, raw or as the tree decodes an attribute or a
// text). Inputs whose colours may be put together from several pieces
// (var(), color-mix(), relative colours, escapes) are only checked for the
// rest. Spellings lie inside the input, each run is one of a kind, and its
// sample is never empty.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "legibility/colour/css_colour.h"
#include "legibility/colour/legacy_colour.h"
#include "legibility/html/parse_document.h"
#include "legibility/page_walk/page_colours.h"
#include "test_page/page.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace {

using tintframe::Rgb;

std::uint32_t Key(Rgb c) {
    return static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 |
           c.blue;
}

bool IsDelimiter(char c) {
    return c == '"' || c == '\'' || c == '=' || c == ':' || c == ';' || c == '{' || c == '}' ||
           c == '<' || c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' ||
           c == ',' || c == '!';
}

std::string Lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower;
}

// Whether some piece of `text` gives `colour`.
bool Produces(std::string_view text, Rgb colour) {
    constexpr std::size_t kLongest = 96;
    const auto gives = [&](std::string_view piece) {
        for (const bool quirks : {false, true}) {
            const auto css = tintframe::ParseCssColour(piece, {{0, 0, 0, 255}, quirks});
            if (css && Key(css->Channels()) == Key(colour)) return true;
        }
        const auto legacy = tintframe::ParseLegacyColour(piece, tintframe::ShiftJisCodePage());
        return legacy && Key(*legacy) == Key(colour);
    };
    if (gives(text)) return true;
    for (std::size_t start = 0; start < text.size(); ++start) {
        if ((start > 0 && !IsDelimiter(text[start - 1])) || IsDelimiter(text[start])) continue;
        for (std::size_t end = start + 1; end <= text.size() && end - start <= kLongest; ++end) {
            if (end < text.size() && !IsDelimiter(text[end])) continue;
            if (gives(text.substr(start, end - start))) return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const tintframe::CodePage& codePage = tintframe::ShiftJisCodePage();
    const tintframe::AnsiEncoder& encoder = tintframe::SystemAnsiEncoder();
    const tintframe::PageColours colours =
        tintframe::ReadPageColours(input, codePage, encoder, {}, tintframe::TextPlaces::kRecord);

    std::set<std::string> kinds;
    for (const tintframe::TextRun& run : colours.runs) {
        FUZZ_CHECK(!run.sample.empty());
        const tintframe::Rgba c = run.colour;
        const tintframe::Rgba b = run.backing.colour;
        FUZZ_CHECK(
            kinds
                .insert(std::string{static_cast<char>(c.red), static_cast<char>(c.green),
                                    static_cast<char>(c.blue), static_cast<char>(c.alpha),
                                    static_cast<char>(run.backing.kind), static_cast<char>(b.red),
                                    static_cast<char>(b.green), static_cast<char>(b.blue),
                                    static_cast<char>(b.alpha), static_cast<char>(run.large)})
                .second);
        FUZZ_CHECK(run.line >= 1 && run.column >= 1);
        for (const tintframe::SourceSpan& span : run.spellings) {
            FUZZ_CHECK(span.offset <= size && span.length <= size - span.offset);
        }
        FUZZ_CHECK(
            std::is_sorted(run.spellings.begin(), run.spellings.end(),
                           [](const auto& x, const auto& y) { return x.offset < y.offset; }));
    }

    const std::string lower = Lowered(input);
    for (const std::string_view pieced : {"var(", "mix(", "\\", "from", "env(", "attr("}) {
        if (lower.find(pieced) != std::string::npos) return 0;
    }
    // The browser's own: text, links unvisited and visited, placeholders.
    const std::set<std::uint32_t> defaults = {0x000000, 0x0000EE, 0x551A8B, 0x757575};
    std::vector<std::string> decoded;
    bool readDecoded = false;
    for (const tintframe::TextRun& run : colours.runs) {
        const Rgb rgb = run.colour.Channels();
        if (defaults.count(Key(rgb)) || Produces(input, rgb)) continue;
        if (!readDecoded) {
            readDecoded = true;
            const std::string page = tintframe::PageTextForEditor("image", input);
            const tintframe::html::Document document =
                tintframe::html::ParseDocument(page, codePage, encoder);
            for (const auto& node : document.nodes) {
                for (const auto& attribute : node.attributes) decoded.emplace_back(attribute.value);
                if (!node.text.empty()) decoded.emplace_back(node.text);
            }
        }
        bool produced = false;
        for (const std::string& text : decoded) {
            if (Produces(text, rgb)) {
                produced = true;
                break;
            }
        }
        FUZZ_CHECK(produced);
    }
    return 0;
}
