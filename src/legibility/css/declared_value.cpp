#include "legibility/css/declared_value.h"

#include "text/ascii.h"

namespace tintframe::css {

bool MentionsCurrentColour(std::string_view text) {
    for (std::size_t i = 0; i + 12 <= text.size(); ++i) {
        if (ascii::StartsWithIgnoringCase(text.substr(i), "currentcolor")) return true;
    }
    return false;
}

std::size_t DeclaredValues::KeyHash::operator()(const Key& key) const {
    const auto a = reinterpret_cast<std::uintptr_t>(key.declaration);
    const auto b = reinterpret_cast<std::uintptr_t>(key.custom);
    return std::hash<std::uintptr_t>{}(a * 0x9E3779B97F4A7C15ULL ^ b);
}

Provenance::Id DeclaredValues::ProvenanceOf(const Declaration& d, bool fromSheet) {
    if (!fromSheet) return provenance_.Of(d.valueOffset, d.valueLength);
    const auto [it, added] = provenanceOf_.try_emplace(&d, Provenance::kNone);
    if (added) it->second = provenance_.Of(d.valueOffset, d.valueLength);
    return it->second;
}

Provenance::Id DeclaredValues::Where(const DeclaredValue& value) {
    if (!value.viaVar) return ProvenanceOf(*value.declaration, value.fromSheet);
    if (!value.usedFallback) return value.varProvenance;
    return provenance_.Merge(ProvenanceOf(*value.declaration, value.fromSheet),
                             value.varProvenance);
}

std::optional<Rgba> DeclaredValues::Colour(const DeclaredValue& value,
                                           const ColourContext& context) {
    if (!Cacheable(value)) return ParseCssColour(value.text, context);
    const auto [it, added] = colourOf_.try_emplace(KeyOf(value));
    if (added) it->second = ParseCssColour(value.text, context);
    return it->second;
}

std::optional<values::Background> DeclaredValues::Background(const DeclaredValue& value,
                                                             ColourContext context) {
    // Quirks mode's hashless hex colours are for background-color, not for
    // the shorthand.
    context.quirksMode = false;
    if (!Cacheable(value)) return values::ParseBackground(value.text, context);
    const auto [it, added] = backgroundOf_.try_emplace(KeyOf(value));
    if (added) it->second = values::ParseBackground(value.text, context);
    return it->second;
}

}  // namespace tintframe::css
