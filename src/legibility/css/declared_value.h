#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "legibility/colour/css_colour.h"
#include "legibility/css/custom_properties.h"
#include "legibility/css/property_values.h"
#include "legibility/css/provenance.h"
#include "legibility/css/style_sheet.h"

namespace tintframe::css {

// The shorthands whose values a longhand reads its own way.
enum class Shorthand : std::uint8_t { kNone, kBackground, kFont, kListStyle, kAll };

// A declaration's value as the cascade hands it to a property: after var()
// and the CSS-wide keywords, with where it came from.
struct DeclaredValue {
    std::string_view text;
    const Declaration* declaration = nullptr;
    Shorthand shorthand = Shorthand::kNone;
    bool userAgent = false;
    bool fromSheet = false;                           // the declaration outlives the element
    const std::optional<Rgba>* hintColour = nullptr;  // a legacy colour already read
    bool viaVar = false;
    bool usedFallback = false;
    Provenance::Id varProvenance = Provenance::kNone;
};

bool MentionsCurrentColour(std::string_view text);

// Values of style sheet declarations read once for each set of custom
// properties, where they depend on nothing else (the element's own colour
// does not enter them): a sheet's rule applies to many elements, and most
// share their custom properties. Also where each value was written.
class DeclaredValues {
public:
    explicit DeclaredValues(Provenance& provenance) : provenance_(provenance) {}

    Provenance& Provenances() { return provenance_; }
    // The custom properties of the element being computed.
    void SetCustom(const CustomProperties* custom) { custom_ = custom; }

    Provenance::Id ProvenanceOf(const Declaration& declaration, bool fromSheet);
    // Where the value that won was written: the declaration, or the custom
    // properties its var()s took (and the declaration too where a fallback
    // written in it was used). Asked only of colours.
    Provenance::Id Where(const DeclaredValue& value);

    std::optional<Rgba> Colour(const DeclaredValue& value, const ColourContext& context);
    std::optional<values::Background> Background(const DeclaredValue& value, ColourContext context);
    // A text kept for the walk, one copy of each: styles compare it by address.
    const std::string* Keep(std::string text) { return &*kept_.insert(std::move(text)).first; }

private:
    struct Key {
        const Declaration* declaration;
        const CustomProperties* custom;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    bool Cacheable(const DeclaredValue& value) const {
        return value.fromSheet && !MentionsCurrentColour(value.text);
    }
    Key KeyOf(const DeclaredValue& value) const {
        return {value.declaration, value.viaVar ? custom_ : nullptr};
    }

    Provenance& provenance_;
    const CustomProperties* custom_ = nullptr;
    std::unordered_map<const Declaration*, Provenance::Id> provenanceOf_;
    std::unordered_map<Key, std::optional<Rgba>, KeyHash> colourOf_;
    std::unordered_map<Key, std::optional<values::Background>, KeyHash> backgroundOf_;
    std::unordered_set<std::string> kept_;
};

}  // namespace tintframe::css
