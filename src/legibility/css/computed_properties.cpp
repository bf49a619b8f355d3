#include "legibility/css/computed_properties.h"

#include <array>
#include <optional>
#include <utility>

#include "legibility/css/property_values.h"
#include "legibility/css/value_pieces.h"
#include "text/ascii.h"

namespace tintframe::css {
namespace {

constexpr Rgba kBlack{0, 0, 0, 255};

template <auto Field>
void Inherit(PropertyRead& r) {
    r.style.*Field = r.parent.*Field;
}

// A value read by a parser of its own and stored as it is.
template <auto Field, auto Parse>
bool ReadAs(PropertyRead& r, const DeclaredValue& value) {
    const auto parsed = Parse(value.text);
    if (parsed) r.style.*Field = *parsed;
    return parsed.has_value();
}

// color: currentColor here is the parent's colour.
bool ReadColour(PropertyRead& r, const DeclaredValue& value) {
    if (value.userAgent && value::IsKeyword(ascii::Trim(value.text), "-internal-quirk-inherit")) {
        r.style.colour = r.bodyColour;
        return true;
    }
    const std::optional<Rgba>* hint = value.hintColour;
    const std::optional<Rgba> colour =
        hint && *hint ? *hint : r.values.Colour(value, {r.parent.colour.rgba, r.quirksMode});
    if (!colour) return false;
    Provenance::Id at = r.values.Where(value);
    if (MentionsCurrentColour(value.text)) {
        at = r.values.Provenances().Merge(at, r.parent.colour.provenance);
    }
    r.style.colour = {*colour, at};
    return true;
}

bool ReadBackgroundColour(PropertyRead& r, const DeclaredValue& value) {
    std::optional<Rgba> colour;
    if (value.shorthand == Shorthand::kBackground) {
        if (const auto background = r.values.Background(value, r.Own())) {
            colour = background->colour;
        }
    } else if (value.hintColour && *value.hintColour) {
        colour = *value.hintColour;
    } else {
        colour = r.values.Colour(value, r.Own());
    }
    if (!colour) return false;
    r.style.backgroundColour = {*colour, Provenance::kNone};
    return true;
}

bool ReadBackgroundImage(PropertyRead& r, const DeclaredValue& value) {
    std::optional<BackgroundImage> image;
    if (value.shorthand == Shorthand::kBackground) {
        if (const auto background = r.values.Background(value, r.Own())) {
            image = background->image;
        }
    } else {
        image = values::ParseBackgroundImage(value.text);
    }
    if (!image) return false;
    // The one image written before the editor's HTML is the program's BODY
    // BACKGROUND: the page's image.
    if (*image == BackgroundImage::kOther && !value.userAgent &&
        value.declaration->valueOffset < r.editorBegin) {
        image = BackgroundImage::kPageImage;
    }
    r.style.backgroundImage = *image;
    return true;
}

std::optional<values::Font> ReadFont(PropertyRead& r, const DeclaredValue& value) {
    return values::ParseFont(value.text, r.sizeContext, r.parent.fontWeight);
}

// The family decides the keyword sizes, so it comes before the size.
bool ReadFontFamily(PropertyRead& r, const DeclaredValue& value) {
    std::optional<bool> monospace;
    if (value.shorthand == Shorthand::kFont) {
        if (const auto font = ReadFont(r, value)) monospace = font->monospace;
    } else {
        monospace = values::ParseMonospace(value.text);
    }
    if (monospace) r.style.monospace = *monospace;
    return monospace.has_value();
}

// The size again where the family turned monospace on or off.
void RefitForFamily(PropertyRead& r) {
    r.sizeContext.monospace = r.style.monospace;
    if (r.style.monospace != r.parent.monospace) {
        r.style.fontSize = RefitFontSize(r.parent.fontSize, r.style.monospace);
    }
}

bool ReadFontSize(PropertyRead& r, const DeclaredValue& value) {
    std::optional<FontSize> size;
    if (value.shorthand == Shorthand::kFont) {
        if (const auto font = ReadFont(r, value)) size = font->size;
    } else {
        size = ComputeFontSize(value.text, r.sizeContext);
    }
    if (size) r.style.fontSize = *size;
    return size.has_value();
}

bool ReadFontWeight(PropertyRead& r, const DeclaredValue& value) {
    std::optional<int> weight;
    if (value.shorthand == Shorthand::kFont) {
        if (const auto font = ReadFont(r, value)) weight = font->weight;
    } else {
        weight = ComputeFontWeight(value.text, r.parent.fontWeight);
    }
    if (weight) r.style.fontWeight = *weight;
    return weight.has_value();
}

// Paints: currentColor stays a keyword; a colour keeps where it is written.
template <auto Field, bool AllowNone>
bool ReadPaint(PropertyRead& r, const DeclaredValue& value) {
    auto parsed = values::ParsePaint(value.text, r.Own(), AllowNone);
    if (!parsed) return false;
    if (parsed->kind == Paint::Kind::kColour) {
        Provenance::Id at = r.values.Where(value);
        if (MentionsCurrentColour(value.text)) {
            at = r.values.Provenances().Merge(at, r.style.colour.provenance);
        }
        parsed->colour.provenance = at;
    }
    r.style.*Field = *parsed;
    return true;
}

// The list-style longhands, from themselves or from the shorthand.
std::optional<values::ListStyle> ParsedListStyle(const DeclaredValue& value, auto parse) {
    return value.shorthand == Shorthand::kListStyle ? values::ParseListStyle(value.text)
                                                    : parse(value.text);
}

bool ReadListStyleType(PropertyRead& r, const DeclaredValue& value) {
    const std::optional<values::ListStyle> parsed =
        ParsedListStyle(value, values::ParseListStyleType);
    if (!parsed) return false;
    r.style.listStyleType = parsed->type;
    r.style.listString =
        parsed->type == ListStyleType::kString ? r.values.Keep(parsed->text) : nullptr;
    return true;
}

bool ReadListStylePosition(PropertyRead& r, const DeclaredValue& value) {
    const std::optional<values::ListStyle> parsed =
        ParsedListStyle(value, values::ParseListStylePosition);
    if (parsed) r.style.listInside = parsed->inside;
    return parsed.has_value();
}

// Not inherited, and an element's own is `normal`: inherit is normal too.
void NormalContent(PropertyRead& r) {
    *r.content = Content{true, false, {}};
}

bool ReadContent(PropertyRead& r, const DeclaredValue& value) {
    std::optional<Content> parsed = ParseContent(value.text);
    if (parsed) *r.content = std::move(*parsed);
    return parsed.has_value();
}

constexpr bool kInherited = true;
constexpr bool kNotInherited = false;

// The initial values here are ComputedStyle's defaults too: a test holds
// them to it.
constexpr ComputedProperty kProperties[] = {
    {"color", kInherited,
     [](PropertyRead& r) {
         r.style.colour = {kBlack, Provenance::kNone};
     },
     Inherit<&ComputedStyle::colour>, ReadColour},
    {"background-color", kNotInherited,
     [](PropertyRead& r) {
         r.style.backgroundColour = {{0, 0, 0, 0}, Provenance::kNone};
     },
     Inherit<&ComputedStyle::backgroundColour>, ReadBackgroundColour},
    {"background-image", kNotInherited,
     [](PropertyRead& r) { r.style.backgroundImage = BackgroundImage::kNone; },
     Inherit<&ComputedStyle::backgroundImage>, ReadBackgroundImage},
    {"display", kNotInherited, [](PropertyRead& r) { r.style.display = Display::kShown; },
     Inherit<&ComputedStyle::display>, ReadAs<&ComputedStyle::display, values::ParseDisplay>},
    {"visibility", kInherited, [](PropertyRead& r) { r.style.visibility = Visibility::kVisible; },
     Inherit<&ComputedStyle::visibility>,
     ReadAs<&ComputedStyle::visibility, values::ParseVisibility>},
    {"opacity", kNotInherited, [](PropertyRead& r) { r.style.opacity = 1; },
     Inherit<&ComputedStyle::opacity>, ReadAs<&ComputedStyle::opacity, values::ParseAlphaValue>},
    {"content-visibility", kNotInherited, [](PropertyRead& r) { r.style.contentHidden = false; },
     Inherit<&ComputedStyle::contentHidden>,
     ReadAs<&ComputedStyle::contentHidden, values::ParseContentHidden>},
    {"fill-opacity", kInherited, [](PropertyRead& r) { r.style.fillOpacity = 1; },
     Inherit<&ComputedStyle::fillOpacity>,
     ReadAs<&ComputedStyle::fillOpacity, values::ParseAlphaValue>},
    {"font-family", kInherited, [](PropertyRead& r) { r.style.monospace = false; },
     Inherit<&ComputedStyle::monospace>, ReadFontFamily},
    {"font-size", kInherited,
     [](PropertyRead& r) {
         r.style.fontSize = {KeywordFontSize(3, r.style.monospace), 3, 1};
     },
     Inherit<&ComputedStyle::fontSize>, ReadFontSize, RefitForFamily},
    {"font-weight", kInherited, [](PropertyRead& r) { r.style.fontWeight = 400; },
     Inherit<&ComputedStyle::fontWeight>, ReadFontWeight},
    {"fill", kInherited,
     [](PropertyRead& r) {
         r.style.fill = {Paint::Kind::kColour, {kBlack, Provenance::kNone}};
     },
     Inherit<&ComputedStyle::fill>, ReadPaint<&ComputedStyle::fill, true>},
    {"-webkit-text-fill-color", kInherited,
     [](PropertyRead& r) {
         r.style.textFill = {Paint::Kind::kCurrentColour, {}};
     },
     Inherit<&ComputedStyle::textFill>, ReadPaint<&ComputedStyle::textFill, false>},
    // A border or appearance: what turns a control's native face off. The
    // cascade reads whether the page sets one, not a value.
    {"appearance", kNotInherited, [](PropertyRead& r) { r.style.nativeFace = true; },
     [](PropertyRead& r) { r.style.nativeFace = true; }, nullptr},
    {"list-style-type", kInherited,
     [](PropertyRead& r) {
         r.style.listStyleType = ListStyleType::kDisc;
         r.style.listString = nullptr;
     },
     [](PropertyRead& r) {
         r.style.listStyleType = r.parent.listStyleType;
         r.style.listString = r.parent.listString;
     },
     ReadListStyleType},
    {"list-style-position", kInherited, [](PropertyRead& r) { r.style.listInside = false; },
     Inherit<&ComputedStyle::listInside>, ReadListStylePosition},
    {"content", kNotInherited, NormalContent, NormalContent, ReadContent, NormalContent, true},
};
static_assert(std::size(kProperties) < 31, "a mask has 32 bits, the last for custom properties");

// The rows' bits for these names; a name that is no row's does not compile.
template <typename... Names>
constexpr std::uint32_t Bits(Names... names) {
    std::uint32_t mask = 0;
    for (std::string_view name : {std::string_view(names)...}) {
        std::size_t i = 0;
        while (kProperties[i].name != name) ++i;  // past the end: not a constant
        mask |= 1u << i;
    }
    return mask;
}

constexpr std::uint32_t kAllRows = (1u << std::size(kProperties)) - 1;

constexpr OtherName kOtherNames[] = {
    {"background", Shorthand::kBackground, Bits("background-color", "background-image")},
    {"font", Shorthand::kFont, Bits("font-family", "font-size", "font-weight")},
    {"list-style", Shorthand::kListStyle, Bits("list-style-type", "list-style-position")},
    {"-webkit-appearance", Shorthand::kNone, Bits("appearance")},
    {"all", Shorthand::kAll, kAllRows},
};

// Every border property but the table's two turns the native face off.
constexpr std::string_view kFacePrefix = "border";
constexpr std::uint32_t kFace = Bits("appearance");

// The first letters of every name read: most names are none of ours, and
// this rules out most. Made from the names themselves, so none is missed.
constexpr std::array<bool, 256> kFirstLetters = [] {
    std::array<bool, 256> letters{};
    for (const ComputedProperty& p : kProperties)
        letters[static_cast<unsigned char>(p.name[0])] = true;
    for (const OtherName& o : kOtherNames) letters[static_cast<unsigned char>(o.name[0])] = true;
    letters[static_cast<unsigned char>(kFacePrefix[0])] = true;
    letters['-'] = true;  // custom properties
    return letters;
}();

}  // namespace

std::span<const ComputedProperty> ComputedProperties() {
    return kProperties;
}

std::span<const OtherName> OtherPropertyNames() {
    return kOtherNames;
}

PropertyName LookupProperty(std::string_view name) {
    if (name.empty() || !kFirstLetters[static_cast<unsigned char>(name[0])]) return {};
    if (name.size() > 2 && name[0] == '-' && name[1] == '-') return {kCustomPropertyBit};
    for (std::size_t i = 0; i < std::size(kProperties); ++i) {
        const std::string_view own = kProperties[i].name;
        if (own.size() == name.size() && own == name) return {1u << i};
    }
    for (const OtherName& other : kOtherNames) {
        if (other.name.size() == name.size() && other.name == name) {
            return {other.mask, other.shorthand};
        }
    }
    if (name.starts_with(kFacePrefix) && name != "border-collapse" && name != "border-spacing") {
        return {kFace};
    }
    return {};
}

}  // namespace tintframe::css
