#include "legibility/css/cascade.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "legibility/css/computed_properties.h"
#include "legibility/css/element_state.h"
#include "legibility/css/presentational_hints.h"
#include "legibility/css/value_pieces.h"
#include "text/ascii.h"

namespace tintframe::css {

bool CascadeReads(std::string_view name) {
    return LookupProperty(name).mask != 0;
}

namespace {

// Origin and importance, from the lowest precedence up.
enum Bucket : std::uint8_t {
    kUserAgentNormal,
    kAuthorNormal,  // presentational hints included
    kAuthorImportant,
    kUserAgentImportant,
};

}  // namespace

struct Cascade::Entry {
    const Declaration* declaration = nullptr;
    std::uint32_t mask = 0;
    Shorthand shorthand = Shorthand::kNone;
    Bucket bucket = kAuthorNormal;
    bool attached = false;   // the style attribute
    bool fromSheet = false;  // the declaration outlives the element
    std::uint64_t layer = 0;
    Specificity specificity = 0;
    std::uint32_t scopeProximity = kUnscoped;  // fewer generations to the @scope root win
    std::uint32_t order = 0;
    std::uint32_t index = 0;                          // as collected: makes the order total
    const std::optional<Rgba>* hintColour = nullptr;  // a legacy colour already read

    bool operator<(const Entry& other) const {
        if (bucket != other.bucket) return bucket < other.bucket;
        if (attached != other.attached) return attached < other.attached;
        if (layer != other.layer) return layer < other.layer;
        if (specificity != other.specificity) return specificity < other.specificity;
        if (scopeProximity != other.scopeProximity) return scopeProximity > other.scopeProximity;
        if (order != other.order) return order < other.order;
        return index < other.index;
    }
    bool UserAgent() const { return bucket == kUserAgentNormal || bucket == kUserAgentImportant; }
};

namespace {

using Entry = Cascade::Entry;

// Which declarations a property may still take after a revert or a
// revert-layer further up.
struct RollBack {
    enum class Kind : std::uint8_t { kNone, kUserAgentOnly, kBelowLayer } kind = Kind::kNone;
    Bucket bucket = kUserAgentNormal;
    bool attached = false;
    std::uint64_t layer = 0;

