#include "legibility/css/property_values.h"

#include <algorithm>
#include <array>
#include <vector>

#include "legibility/css/content_value.h"
#include "legibility/css/list_marker.h"
#include "legibility/css/value_pieces.h"
#include "text/ascii.h"

namespace tintframe::css::values {
namespace {

using value::Component;
using value::IsKeyword;

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> keywords) {
    for (const std::string_view keyword : keywords) {
        if (IsKeyword(word, keyword)) return true;
    }
    return false;
}

bool IsImage(const Component& component) {
    const std::string_view name = value::FunctionName(component);
    if (name.empty()) {
        // An unquoted url( is a function of its own kind in CSS Syntax, and
        // the pieces reader sees it as a function as well.
        return false;
    }
    return IsKeyword(name, "url") || IsKeyword(name, "image") || IsKeyword(name, "image-set") ||
           IsKeyword(name, "-webkit-image-set") || IsKeyword(name, "cross-fade") ||
           IsKeyword(name, "-webkit-cross-fade") || IsKeyword(name, "element") ||
           IsKeyword(name, "paint") || ascii::EndsWithIgnoringCase(name, "gradient");
}

// What a background layer may hold besides its colour and image: positions,
// sizes, repeats, attachments and boxes.
bool IsBackgroundFiller(const Component& component) {
    if (component.text == "/") return true;
    if (component.function) {
        const std::string_view name = value::FunctionName(component);
        return IsKeyword(name, "calc") || IsKeyword(name, "min") || IsKeyword(name, "max") ||
               IsKeyword(name, "clamp");
    }
    if (value::ParseDimension(component.text)) return true;
    return IsOneOf(
        component.text,
        {"repeat", "repeat-x", "repeat-y", "no-repeat",  "space",       "round",       "scroll",
         "fixed",  "local",    "left",     "right",      "top",         "bottom",      "center",
         "auto",   "cover",    "contain",  "border-box", "padding-box", "content-box", "text"});
}

std::vector<std::vector<Component>> Layers(std::string_view text) {
    std::vector<std::vector<Component>> layers(1);
    for (const Component& component : value::Components(text)) {
        if (component.text == ",") {
            layers.emplace_back();
        } else {
            layers.back().push_back(component);
        }
    }
    return layers;
}

}  // namespace

std::optional<Display> ParseDisplay(std::string_view text) {
    const std::vector<Component> words = value::Components(text);
    if (words.empty() || words.size() > 3) return std::nullopt;
    if (words.size() == 1 && IsKeyword(words[0].text, "none")) return Display::kNone;
    if (words.size() == 1 && IsKeyword(words[0].text, "contents")) return Display::kContents;
    for (const Component& word : words) {
        if (word.function || !IsOneOf(word.text, {"block",
                                                  "inline",
                                                  "run-in",
                                                  "flow",
                                                  "flow-root",
                                                  "table",
                                                  "flex",
                                                  "grid",
                                                  "ruby",
                                                  "list-item",
                                                  "inline-block",
                                                  "inline-table",
                                                  "inline-flex",
                                                  "inline-grid",
                                                  "table-row-group",
                                                  "table-header-group",
                                                  "table-footer-group",
                                                  "table-row",
                                                  "table-cell",
                                                  "table-column-group",
                                                  "table-column",
                                                  "table-caption",
                                                  "ruby-base",
                                                  "ruby-text",
                                                  "math",
                                                  "inline-math",
                                                  "-webkit-box",
                                                  "-webkit-inline-box",
                                                  "masonry",
                                                  "inline-masonry"})) {
            return std::nullopt;
        }
    }
    for (const Component& word : words) {
        if (IsKeyword(word.text, "list-item")) return Display::kListItem;
    }
    if (words.size() == 1 && IsKeyword(words[0].text, "inline")) return Display::kInline;
    return Display::kShown;
}

namespace {

// A string type draws its text; an empty or blank one draws nothing.
bool StringDrawsText(std::string_view quoted) {
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (!ascii::IsSpace(quoted[i])) return true;
    }
    return false;
}

bool IsQuoted(std::string_view text) {
    return !text.empty() && (text.front() == '"' || text.front() == '\'');
}

// A counter style's name: any identifier but the keywords the list-style
// properties take for other things.
bool IsCounterStyleName(const Component& word) {
    if (word.function || word.text.empty() || IsQuoted(word.text)) return false;
    const char c = word.text.front();
    const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
                       static_cast<unsigned char>(c) >= 0x80;
    return start && !IsOneOf(word.text, {"none", "inside", "outside", "inherit", "initial", "unset",
                                         "default", "revert", "revert-layer"});
}

