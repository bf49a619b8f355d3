#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "legibility/css/provenance.h"

namespace tintframe::css {

// A custom property's computed value: its text with every var() in it
// replaced, and where that text was written.
struct CustomValue {
    std::string text;
    Provenance::Id provenance = Provenance::kNone;
};

// The custom properties an element has, inherited ones included, sorted by
// name (case kept: "--Main" and "--main" differ). A property that is not
// here has the guaranteed-invalid value.
class CustomProperties {
public:
    const CustomValue* Find(std::string_view name) const;
    void Set(std::string_view name, CustomValue value);
    void Remove(std::string_view name);
    bool Empty() const { return entries_.empty(); }

private:
    // Shared, so a child's set that adds one property copies pointers, not
    // every name and value it inherits.
    struct Entry {
        std::string name;
        CustomValue value;
    };
    std::vector<std::shared_ptr<const Entry>> entries_;
};

// The text with each var() replaced by the value `lookup` gives for its
// name, or by its fallback where there is none; none when a var() has
// neither (invalid at computed-value time) or the result grows past any
// sensible size. `provenance` gathers where the values used were written;
// `usedFallback` says that text of the value itself was kept in.
using CustomLookup = std::function<const CustomValue*(std::string_view name)>;
struct Substituted {
    std::string text;
    Provenance::Id provenance = Provenance::kNone;
    bool usedFallback = false;
};
std::optional<Substituted> SubstituteVars(std::string_view text, const CustomLookup& lookup,
                                          Provenance& provenance);

// The names of the custom properties the text's var()s refer to, fallbacks
// included.
std::vector<std::string_view> VarReferences(std::string_view text);

// One custom property declared on an element, after the cascade.
struct DeclaredCustom {
    std::string_view name;
    std::string_view value;     // as written, trimmed
    Provenance::Id provenance;  // where the value is written
};

// The element's custom properties: the parent's (none: no parent, or a
// parent without any), with those declared on the element computed over
// them. A value that refers to itself through others (a cycle) is invalid,
// and so is one whose var() cannot be replaced; an invalid custom property
// has the guaranteed-invalid value. `initial` removes one; `inherit`,
// `unset` and `revert` keep the parent's.
std::unique_ptr<const CustomProperties> ComputeCustomProperties(
    const CustomProperties* parent, const std::vector<DeclaredCustom>& declared,
    Provenance& provenance);

}  // namespace tintframe::css
