#include "legibility/css/presentational_hints.h"

#include <array>
#include <string_view>

#include "legibility/colour/legacy_colour.h"
#include "legibility/css/element_state.h"
#include "legibility/css/font_size.h"
#include "text/ascii.h"

namespace tintframe::css {
namespace {

using html::Attribute;
using html::Node;

std::string HexValue(Rgb colour) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text(7, '#');
    std::size_t at = 1;
    for (const std::uint8_t channel : {colour.red, colour.green, colour.blue}) {
        text[at++] = kDigits[channel >> 4];
        text[at++] = kDigits[channel & 0xF];
    }
    return text;
}

void Add(std::vector<Hint>& out, std::string_view name, std::string value,
         const Attribute& attribute, std::optional<Rgba> colour = std::nullopt) {
    Hint& hint = out.emplace_back();
    hint.declaration.name = name;
    hint.declaration.value = std::move(value);
    hint.declaration.valueOffset = attribute.offset;
    hint.declaration.valueLength = attribute.sourceLength;
    hint.colour = colour;
}

void AddLegacyColour(std::vector<Hint>& out, std::string_view property, const Attribute* attribute,
                     const CodePage& codePage) {
    if (!attribute) return;
    if (const auto colour = ParseLegacyColour(attribute->value, codePage)) {
        Add(out, property, HexValue(*colour), *attribute, Opaque(*colour));
    }
}

void AddBackgroundImage(std::vector<Hint>& out, const Attribute* attribute) {
    if (!attribute || ascii::Trim(attribute->value).empty()) return;
    // Only whether there is an image matters, not which.
    Add(out, "background-image", "url(image)", *attribute);
}

// SVG presentation attributes, parsed as CSS values of the same name.
constexpr std::array<std::string_view, 9> kSvgPresentation = {
    "fill",    "fill-opacity", "color",       "display",    "visibility",
    "opacity", "font-size",    "font-weight", "font-family"};

}  // namespace

void AppendPresentationalHints(const html::Document& document, html::NodeId id, LinkState state,
                               const CodePage& codePage, std::vector<Hint>& out) {
    const Node& element = document[id];
    if (element.kind != Node::Kind::kElement) return;

    if (element.ns == html::Namespace::kSvg) {
        for (const Attribute& attribute : element.attributes) {
            for (const std::string_view property : kSvgPresentation) {
                if (attribute.name == property)
                    Add(out, property, std::string(attribute.value), attribute);
            }
        }
        return;
    }
    if (element.ns == html::Namespace::kMathMl) {
        if (const Attribute* colour = element.Find("mathcolor")) {
            Add(out, "color", std::string(colour->value), *colour);
        }
        if (const Attribute* background = element.Find("mathbackground")) {
            Add(out, "background-color", std::string(background->value), *background);
        }
        return;
    }

    using enum html::Tag;
    const html::Tag tag = element.tag;
    if (tag == kFont) {
        AddLegacyColour(out, "color", element.Find("color"), codePage);
        if (const Attribute* size = element.Find("size")) {
            if (const auto keyword = LegacyFontSizeKeyword(size->value)) {
                Add(out, "font-size", std::string(FontSizeKeywordName(*keyword)), *size);
            }
        }
    } else if (tag == kBody) {
        AddLegacyColour(out, "color", element.Find("text"), codePage);
        AddLegacyColour(out, "background-color", element.Find("bgcolor"), codePage);
        AddBackgroundImage(out, element.Find("background"));
    } else if (tag == kTable || tag == kThead || tag == kTbody || tag == kTfoot || tag == kTr ||
               tag == kTd || tag == kTh) {
        AddLegacyColour(out, "background-color", element.Find("bgcolor"), codePage);
        AddBackgroundImage(out, element.Find("background"));
    } else if (tag == kMarquee) {
        AddLegacyColour(out, "background-color", element.Find("bgcolor"), codePage);
    }

    // BODY LINK and VLINK colour the links of the whole page.
    if (state::IsLink(element)) {
        const html::NodeId body = document.Body();
        if (body != html::kNoNode) {
            const char* attribute = state == LinkState::kVisited ? "vlink" : "link";
            AddLegacyColour(out, "color", document[body].Find(attribute), codePage);
        }
    }
}

}  // namespace tintframe::css
