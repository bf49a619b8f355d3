#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "legibility/css/style_sheet.h"
#include "legibility/html/tag_id.h"

namespace tintframe::css {

// Selectors 4 as parsed, kept flat: simple selectors in compounds, compounds
// in complex selectors, complex selectors in lists, each referring to the
// next by index into a SelectorStore.

enum class Combinator : std::uint8_t {
    kNone,  // the leftmost compound
    kDescendant,
    kChild,
    kNextSibling,
    kSubsequentSibling,
};

enum class PseudoClass : std::uint8_t {
    kNever,  // dynamic states, and what static HTML never shows
    kRoot,
    kScope,  // also "&" outside any style rule
    kEmpty,
    kFirstChild,
    kLastChild,
    kOnlyChild,
    kFirstOfType,
    kLastOfType,
    kOnlyOfType,
    kNthChild,
    kNthLastChild,
    kNthOfType,
    kNthLastOfType,
    kNot,
    kIs,  // also :where() and :-webkit-any(), which differ only in specificity
    kHas,
    kNesting,  // "&" inside a style rule: the parent's selectors
    kLink,
    kVisited,
    kAnyLink,
    kChecked,
    kIndeterminate,
    kDefault,
    kDisabled,
    kEnabled,
    kRequired,
    kOptional,
    kReadOnly,
    kReadWrite,
    kPlaceholderShown,
    kValid,
    kInvalid,
    kInRange,
    kOutOfRange,
    kOpen,
    kDefined,
    kLang,
    kDirLtr,
    kDirRtl,
};

enum class AttributeOperator : std::uint8_t {
    kExists,     // [a]
    kEquals,     // [a=v]
    kIncludes,   // [a~=v]
    kDashMatch,  // [a|=v]
    kPrefix,     // [a^=v]
    kSuffix,     // [a$=v]
    kSubstring,  // [a*=v]
};

// Which namespaces a type, universal or attribute selector accepts.
enum class NamespaceMatch : std::uint8_t { kAny, kNone, kHtml, kSvg, kMathMl, kUnknown };

inline constexpr std::uint32_t kNoList = 0xFFFFFFFF;

struct SimpleSelector {
    enum class Kind : std::uint8_t {
        kType,
        kUniversal,
        kId,
        kClass,
        kAttribute,
        kPseudoClass,
        kPseudoElement,
    };
    Kind kind = Kind::kUniversal;
    PseudoClass pseudo = PseudoClass::kNever;
    AttributeOperator op = AttributeOperator::kExists;
    bool caseBlindValue = false;  // the "i" flag
    NamespaceMatch ns = NamespaceMatch::kAny;
    // Type: the name as written; id and class: the name; attribute: the
    // name as written; :lang(): the range. Bytes as the page holds them.
    std::string name;
    std::string lowerName;                // type and attribute names, ASCII lower-case
    html::Tag tag = html::Tag::kUnknown;  // type selectors: lowerName's tag, if it has one
    std::string value;                    // attribute value
    int a = 0;                            // An+B
    int b = 0;
    std::uint32_t list = kNoList;  // the selectors in its parentheses
};

struct Compound {
    std::uint32_t firstSimple = 0;
    std::uint32_t simpleCount = 0;
    // How the compound to its left (the next in the store) relates to it.
    Combinator left = Combinator::kNone;
};

struct ComplexSelector {
    // compounds[firstCompound] is the subject, the rightmost; the others
    // follow leftwards.
    std::uint32_t firstCompound = 0;
    std::uint32_t compoundCount = 0;
    Specificity specificity = 0;
    bool pseudoElement = false;                   // selects a pseudo-element: no element
    PseudoElement target = PseudoElement::kNone;  // which one
    // A relative selector (in :has()): how the element :has() is tested on
    // relates to the leftmost compound.
    Combinator anchor = Combinator::kNone;
};

class SelectorStore {
public:
    std::vector<SimpleSelector> simples;
    std::vector<Compound> compounds;
    std::vector<ComplexSelector> complexes;
    std::vector<std::vector<std::uint32_t>> lists;  // complex selector indices

    // The most specific of a list's selectors (what :is() counts).
    Specificity MaxSpecificity(std::uint32_t list) const;
};

// A, B and C packed: ten bits each, each saturating at 1023.
Specificity MakeSpecificity(unsigned a, unsigned b, unsigned c);
Specificity AddSpecificity(Specificity x, Specificity y);

}  // namespace tintframe::css
