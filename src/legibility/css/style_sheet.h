#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "legibility/html/document.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe::css {

// One property declaration, as the cascade needs it.
struct Declaration {
    // Lower-case ASCII for ordinary properties; a custom property ("--Main")
    // keeps its case.
    std::string name;
    // The value as CSS text: comments removed, escapes in identifiers
    // resolved, no !important, no white space around it. A custom
    // property's value is kept as written, trimmed.
    std::string value;
    bool important = false;
    // Where the value is written in the input given to the parser (plus the
    // base offset given), for the report's "where is this colour set".
    std::size_t valueOffset = 0;
    std::size_t valueLength = 0;
};

// What @media is answered for: a screen of this size, in CSS pixels.
struct MediaContext {
    int width = 1280;
    int height = 720;
    // The whole screen, for device-width and device-height; 0 when it is
    // the viewport above (a window that fills the screen).
    int deviceWidth = 0;
    int deviceHeight = 0;
};

enum class Origin : std::uint8_t { kUserAgent, kAuthor };

// The pseudo-elements the report draws text for; kOther stands for every
// other one, and for one followed by anything (::before::marker,
// ::-webkit-x:hover), which never draws here.
enum class PseudoElement : std::uint8_t {
    kNone,
    kBefore,
    kAfter,
    kPlaceholder,
    kMarker,
    kFirstLetter,
    kFirstLine,
    kOther,
};
inline constexpr std::size_t kPseudoElementCount = 8;

enum class LinkState : std::uint8_t { kUnvisited, kVisited };

// A, B and C of Selectors 4, packed so that a larger number is more specific.
using Specificity = std::uint32_t;

// A declaration that applies to an element, with what orders it in the
// cascade (origin and importance are decided by the caller; inside one
// origin and importance, a higher layer rank, then specificity, then order
// wins).
//
// Layer ranks (CSS Cascade 5, cascade layers) count within an origin: the
// layers in the order they were first declared, a layer's sublayers before
// the layer's own rules, and the rules outside every layer last, with the
// highest rank. That is the order for normal declarations. For important
// declarations the order of layers is reversed: there the LOWER layer rank
// wins (an important declaration in the first layer beats an important one
// outside any layer), and only between equal ranks do specificity, then
// scope proximity, then order, decide as usual.
//
// Scope proximity (CSS Cascade 6, @scope): between declarations of equal
// specificity, the one whose scoping root is fewer generations up from the
// element wins, important or not; a rule outside @scope has kUnscoped, the
// farthest. Chromium decides so before order.
inline constexpr std::uint32_t kUnscoped = 0xFFFFFFFF;

struct MatchedDeclaration {
    const Declaration* declaration = nullptr;
    Origin origin = Origin::kAuthor;
    std::uint32_t layerRank = 0;  // unlayered rules rank above every layer
    Specificity specificity = 0;
    std::uint32_t order = 0;  // source order over all sheets, in the order they were added
    std::uint32_t scopeProximity = kUnscoped;  // fewer wins
};

struct StyleSheetNotes {
    bool hasImport = false;  // an @import that cannot be read
};

// The style sheets of a page: the browser's own, then each <style> in tree
// order. Rules inside @media that does not hold for `media` are dropped as
// the sheet is added.
class StyleSheetSet {
public:
    // `encoder` turns escapes of characters past ASCII ("\\3042") into the
    // code page's bytes, as the page's own text holds them; without one, or
    // for a character the code page lacks, such a name matches no element.
    StyleSheetSet(const html::Document& document, const CodePage& codePage, MediaContext media,
                  const AnsiEncoder* encoder = nullptr);
    ~StyleSheetSet();
    StyleSheetSet(const StyleSheetSet&) = delete;
    StyleSheetSet& operator=(const StyleSheetSet&) = delete;

    // `css` is a whole style sheet; offsets in it are counted from
    // `baseOffset`. `owner` is the <style> element it comes from, whose
    // parent an @scope without a prelude scopes to (without an owner such
    // rules apply nowhere).
    StyleSheetNotes Add(std::string_view css, std::size_t baseOffset, Origin origin,
                        html::NodeId owner = html::kNoNode);

    // Whether a media query list, such as a <style> element's media
    // attribute, holds for the set's media context: a sheet whose media
    // does not hold is best left out rather than wrapped in @media, where
    // its @import and @namespace rules would lose their place.
    bool MediaMatches(std::string_view mediaQueryList) const;

    // Whether an author's sheet or media attribute asked a media query,
    // answered for the set's media context: the report says what it
    // assumed.
    bool AnsweredMedia() const;

    // Keeps, of the sheets added after it, only the declarations whose
    // property `reads` says is read; a rule left with none is never tried
    // against an element.
    void KeepOnly(bool (*reads)(std::string_view name));

    // Appends every declaration of every rule whose selector matches the
    // element, for the given link state (:link matches unvisited links,
    // :visited visited ones; dynamic states such as :hover never match).
    // A rule whose selector list matches more than once counts once, with
    // its most specific matching selector. Elements in a template's
    // contents match nothing. Not safe to call from two threads at once.
    // Returns whether the other link state could have matched differently
    // (a selector asked :link or :visited of a link on the way).
    // With a pseudo-element, the rules are those that select that
    // pseudo-element of the element (a::before for a's ::before).
    bool Match(html::NodeId element, LinkState state, std::vector<MatchedDeclaration>& out,
               PseudoElement pseudoElement = PseudoElement::kNone) const;
    // Whether any rule selects this pseudo-element of some element, or
    // may select that of `element` (a quick look, no selector tried).
    bool MayMatch(PseudoElement pseudoElement) const;
    bool MayMatch(PseudoElement pseudoElement, html::NodeId element) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The declarations of a style attribute, in order; offsets counted from
// `baseOffset`.
std::vector<Declaration> ParseStyleAttribute(std::string_view css, std::size_t baseOffset,
                                             const CodePage& codePage,
                                             const AnsiEncoder* encoder = nullptr);

}  // namespace tintframe::css