    bool Allows(const Entry& e) const {
        switch (kind) {
            case Kind::kNone: return true;
            case Kind::kUserAgentOnly: return e.bucket == kUserAgentNormal;
            case Kind::kBelowLayer:
                if (e.bucket == bucket) {
                    return e.attached != attached ? e.attached < attached : e.layer < layer;
                }
                // Past the last layer of the author's origin, revert-layer
                // is revert.
                return bucket != kUserAgentNormal && bucket != kUserAgentImportant &&
                       e.bucket == kUserAgentNormal;
        }
        return true;
    }
};

enum class Decision : std::uint8_t { kValue, kInherit, kInitial, kUnset };

}  // namespace

Cascade::Cascade(const CascadeContext& context)
    : context_(context),
      html_(context.document.HtmlElement()),
      body_(context.document.Body()),
      values_(context.provenance) {}

Cascade::~Cascade() = default;

std::size_t Cascade::ReadKeyHash::operator()(const ReadKey& key) const {
    const auto a = reinterpret_cast<std::uintptr_t>(key.declaration);
    const auto b = reinterpret_cast<std::uintptr_t>(key.custom);
    return std::hash<std::uintptr_t>{}(a * 0x9E3779B97F4A7C15ULL ^ b);
}

ComputedStyle Cascade::InitialStyle() {
    // ComputedStyle's defaults are the properties' initial values.
    return {};
}

void Cascade::Collect(html::NodeId element, LinkState state, PseudoElement pseudoElement) {
    matched_.clear();
    hints_.clear();
    inline_.clear();
    entries_.clear();
    present_ = 0;
    const html::Node& node = context_.document[element];
    matchReadLinkState_ = context_.sheets.Match(element, state, matched_, pseudoElement);
    if (pseudoElement == PseudoElement::kNone) {
        AppendPresentationalHints(context_.document, element, state, context_.codePage, hints_);
        if (const html::Attribute* style = node.Find("style")) {
            inline_ = ParseStyleAttribute(style->value, style->offset, context_.codePage);
        }
    }

    const auto add = [&](const Declaration& declaration, Entry entry) {
        const PropertyName property = LookupProperty(declaration.name);
        if (property.mask == 0) return;
        entry.declaration = &declaration;
        entry.mask = property.mask;
        entry.shorthand = property.shorthand;
        entry.index = static_cast<std::uint32_t>(entries_.size());
        present_ |= property.mask;
        entries_.push_back(entry);
    };
    for (const MatchedDeclaration& m : matched_) {
        Entry entry;
        const bool important = m.declaration->important;
        if (m.origin == Origin::kUserAgent) {
            entry.bucket = important ? kUserAgentImportant : kUserAgentNormal;
        } else {
            entry.bucket = important ? kAuthorImportant : kAuthorNormal;
        }
        // Important declarations reverse the order of layers.
        entry.layer =
            important ? (std::uint64_t{1} << 32) - m.layerRank : std::uint64_t{m.layerRank} + 1;
        entry.specificity = m.specificity;
        entry.scopeProximity = m.scopeProximity;
        entry.order = m.order + 1;
        entry.fromSheet = true;
        add(*m.declaration, entry);
    }
    // Hints stand at the author level before every style sheet.
    for (std::size_t i = 0; i < hints_.size(); ++i) {
        Entry entry;
        entry.order = static_cast<std::uint32_t>(i);
        entry.hintColour = &hints_[i].colour;
        add(hints_[i].declaration, entry);
    }
    for (std::size_t i = 0; i < inline_.size(); ++i) {
        Entry entry;
        entry.bucket = inline_[i].important ? kAuthorImportant : kAuthorNormal;
        entry.attached = true;
        entry.order = static_cast<std::uint32_t>(i);
        add(inline_[i], entry);
    }
    std::sort(entries_.begin(), entries_.end());
}

Styled Cascade::Compute(html::NodeId element, const Styled& parent, LinkState state) {
    Styled unvisited = ComputeInState(element, parent, LinkState::kUnvisited);
    // Nothing that was collected asked the state: the visited style is the same.
    // A link's own hints (BODY LINK and VLINK) differ by state too.
    if (state == LinkState::kUnvisited ||
        (!matchReadLinkState_ && !state::IsLink(context_.document[element]))) {
        return unvisited;
    }
    return ComputeVisited(element, parent, std::move(unvisited.style));
}

Styled Cascade::ComputeVisited(html::NodeId element, const Styled& parent,
                               ComputedStyle unvisited) {
    const ComputedStyle visited = ComputeInState(element, parent, LinkState::kVisited).style;
    const auto blend = [](const TracedColour& shown, const TracedColour& alphaFrom) {
        TracedColour colour = shown;
        colour.rgba.alpha = alphaFrom.rgba.alpha;
        return colour;
    };
    unvisited.colour = blend(visited.colour, unvisited.colour);
    // A visited background left transparent counts as none given: the
    // unvisited one shows, as Chromium draws it.
    if (visited.backgroundColour.rgba != Rgba{0, 0, 0, 0}) {
        unvisited.backgroundColour = blend(visited.backgroundColour, unvisited.backgroundColour);
    }
    if (visited.fill.kind == unvisited.fill.kind) {
        unvisited.fill.colour = blend(visited.fill.colour, unvisited.fill.colour);
    }
    if (visited.textFill.kind == unvisited.textFill.kind) {
        unvisited.textFill.colour = blend(visited.textFill.colour, unvisited.textFill.colour);
    }
    return {std::move(unvisited), 0};
}

std::optional<ComputedStyle> Cascade::ComputePseudo(html::NodeId element,
                                                    PseudoElement pseudoElement,
                                                    const ComputedStyle& elementStyle,
                                                    Content* content) {
    if (!context_.sheets.MayMatch(pseudoElement)) return std::nullopt;
    Collect(element, LinkState::kUnvisited, pseudoElement);
    if (entries_.empty()) return std::nullopt;
    return FromEntries(elementStyle, content);
}

namespace {

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 0x100000001B3ULL + (hash >> 29);
}

std::uint64_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t HashOf(const TracedColour& colour) {
    return std::uint64_t{colour.rgba.red} | std::uint64_t{colour.rgba.green} << 8 |
           std::uint64_t{colour.rgba.blue} << 16 | std::uint64_t{colour.rgba.alpha} << 24 |
           std::uint64_t{colour.provenance} << 32;
}

std::uint64_t HashOf(const ComputedStyle& style) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    h = Mix(h, HashOf(style.colour));
    h = Mix(h, HashOf(style.textFill.colour) ^ static_cast<std::uint64_t>(style.textFill.kind));
    h = Mix(h, HashOf(style.fill.colour) ^ static_cast<std::uint64_t>(style.fill.kind));
    h = Mix(h, Bits(style.fillOpacity) ^ static_cast<std::uint64_t>(style.visibility) << 32);
    h = Mix(h, Bits(style.fontSize.px) ^ Bits(style.fontSize.factor) << 32);
    h = Mix(h, static_cast<std::uint64_t>(style.fontSize.keyword) ^
                   (static_cast<std::uint64_t>(style.monospace) << 8) ^
                   (static_cast<std::uint64_t>(style.fontWeight) << 16) ^
                   (static_cast<std::uint64_t>(style.listInside) << 48) ^
                   (static_cast<std::uint64_t>(style.listStyleType) << 49));
    h = Mix(h, reinterpret_cast<std::uintptr_t>(style.custom));
    h = Mix(h, reinterpret_cast<std::uintptr_t>(style.listString));
    h = Mix(h, HashOf(style.backgroundColour));
    h = Mix(h, static_cast<std::uint64_t>(style.backgroundImage) |
                   static_cast<std::uint64_t>(style.display) << 8 |
                   static_cast<std::uint64_t>(style.contentHidden) << 16 |
                   static_cast<std::uint64_t>(style.nativeFace) << 17 | Bits(style.opacity) << 32);
    return h;
}

}  // namespace

