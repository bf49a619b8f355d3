#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "legibility/css/computed_style.h"
#include "legibility/css/content_value.h"
#include "legibility/css/declared_value.h"
#include "legibility/css/presentational_hints.h"
#include "legibility/css/property_values.h"
#include "legibility/css/provenance.h"
#include "legibility/css/style_sheet.h"
#include "legibility/html/document.h"
#include "text/code_page.h"

namespace tintframe::css {

// What every element's cascade refers to besides its parent.
struct CascadeContext {
    const html::Document& document;
    const StyleSheetSet& sheets;
    const CodePage& codePage;
    Provenance& provenance;
    // Where the editor's HTML begins in the page: a background image written
    // before it is the page's own (the program's BODY BACKGROUND).
    std::size_t editorBegin = 0;
    bool quirksMode = true;
    int viewportWidth = 1280;
    int viewportHeight = 720;
};

// Whether the cascade reads declarations of this property (lower-case, a
// custom property as written) at all: the others can be left out of the
// style sheets as they are read.
bool CascadeReads(std::string_view name);

// A computed style and which of the cascade's shared styles it is, if it
// is one: a child's shared style is then found by that number instead of by
// comparing every value of its parent's.
struct Styled {
    ComputedStyle style;
    std::uint32_t shared = 0;  // 1 + its index among the shared styles, or 0
};

// CSS Cascade for one element at a time: the matched rules of the style
// sheets, the presentational hints and the style attribute, ordered by
// origin and importance, element-attached styles, layers, specificity and
// order; then the computed values of the properties the report needs,
// with inheritance, the CSS-wide keywords and var().
class Cascade {
public:
    explicit Cascade(const CascadeContext& context);
    ~Cascade();
    Cascade(const Cascade&) = delete;
    Cascade& operator=(const Cascade&) = delete;

    // The computed style of `element` under `parent`'s. `state` is the link
    // state rules are matched in; a visited link takes only colours from its
    // :visited rules, everything else as if unvisited, and each colour keeps
    // the alpha of the unvisited one (so nothing the page could measure
    // tells the states apart).
    Styled Compute(html::NodeId element, const Styled& parent, LinkState state);
    // The same for the visited state, from the element's unvisited style
    // under the same parent, already known.
    Styled ComputeVisited(html::NodeId element, const Styled& parent, ComputedStyle unvisited);

    // The style of one of the element's pseudo-elements, from the rules that
    // select it, under the element's own style (`element`); none when no
    // rule selects it. Hints and the style attribute are the element's alone.
    // `content`, when given, takes the pseudo-element's content.
    std::optional<ComputedStyle> ComputePseudo(html::NodeId element, PseudoElement pseudoElement,
                                               const ComputedStyle& elementStyle,
                                               Content* content = nullptr);

    // Whether any rule may select this pseudo-element of the element.
    bool MayMatchPseudo(PseudoElement pseudoElement, html::NodeId element) const {
        return context_.sheets.MayMatch(pseudoElement, element);
    }
    // Whether any rule may give the element a ::before or an ::after.
    bool MayGenerate(html::NodeId element) const {
        return context_.sheets.MayMatch(PseudoElement::kBefore, element) ||
               context_.sheets.MayMatch(PseudoElement::kAfter, element);
    }

    // The style of the root element is what rem refers to, and the body's
    // colour is what a quirks-mode table takes; the walk sets them as it
    // passes those elements.
    void SetRootFontSize(float px) { rootFontPx_ = px; }
    void SetBodyColour(const TracedColour& colour) { bodyColour_ = colour; }

    // The document's root and body elements, found once.
    html::NodeId HtmlElement() const { return html_; }
    html::NodeId Body() const { return body_; }

    // Initial values: the style above the root element.
    static ComputedStyle InitialStyle();

    struct Entry;

private:
    Styled ComputeInState(html::NodeId element, const Styled& parent, LinkState state);
    void Collect(html::NodeId element, LinkState state,
                 PseudoElement pseudoElement = PseudoElement::kNone);
    // The computed style from the collected entries under `parent`'s.
    ComputedStyle FromEntries(const ComputedStyle& parent, Content* content = nullptr);

    CascadeContext context_;
    html::NodeId html_;
    html::NodeId body_;
    float rootFontPx_ = 16;
    TracedColour bodyColour_;
    std::vector<MatchedDeclaration> matched_;
    std::vector<Hint> hints_;
    std::vector<Declaration> inline_;
    std::vector<Entry> entries_;
    std::uint32_t present_ = 0;        // the properties some entry sets
    bool matchReadLinkState_ = false;  // the other link state may match otherwise
    std::vector<std::unique_ptr<const CustomProperties>> customSets_;
    DeclaredValues values_;
    // What a style sheet's declaration's var()s give under one set of custom
    // properties, found once: a sheet's rule applies to many elements, and
    // most share their custom properties.
    struct ReadKey {
        const Declaration* declaration;
        const CustomProperties* custom;
        friend bool operator==(const ReadKey&, const ReadKey&) = default;
    };
    struct ReadKeyHash {
        std::size_t operator()(const ReadKey& key) const;
    };
    std::unordered_map<ReadKey, std::optional<Substituted>, ReadKeyHash> substitutedOf_;
    // Styles made from style sheet declarations alone, by everything they
    // depend on: a page repeats the same elements under the same parent
    // styles, and the declarations need reading only once for them all.
    struct Shared {
        std::uint32_t parentShared;  // the parent's number, when it had one
        ComputedStyle parent;        // else its values
        float rootFontPx;
        TracedColour bodyColour;
        std::vector<const Declaration*> declarations;  // in cascade order
        ComputedStyle style;
    };
    std::vector<Shared> shared_;
    std::unordered_multimap<std::uint64_t, std::uint32_t> sharedByKey_;  // index into shared_
    std::vector<const Declaration*> sharedKey_;
};

}  // namespace tintframe::css
