#include "legibility/css/cascade.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

#include "legibility/ascii.h"
#include "legibility/colour/css_colour.h"
#include "legibility/css/presentational_hints.h"
#include "legibility/css/property_values.h"
#include "legibility/css/value_pieces.h"

namespace tintframe::css {
namespace {

// The longhands the report computes, as bits, so a shorthand names several.
enum Property : std::uint32_t {
    kColour = 1 << 0,
    kBackgroundColour = 1 << 1,
    kBackgroundImage = 1 << 2,
    kDisplay = 1 << 3,
    kVisibility = 1 << 4,
    kOpacity = 1 << 5,
    kContentVisibility = 1 << 6,
    kFontSize = 1 << 7,
    kFontWeight = 1 << 8,
    kFontFamily = 1 << 9,
    kFill = 1 << 10,
    kFillOpacity = 1 << 11,
    kTextFill = 1 << 12,
    kContent = 1 << 13,
    kListStyleType = 1 << 14,
    kListStylePosition = 1 << 15,
    kFace = 1 << 16,  // a border or appearance: what turns a control's native face off
    kCustom = 1 << 17,
    kAll = (1 << 17) - 1,
};

enum class Shorthand : std::uint8_t { kNone, kBackground, kFont, kListStyle, kAll };

struct PropertyName {
    std::string_view name;
    std::uint32_t mask;
    Shorthand shorthand;
};

constexpr PropertyName kProperties[] = {
    {"color", kColour, Shorthand::kNone},
    {"background-color", kBackgroundColour, Shorthand::kNone},
    {"background-image", kBackgroundImage, Shorthand::kNone},
    {"background", kBackgroundColour | kBackgroundImage, Shorthand::kBackground},
    {"display", kDisplay, Shorthand::kNone},
    {"visibility", kVisibility, Shorthand::kNone},
    {"opacity", kOpacity, Shorthand::kNone},
    {"content-visibility", kContentVisibility, Shorthand::kNone},
    {"font-size", kFontSize, Shorthand::kNone},
    {"font-weight", kFontWeight, Shorthand::kNone},
    {"font-family", kFontFamily, Shorthand::kNone},
    {"font", kFontSize | kFontWeight | kFontFamily, Shorthand::kFont},
    {"fill", kFill, Shorthand::kNone},
    {"fill-opacity", kFillOpacity, Shorthand::kNone},
    {"-webkit-text-fill-color", kTextFill, Shorthand::kNone},
    {"content", kContent, Shorthand::kNone},
    {"list-style-type", kListStyleType, Shorthand::kNone},
    {"list-style-position", kListStylePosition, Shorthand::kNone},
    {"list-style", kListStyleType | kListStylePosition, Shorthand::kListStyle},
    {"appearance", kFace, Shorthand::kNone},
    {"-webkit-appearance", kFace, Shorthand::kNone},
    {"all", kAll, Shorthand::kAll},
};

PropertyName Lookup(std::string_view name) {
    if (name.size() < 3) return {name, 0, Shorthand::kNone};
    if (name[0] == '-' && name[1] == '-') return {name, kCustom, Shorthand::kNone};
    // Most names are none of ours: the first letter rules out most.
    const char first = name[0];
    if (first != 'c' && first != 'b' && first != 'd' && first != 'v' && first != 'o' &&
        first != 'f' && first != 'a' && first != '-' && first != 'l') {
        return {name, 0, Shorthand::kNone};
    }
    for (const PropertyName& property : kProperties) {
        if (property.name.size() == name.size() && property.name == name) return property;
    }
    if (name.starts_with("border") && name != "border-collapse" && name != "border-spacing") {
        return {name, kFace, Shorthand::kNone};
    }
    return {name, 0, Shorthand::kNone};
}

}  // namespace

bool CascadeReads(std::string_view name) {
    return Lookup(name).mask != 0;
}

namespace {

// Origin and importance, from the lowest precedence up.
enum Bucket : std::uint8_t {
    kUserAgentNormal,
    kAuthorNormal,  // presentational hints included
    kAuthorImportant,
    kUserAgentImportant,
};

constexpr Rgba kBlack{0, 0, 0, 255};

bool MentionsCurrentColour(std::string_view text) {
    for (std::size_t i = 0; i + 12 <= text.size(); ++i) {
        if (ascii::StartsWithIgnoringCase(text.substr(i), "currentcolor")) return true;
    }
    return false;
}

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
    : context_(context), html_(context.document.HtmlElement()), body_(context.document.Body()) {}

Cascade::~Cascade() = default;

std::size_t Cascade::ReadKeyHash::operator()(const ReadKey& key) const {
    const auto a = reinterpret_cast<std::uintptr_t>(key.declaration);
    const auto b = reinterpret_cast<std::uintptr_t>(key.custom);
    return std::hash<std::uintptr_t>{}(a * 0x9E3779B97F4A7C15ULL ^ b);
}

ComputedStyle Cascade::InitialStyle() {
    ComputedStyle style;
    style.colour = {kBlack, Provenance::kNone};
    style.fill = {Paint::Kind::kColour, {kBlack, Provenance::kNone}};
    return style;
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
        const PropertyName property = Lookup(declaration.name);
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
        (!matchReadLinkState_ && !IsLink(context_.document[element]))) {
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
                   (static_cast<std::uint64_t>(style.listMarker) << 48) ^
                   (static_cast<std::uint64_t>(style.listInside) << 49));
    h = Mix(h, reinterpret_cast<std::uintptr_t>(style.custom));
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