Styled Cascade::ComputeInState(html::NodeId element, const Styled& parent, LinkState state) {
    Collect(element, state);
    // Hints and the style attribute are the element's own; only what the
    // style sheets give is shared.
    if (!hints_.empty() || !inline_.empty()) return {FromEntries(parent.style), 0};
    sharedKey_.clear();
    std::uint64_t hash =
        parent.shared != 0 ? Mix(0xCBF29CE484222325ULL, parent.shared) : HashOf(parent.style);
    hash = Mix(hash, Bits(rootFontPx_));
    hash = Mix(hash, HashOf(bodyColour_));
    for (const Entry& entry : entries_) {
        sharedKey_.push_back(entry.declaration);
        hash = Mix(hash, reinterpret_cast<std::uintptr_t>(entry.declaration));
    }
    const auto [first, last] = sharedByKey_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        const Shared& shared = shared_[it->second];
        if (shared.parentShared == parent.shared &&
            (parent.shared != 0 || shared.parent == parent.style) &&
            shared.declarations == sharedKey_ && shared.rootFontPx == rootFontPx_ &&
            shared.bodyColour == bodyColour_) {
            return {shared.style, it->second + 1};
        }
    }
    ComputedStyle style = FromEntries(parent.style);
    const auto index = static_cast<std::uint32_t>(shared_.size());
    shared_.push_back({parent.shared, parent.shared != 0 ? ComputedStyle{} : parent.style,
                       rootFontPx_, bodyColour_, sharedKey_, style});
    sharedByKey_.emplace(hash, index);
    return {std::move(style), index + 1};
}