// symbols(): its first marker is the symbol for 1 and a space; strings
// only, as Chromium takes no images there.
std::optional<std::string> FirstSymbol(const Component& function) {
    std::vector<Component> words = value::Components(value::FunctionArguments(function));
    bool numeric = false;
    bool needsTwo = false;
    if (!words.empty() && !IsQuoted(words[0].text)) {
        if (!IsOneOf(words[0].text, {"cyclic", "numeric", "alphabetic", "symbolic", "fixed"})) {
            return std::nullopt;
        }
        numeric = IsKeyword(words[0].text, "numeric");
        needsTwo = numeric || IsKeyword(words[0].text, "alphabetic");
        words.erase(words.begin());
    }
    if (words.size() < (needsTwo ? 2u : 1u)) return std::nullopt;
    for (const Component& word : words) {
        if (word.function || !IsQuoted(word.text)) return std::nullopt;
    }
    // Numeric counts from the first symbol as 0.
    return StringText(words[numeric ? 1 : 0].text) + ' ';
}

// A type that is not none: a string, symbols() or a counter style's name.
bool ReadListStyleType(const Component& word, ListStyle& style) {
    if (IsQuoted(word.text)) {
        style.type = StringDrawsText(word.text) ? ListStyleType::kString : ListStyleType::kNone;
        if (style.type == ListStyleType::kString) style.text = StringText(word.text);
        return true;
    }
    if (IsKeyword(value::FunctionName(word), "symbols")) {
        std::optional<std::string> first = FirstSymbol(word);
        if (!first) return false;
        style.type = ListStyleType::kString;
        style.text = std::move(*first);
        return true;
    }
    if (!IsCounterStyleName(word)) return false;
    style.type = PredefinedCounterStyle(word.text).value_or(ListStyleType::kDecimal);
    return true;
}

}  // namespace

std::optional<ListStyle> ParseListStyleType(std::string_view text) {
    const std::vector<Component> words = value::Components(text);
    if (words.size() != 1) return std::nullopt;
    ListStyle style;
    if (IsKeyword(words[0].text, "none")) {
        style.type = ListStyleType::kNone;
    } else if (!ReadListStyleType(words[0], style)) {
        return std::nullopt;
    }
    return style;
}

std::optional<ListStyle> ParseListStylePosition(std::string_view text) {
    text = ascii::Trim(text);
    ListStyle style;
    style.inside = IsKeyword(text, "inside");
    if (style.inside || IsKeyword(text, "outside")) return style;
    return std::nullopt;
}

std::optional<ListStyle> ParseListStyle(std::string_view text) {
    const std::vector<Component> words = value::Components(text);
    if (words.empty() || words.size() > 3) return std::nullopt;
    ListStyle style;
    bool typeGiven = false;
    bool positionGiven = false;
    bool imageGiven = false;
    int nones = 0;
    for (const Component& word : words) {
        if (IsKeyword(word.text, "none")) {
            ++nones;
        } else if (IsKeyword(word.text, "inside") || IsKeyword(word.text, "outside")) {
            if (positionGiven) return std::nullopt;
            positionGiven = true;
            style.inside = IsKeyword(word.text, "inside");
        } else if (IsImage(word)) {
            if (imageGiven) return std::nullopt;
            imageGiven = true;
        } else if (IsQuoted(word.text) || IsCounterStyleName(word) ||
                   IsKeyword(value::FunctionName(word), "symbols")) {
            if (typeGiven || !ReadListStyleType(word, style)) return std::nullopt;
            typeGiven = true;
        } else {
            return std::nullopt;
        }
    }
    // "none" goes to the type or the image, whichever is left without one.
    if (nones > 2 || (nones == 2 && (typeGiven || imageGiven)) ||
        (nones == 1 && typeGiven && imageGiven)) {
        return std::nullopt;
    }
    if (nones > 0 && !typeGiven) style.type = ListStyleType::kNone;
    return style;
}

std::optional<Visibility> ParseVisibility(std::string_view text) {
    text = ascii::Trim(text);
    if (IsKeyword(text, "visible")) return Visibility::kVisible;
    if (IsKeyword(text, "hidden")) return Visibility::kHidden;
    if (IsKeyword(text, "collapse")) return Visibility::kCollapse;
    return std::nullopt;
}

std::optional<float> ParseAlphaValue(std::string_view text) {
    const auto dimension = value::ParseDimension(ascii::Trim(text));
    if (!dimension || (!dimension->unit.empty() && dimension->unit != "%")) return std::nullopt;
    const double alpha = dimension->unit == "%" ? dimension->number / 100 : dimension->number;
    return static_cast<float>(std::clamp(alpha, 0.0, 1.0));
}

std::optional<bool> ParseContentHidden(std::string_view text) {
    text = ascii::Trim(text);
    if (IsKeyword(text, "hidden")) return true;
    if (IsKeyword(text, "visible") || IsKeyword(text, "auto")) return false;
    return std::nullopt;
}