    // Inherited properties start as the parent's, the others as initial.
    ComputedStyle style;
    style.colour = parent.colour;
    style.textFill = parent.textFill;
    style.fill = parent.fill;
    style.fillOpacity = parent.fillOpacity;
    style.visibility = parent.visibility;
    style.fontSize = parent.fontSize;
    style.monospace = parent.monospace;
    style.fontWeight = parent.fontWeight;
    style.listMarker = parent.listMarker;
    style.listInside = parent.listInside;
    style.custom = parent.custom;
    if (entries_.empty()) return style;

    const auto provenanceOf = [&](const Entry& entry) {
        const Declaration& d = *entry.declaration;
        if (!entry.fromSheet) return provenance.Of(d.valueOffset, d.valueLength);
        const auto [it, added] = provenanceOf_.try_emplace(&d, Provenance::kNone);
        if (added) it->second = provenance.Of(d.valueOffset, d.valueLength);
        return it->second;
    };

    // Custom properties first: every other value may refer to them.
    if (present_ & kCustom) {
        std::vector<DeclaredCustom> declared;
        std::unordered_set<std::string_view> seen;
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->mask != kCustom) continue;
            const std::string_view name = it->declaration->name;
            if (seen.insert(name).second) {
                declared.push_back({name, it->declaration->value, provenanceOf(*it)});
            }
        }
        std::reverse(declared.begin(), declared.end());
        if (!declared.empty()) {
            customSets_.push_back(ComputeCustomProperties(parent.custom, declared, provenance));
            style.custom = customSets_.back().get();
        }
    }
    const CustomProperties* custom = style.custom;

    // Where the value that won was written: the declaration, or the custom
    // properties its var()s took (and the declaration too where a fallback
    // written in it was used). Asked only of colours.
    struct Source {
        const Entry* entry = nullptr;
        bool viaVar = false;
        bool usedFallback = false;
        Provenance::Id varProvenance = Provenance::kNone;
    };
    const auto where = [&](const Source& source) {
        if (!source.viaVar) return provenanceOf(*source.entry);
        if (!source.usedFallback) return source.varProvenance;
        return provenance.Merge(provenanceOf(*source.entry), source.varProvenance);
    };

    // Values of style sheet declarations read once for each set of custom
    // properties, where they depend on nothing else (the element's own
    // colour does not enter them).
    const auto keyOf = [&](const Source& source) {
        return ReadKey{source.entry->declaration, source.viaVar ? custom : nullptr};
    };
    const auto cacheable = [&](std::string_view text, const Source& source) {
        return source.entry->fromSheet && !MentionsCurrentColour(text);
    };
    const auto colourOf = [&](std::string_view text, const Source& source,
                              const ColourContext& context) -> std::optional<Rgba> {
        if (!cacheable(text, source)) return ParseCssColour(text, context);
        const auto [it, added] = colourOf_.try_emplace(keyOf(source));
        if (added) it->second = ParseCssColour(text, context);
        return it->second;
    };
    const auto backgroundOf = [&](std::string_view text, const Source& source,
                                  ColourContext context) {
        // Quirks mode's hashless hex colours are for background-color, not
        // for the shorthand.
        context.quirksMode = false;
        if (!cacheable(text, source)) return values::ParseBackground(text, context);
        const auto [it, added] = backgroundOf_.try_emplace(keyOf(source));
        if (added) it->second = values::ParseBackground(text, context);
        return it->second;
    };

    // The cascaded value of one property: the declaration of highest
    // precedence whose value `apply` accepts, after var() and the CSS-wide
    // keywords.
    std::string substituted;
    const auto resolve = [&](std::uint32_t property, auto&& apply) -> Decision {
        if (!(present_ & property)) return Decision::kUnset;
        RollBack rollBack;
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            const Entry& entry = *it;
            if (!(entry.mask & property) || !rollBack.Allows(entry)) continue;
            std::string_view text = entry.declaration->value;
            Source source{&entry};
            if (value::HasVar(text)) {
                const CustomLookup lookup = [custom](std::string_view name) -> const CustomValue* {
                    return custom ? custom->Find(name) : nullptr;
                };
                const std::optional<Substituted>* result = nullptr;
                std::optional<Substituted> own;
                if (entry.fromSheet) {
                    const auto [it, added] =
                        substitutedOf_.try_emplace({entry.declaration, custom});
                    if (added) it->second = SubstituteVars(text, lookup, provenance);
                    result = &it->second;
                } else {
                    own = SubstituteVars(text, lookup, provenance);
                    substituted = own ? own->text : std::string();
                    result = &own;
                }
                // Invalid at computed-value time: as if unset.
                if (!*result) return Decision::kUnset;
                text = entry.fromSheet ? std::string_view((*result)->text) : substituted;
                source.viaVar = true;
                source.usedFallback = (*result)->usedFallback;
                source.varProvenance = (*result)->provenance;
            }
            switch (value::WideKeywordOf(text)) {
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
            if (entry.shorthand != Shorthand::kAll && apply(text, source)) return Decision::kValue;
            if (source.viaVar) return Decision::kUnset;
            // Invalid: dropped, and an earlier declaration applies.
        }
        return Decision::kUnset;
    };
    const auto inheritedOrInitial = [&](Decision decision, auto&& inherit, auto&& initial) {
        if (decision == Decision::kInherit) inherit();
        if (decision == Decision::kInitial) initial();
    };

    const bool quirks = context_.quirksMode;
    // color: currentColor here is the parent's colour.
    {
        const Decision d = resolve(kColour, [&](std::string_view text, const Source& source) {
            if (source.entry->UserAgent() &&
                value::IsKeyword(ascii::Trim(text), "-internal-quirk-inherit")) {
                style.colour = bodyColour_;
                return true;
            }
            const std::optional<Rgba>* read = source.entry->hintColour;
            const std::optional<Rgba> colour =
                read && *read ? *read : colourOf(text, source, {parent.colour.rgba, quirks});
            if (!colour) return false;
            Provenance::Id at = where(source);
            if (MentionsCurrentColour(text)) at = provenance.Merge(at, parent.colour.provenance);
            style.colour = {*colour, at};
            return true;
        });
        // Unset and inherit: the parent's colour, already there.
        if (d == Decision::kInitial) style.colour = {kBlack, Provenance::kNone};
    }

    const ColourContext own{style.colour.rgba, quirks};
    // Background colour and image, from the longhands or the shorthand.
    {
        const Decision d =
            resolve(kBackgroundColour, [&](std::string_view text, const Source& source) {
                std::optional<Rgba> colour;
                if (source.entry->shorthand == Shorthand::kBackground) {
                    if (const auto background = backgroundOf(text, source, own)) {
                        colour = background->colour;
                    }
                } else if (source.entry->hintColour && *source.entry->hintColour) {
                    colour = *source.entry->hintColour;
                } else {
                    colour = colourOf(text, source, own);
                }
                if (!colour) return false;
                style.backgroundColour = {*colour, Provenance::kNone};
                return true;
            });
        inheritedOrInitial(
            d, [&] { style.backgroundColour = parent.backgroundColour; }, [] {});
    }
    {
        const Decision d =
            resolve(kBackgroundImage, [&](std::string_view text, const Source& source) {
                const Entry& entry = *source.entry;
                std::optional<BackgroundImage> image;
                if (entry.shorthand == Shorthand::kBackground) {
                    if (const auto background = backgroundOf(text, source, own)) {
                        image = background->image;
                    }
                } else {
                    image = values::ParseBackgroundImage(text);
                }
                if (!image) return false;
                // The one image written before the editor's HTML is the
                // program's BODY BACKGROUND: the page's image.
                if (*image == BackgroundImage::kOther && !entry.UserAgent() &&
                    entry.declaration->valueOffset < context_.editorBegin) {
                    image = BackgroundImage::kPageImage;
                }
                style.backgroundImage = *image;
                return true;
            });
        inheritedOrInitial(
            d, [&] { style.backgroundImage = parent.backgroundImage; }, [] {});
    }

    const auto simple = [&](std::uint32_t property, auto parse, auto& target, auto inherit,
                            auto initial) {
        const Decision d = resolve(property, [&](std::string_view text, const Source&) {
            const auto parsed = parse(text);
            if (parsed) target = *parsed;
            return parsed.has_value();
        });
        if (d == Decision::kInherit) target = inherit;
        if (d == Decision::kInitial) target = initial;
    };
    simple(kDisplay, values::ParseDisplay, style.display, parent.display, Display::kShown);
    simple(kVisibility, values::ParseVisibility, style.visibility, parent.visibility,
           Visibility::kVisible);
    simple(kOpacity, values::ParseAlphaValue, style.opacity, parent.opacity, 1.0f);
    simple(kContentVisibility, values::ParseContentHidden, style.contentHidden,
           parent.contentHidden, false);
    simple(kFillOpacity, values::ParseAlphaValue, style.fillOpacity, parent.fillOpacity, 1.0f);

    // The font: family first, since it decides the keyword sizes.
    FontSizeContext sizeContext{
        parent.fontSize,        rootFontPx_, false, quirks, context_.viewportWidth,
        context_.viewportHeight};
    const auto font = [&](std::string_view text) {
        return values::ParseFont(text, sizeContext, parent.fontWeight);
    };
    {
        const Decision d = resolve(kFontFamily, [&](std::string_view text, const Source& source) {
            if (source.entry->shorthand == Shorthand::kFont) {
                const auto parsed = font(text);
                if (parsed) style.monospace = parsed->monospace;
                return parsed.has_value();
            }
            const auto monospace = values::ParseMonospace(text);
            if (monospace) style.monospace = *monospace;
            return monospace.has_value();
        });
        inheritedOrInitial(
            d, [] {}, [&] { style.monospace = false; });
    }
    sizeContext.monospace = style.monospace;
    if (style.monospace != parent.monospace) {
        style.fontSize = RefitFontSize(parent.fontSize, style.monospace);
    }
    {
        const Decision d = resolve(kFontSize, [&](std::string_view text, const Source& source) {
            std::optional<FontSize> size;
            if (source.entry->shorthand == Shorthand::kFont) {
                if (const auto parsed = font(text)) size = parsed->size;
            } else {
                size = ComputeFontSize(text, sizeContext);
            }
            if (size) style.fontSize = *size;
            return size.has_value();
        });
        inheritedOrInitial(
            d, [] {},
            [&] {
                style.fontSize = {KeywordFontSize(3, style.monospace), 3, 1};
            });
    }
    {
        const Decision d = resolve(kFontWeight, [&](std::string_view text, const Source& source) {
            std::optional<int> weight;
            if (source.entry->shorthand == Shorthand::kFont) {
                if (const auto parsed = font(text)) weight = parsed->weight;
            } else {
                weight = ComputeFontWeight(text, parent.fontWeight);
            }
            if (weight) style.fontWeight = *weight;
            return weight.has_value();
        });
        inheritedOrInitial(
            d, [] {}, [&] { style.fontWeight = 400; });
    }

    // Paints: currentColor stays a keyword; a colour keeps where it is written.
    const auto paint = [&](std::uint32_t property, Paint& target, bool allowNone,
                           const Paint& initial) {
        const Decision d = resolve(property, [&](std::string_view text, const Source& source) {
            auto parsed = values::ParsePaint(text, own, allowNone);
            if (!parsed) return false;
            if (parsed->kind == Paint::Kind::kColour) {
                Provenance::Id at = where(source);
                if (MentionsCurrentColour(text)) {
                    at = provenance.Merge(at, style.colour.provenance);
                }
                parsed->colour.provenance = at;
            }
            target = *parsed;
            return true;
        });
        inheritedOrInitial(
            d, [] {}, [&] { target = initial; });
    };
    paint(kFill, style.fill, true, {Paint::Kind::kColour, {kBlack, Provenance::kNone}});
    paint(kTextFill, style.textFill, false, {Paint::Kind::kCurrentColour, {}});

    // Chromium paints a drop-down's native face (white) unless the page
    // gives it a background or a border of its own, or turns its
    // appearance off.
    if (present_ & (kFace | kBackgroundColour | kBackgroundImage)) {
        for (const Entry& entry : entries_) {
            if (entry.UserAgent() ||
                !(entry.mask & (kFace | kBackgroundColour | kBackgroundImage))) {
                continue;
            }
            const std::string_view name = entry.declaration->name;
            const std::string_view value = ascii::Trim(entry.declaration->value);
            if (name.ends_with("appearance") &&
                (value::IsKeyword(value, "auto") || value::IsKeyword(value, "menulist"))) {
                continue;
            }
            style.nativeFace = false;
        }
    }

    // Lists: whether a marker draws text, and where.
    {
        const Decision d =
            resolve(kListStyleType, [&](std::string_view text, const Source& source) {
                const std::optional<values::ListStyle> parsed =
                    source.entry->shorthand == Shorthand::kListStyle
                        ? values::ParseListStyle(text)
                        : values::ParseListStyleType(text);
                if (parsed) style.listMarker = parsed->marker;
                return parsed.has_value();
            });
        inheritedOrInitial(
            d, [] {}, [&] { style.listMarker = true; });
    }
    {
        const Decision d =
            resolve(kListStylePosition, [&](std::string_view text, const Source& source) {
                const std::optional<values::ListStyle> parsed =
                    source.entry->shorthand == Shorthand::kListStyle
                        ? values::ParseListStyle(text)
                        : values::ParseListStylePosition(text);
                if (parsed) style.listInside = parsed->inside;
                return parsed.has_value();
            });
        inheritedOrInitial(
            d, [] {}, [&] { style.listInside = false; });
    }
    if (content != nullptr) {
        // Not inherited, and an element's own is `normal`: inherit is normal too.
        *content = Content{true, false, {}};
        resolve(kContent, [&](std::string_view text, const Source&) {
            std::optional<Content> parsed = ParseContent(text);
            if (parsed) *content = std::move(*parsed);
            return parsed.has_value();
        });
    }
    return style;
}

}  // namespace tintframe::css