ComputedStyle Cascade::FromEntries(const ComputedStyle& parent, Content* content) {
    Provenance& provenance = context_.provenance;
    const std::span<const ComputedProperty> properties = ComputedProperties();
    const bool quirks = context_.quirksMode;

    // Inherited properties start as the parent's, the others as initial.
    ComputedStyle style;
    PropertyRead read{style,
                      parent,
                      values_,
                      content,
                      {parent.fontSize, rootFontPx_, false, quirks, context_.viewportWidth,
                       context_.viewportHeight},
                      bodyColour_,
                      context_.editorBegin,
                      quirks};
    for (const ComputedProperty& property : properties) {
        if (property.inherited) property.inherit(read);
    }
    style.custom = parent.custom;
    if (entries_.empty()) return style;

    // Custom properties first: every other value may refer to them.
    if (present_ & kCustomPropertyBit) {
        std::vector<DeclaredCustom> declared;
        std::unordered_set<std::string_view> seen;
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->mask != kCustomPropertyBit) continue;
            const std::string_view name = it->declaration->name;
            if (seen.insert(name).second) {
                declared.push_back({name, it->declaration->value,
                                    values_.ProvenanceOf(*it->declaration, it->fromSheet)});
            }
        }
        std::reverse(declared.begin(), declared.end());
        if (!declared.empty()) {
            customSets_.push_back(ComputeCustomProperties(parent.custom, declared, provenance));
            style.custom = customSets_.back().get();
        }
    }
    const CustomProperties* custom = style.custom;
    values_.SetCustom(custom);

    // The cascaded value of one property: the declaration of highest
    // precedence whose value the property's reader accepts, after var() and
    // the CSS-wide keywords.
    std::string substituted;
    const auto resolve = [&](std::uint32_t bit, const ComputedProperty& property) -> Decision {
        if (!(present_ & bit)) return Decision::kUnset;
        RollBack rollBack;
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            const Entry& entry = *it;
            if (!(entry.mask & bit) || !rollBack.Allows(entry)) continue;
            DeclaredValue value{entry.declaration->value, entry.declaration, entry.shorthand,
                                entry.UserAgent(),        entry.fromSheet,   entry.hintColour};
            if (value::HasVar(value.text)) {
                const CustomLookup lookup = [custom](std::string_view name) -> const CustomValue* {
                    return custom ? custom->Find(name) : nullptr;
                };
                const std::optional<Substituted>* result = nullptr;
                std::optional<Substituted> own;
                if (entry.fromSheet) {
                    const auto [it, added] =
                        substitutedOf_.try_emplace({entry.declaration, custom});
                    if (added) it->second = SubstituteVars(value.text, lookup, provenance);
                    result = &it->second;
                } else {
                    own = SubstituteVars(value.text, lookup, provenance);
                    substituted = own ? own->text : std::string();
                    result = &own;
                }
                // Invalid at computed-value time: as if unset.
                if (!*result) return Decision::kUnset;
                value.text = entry.fromSheet ? std::string_view((*result)->text) : substituted;
                value.viaVar = true;
                value.usedFallback = (*result)->usedFallback;
                value.varProvenance = (*result)->provenance;
            }
            switch (value::WideKeywordOf(value.text)) {
                case value::WideKeyword::kInherit: return Decision::kInherit;
                case value::WideKeyword::kInitial: return Decision::kInitial;
                case value::WideKeyword::kUnset: return Decision::kUnset;
                case value::WideKeyword::kRevert:
                    if (entry.UserAgent()) return Decision::kUnset;
                    rollBack.kind = RollBack::Kind::kUserAgentOnly;
                    continue;
                case value::WideKeyword::kRevertLayer:
                    rollBack = {RollBack::Kind::kBelowLayer, entry.bucket, entry.attached,
                                entry.layer};
                    continue;
                case value::WideKeyword::kNone: break;
            }
            if (entry.shorthand != Shorthand::kAll && property.read(read, value)) {
                return Decision::kValue;
            }
            if (value.viaVar) return Decision::kUnset;
            // Invalid: dropped, and an earlier declaration applies.
        }
        return Decision::kUnset;
    };

    // Each property in its row's order; unset leaves what it started as.
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const ComputedProperty& property = properties[i];
        if (property.contentOnly && content == nullptr) continue;
        if (property.prepare) property.prepare(read);
        if (!property.read) continue;
        switch (resolve(1u << i, property)) {
            case Decision::kInherit:
                if (!property.inherited) property.inherit(read);
                break;
            case Decision::kInitial: property.initial(read); break;
            case Decision::kValue:
            case Decision::kUnset: break;
        }
    }

    // Chromium paints a drop-down's native face (white) unless the page
    // gives it a background or a border of its own, or turns its
    // appearance off.
    static const std::uint32_t kFace =
        LookupProperty("appearance").mask | LookupProperty("background").mask;
    if (present_ & kFace) {
        for (const Entry& entry : entries_) {
            if (entry.UserAgent() || !(entry.mask & kFace)) continue;
            const std::string_view name = entry.declaration->name;
            const std::string_view value = ascii::Trim(entry.declaration->value);
            if (name.ends_with("appearance") &&
                (value::IsKeyword(value, "auto") || value::IsKeyword(value, "menulist"))) {
                continue;
            }
            style.nativeFace = false;
        }
    }
    return style;
}

}  // namespace tintframe::css
