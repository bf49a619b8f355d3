#include "legibility/editor_text/default_colour_rule.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

namespace tintframe {

namespace {

// What makes a row: text of one colour over one backing at one size class.
struct Key {
    Rgba colour;
    Backing backing;
    bool large = false;
    friend bool operator==(const Key&, const Key&) = default;
};

std::vector<Key> KeysOf(const PageColours& page) {
    std::vector<Key> keys;
    keys.reserve(page.runs.size());
    for (const TextRun& run : page.runs) keys.push_back({run.colour, run.backing, run.large});
    return keys;
}

bool Holds(const std::vector<Key>& keys, const Key& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The selectors the browser's own colours are set by, least first. The
// body's reaches tables too: in quirks mode (the program's page has no
// DOCTYPE) they take the body's colour, whatever lies between.
std::span<const std::string_view> SelectorsFor(Rgba colour) {
    static constexpr std::array<std::string_view, 1> kText = {":where(body)"};
    static constexpr std::array<std::string_view, 1> kLink = {":where(a:link)"};
    static constexpr std::array<std::string_view, 1> kVisited = {":where(a:visited)"};
    if (colour == Rgba{0, 0, 0, 255}) return kText;
    if (colour == Rgba{0x00, 0x00, 0xEE, 255}) return kLink;
    if (colour == Rgba{0x55, 0x1A, 0x8B, 255}) return kVisited;
    return {};
}

enum class Outcome : std::uint8_t { kChanged, kUnchanged, kOthersChange };

}  // namespace

DefaultColourPlan PlanDefaultColourRule(std::string_view editorHtml, const CodePage& codePage,
                                        const AnsiEncoder& encoder, const TextRun& run, Rgb colour,
                                        ViewportSize viewport) {
    const std::span<const std::string_view> selectors = SelectorsFor(run.colour);
    if (selectors.empty()) {
        return {std::nullopt,
                "この色はHTMLに書かれておらず、規則を足して変えられるブラウザーの既定の色"
                "（文字の黒、リンクの青と紫）でもないため、書き換えられません。"};
    }
    const Key old{run.colour, run.backing, run.large};
    const std::vector<Key> before =
        KeysOf(ReadPageColours(editorHtml, codePage, encoder, viewport));
    if (!Holds(before, old)) {
        return {std::nullopt, "HTMLが表の読み取り後に変わったため、書き換えられません。"};
    }
    const Key now{Opaque(colour), run.backing, run.large};
    const Key sibling{run.colour, run.backing, !run.large};
    const Key siblingNow{Opaque(colour), run.backing, !run.large};

    Outcome outcome = Outcome::kUnchanged;
    std::size_t others = 0;
    for (const std::string_view selector : selectors) {
        DefaultColourRule rule;
        rule.css = std::string(selector) + " { color: " + HexText(colour) + "; }";
        rule.element = "<style>" + rule.css + "</style>\r\n";
        std::string edited = rule.element;
        edited += editorHtml;
        const std::vector<Key> after = KeysOf(ReadPageColours(edited, codePage, encoder, viewport));
        // Some of the row's text keeps the browser's colour: a wider rule may reach it.
        if (Holds(after, old) || !Holds(after, now)) continue;
        rule.otherSizeToo = Holds(before, sibling) && !Holds(after, sibling);
        // Every other row stays as it was, but the row's own other size.
        const auto expected = [&](const Key& key, const std::vector<Key>& other) {
            if (key == old || key == now) return true;
            if (rule.otherSizeToo && (key == sibling || key == siblingNow)) return true;
            return Holds(other, key);
        };
        // The rows that change: those gone, or new ones where none went.
        others = 0;
        for (const Key& key : before) others += expected(key, after) ? 0 : 1;
        const bool newRows = !std::all_of(after.begin(), after.end(),
                                          [&](const Key& key) { return expected(key, before); });
        if (others == 0 && !newRows) return {std::move(rule), {}};
        others = std::max<std::size_t>(others, 1);
        outcome = Outcome::kOthersChange;
        break;
    }
    if (outcome == Outcome::kOthersChange) {
        return {std::nullopt, "既定の色を変える規則は、ほかの背景や色の文字の行（" +
                                  std::to_string(others) + " 行）も変えてしまうため、加えません。"};
    }
    return {std::nullopt,
            "HTMLの先頭に規則を加えても、この行の文字はブラウザーの既定の色のままになるため、"
            "加えません。"};
}

}  // namespace tintframe