std::optional<BackgroundImage> ParseBackgroundImage(std::string_view text) {
    bool image = false;
    for (const auto& layer : Layers(text)) {
        if (layer.size() != 1) return std::nullopt;
        if (IsImage(layer[0])) {
            image = true;
        } else if (!IsKeyword(layer[0].text, "none")) {
            return std::nullopt;
        }
    }
    return image ? BackgroundImage::kOther : BackgroundImage::kNone;
}

std::optional<bool> ParseMonospace(std::string_view text) {
    const std::vector<Component> words = value::Components(text);
    if (words.empty()) return std::nullopt;
    // A family name is strings or words; anything else spoils the list.
    for (const Component& word : words) {
        if (word.function || word.text == "/") return std::nullopt;
        if (word.text != "," && value::ParseDimension(word.text)) return std::nullopt;
    }
    return words.size() == 1 && IsKeyword(words[0].text, "monospace");
}

std::optional<Background> ParseBackground(std::string_view text, const ColourContext& context) {
    const auto layers = Layers(text);
    Background background;
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const bool last = l + 1 == layers.size();
        if (layers[l].empty()) return std::nullopt;
        bool sawImage = false;
        bool sawColour = false;
        for (const Component& component : layers[l]) {
            if (IsImage(component) || IsKeyword(component.text, "none")) {
                if (sawImage) return std::nullopt;
                sawImage = true;
                if (!IsKeyword(component.text, "none")) background.image = BackgroundImage::kOther;
            } else if (IsBackgroundFiller(component)) {
                continue;
            } else if (const auto colour = ParseCssColour(component.text, context)) {
                if (!last || sawColour) return std::nullopt;
                sawColour = true;
                background.colour = *colour;
            } else {
                return std::nullopt;
            }
        }
    }
    return background;
}

std::optional<Font> ParseFont(std::string_view text, FontSizeContext sizeContext,
                              int parentWeight) {
    const std::vector<Component> words = value::Components(text);
    Font font;
    std::size_t i = 0;
    // Style, variant, weight and width come first, in any order, before the size.
    for (int pre = 0; i < words.size() && pre < 4; ++i, ++pre) {
        const Component& word = words[i];
        if (word.function) break;
        if (IsOneOf(word.text, {"normal", "italic", "oblique", "small-caps", "ultra-condensed",
                                "extra-condensed", "condensed", "semi-condensed", "semi-expanded",
                                "expanded", "extra-expanded", "ultra-expanded"})) {
            continue;
        }
        if (IsOneOf(word.text, {"bold", "bolder", "lighter"})) {
            font.weight = *ComputeFontWeight(word.text, parentWeight);
            continue;
        }
        const auto number = value::ParseDimension(word.text);
        if (number && number->unit.empty()) {
            const auto weight = ComputeFontWeight(word.text, parentWeight);
            if (!weight) return std::nullopt;
            font.weight = *weight;
            continue;
        }
        break;
    }
    if (i >= words.size()) return std::nullopt;
    // The family decides which keyword sizes apply, so read it first.
    std::size_t familyStart = i + 1;
    if (familyStart < words.size() && words[familyStart].text == "/") familyStart += 2;
    if (familyStart >= words.size()) return std::nullopt;
    std::string_view family =
        text.substr(static_cast<std::size_t>(words[familyStart].text.data() - text.data()));
    const auto monospace = ParseMonospace(family);
    if (!monospace) return std::nullopt;
    font.monospace = *monospace;
    sizeContext.monospace = font.monospace;
    sizeContext.quirksMode = false;  // the shorthand takes no unitless size
    const auto size = ComputeFontSize(words[i].text, sizeContext);
    if (!size) return std::nullopt;
    font.size = *size;
    return font;
}

std::optional<Paint> ParsePaint(std::string_view text, const ColourContext& context,
                                bool allowNone) {
    text = ascii::Trim(text);
    if (IsKeyword(text, "currentcolor")) return Paint{Paint::Kind::kCurrentColour, {}};
    if (allowNone && IsKeyword(text, "none")) return Paint{Paint::Kind::kNone, {}};
    const std::vector<Component> words = value::Components(text);
    if (allowNone && !words.empty() && IsKeyword(value::FunctionName(words[0]), "url")) {
        // A paint server: its colours are not known here, so only a colour
        // given to fall back on counts; without one the text is not measured.
        if (words.size() == 2) {
            if (IsKeyword(words[1].text, "none")) return Paint{Paint::Kind::kNone, {}};
            if (const auto colour = ParseCssColour(words[1].text, context)) {
                return Paint{Paint::Kind::kColour, {*colour, Provenance::kNone}};
            }
            return std::nullopt;
        }
        if (words.size() == 1) return Paint{Paint::Kind::kNone, {}};
        return std::nullopt;
    }
    if (const auto colour = ParseCssColour(text, context)) {
        return Paint{Paint::Kind::kColour, {*colour, Provenance::kNone}};
    }
    return std::nullopt;
}

}  // namespace tintframe::css::values
