#include "legibility/css/selector_matcher.h"

#include <algorithm>
#include <cstdlib>

#include "legibility/css/element_state.h"
#include "legibility/css/element_tree.h"
#include "legibility/css/text_match.h"
#include "text/ascii.h"

namespace tintframe::css {
namespace {

using html::kNoNode;
using html::Node;
using html::NodeId;

// The HTML Standard's attributes whose values selectors compare without
// regard to ASCII case on HTML elements.
constexpr std::string_view kCaseBlindAttributes[] = {
    "accept",     "accept-charset", "align",     "alink",    "axis",     "bgcolor", "charset",
    "checked",    "clear",          "codetype",  "color",    "compact",  "declare", "defer",
    "dir",        "direction",      "disabled",  "enctype",  "face",     "frame",   "hreflang",
    "http-equiv", "lang",           "language",  "link",     "media",    "method",  "multiple",
    "nohref",     "noresize",       "noshade",   "nowrap",   "readonly", "rel",     "rev",
    "rules",      "scope",          "scrolling", "selected", "shape",    "target",  "text",
    "type",       "valign",         "valuetype", "vlink",
};

bool NamespaceMatches(NamespaceMatch match, html::Namespace ns) {
    switch (match) {
        case NamespaceMatch::kAny: return true;
        case NamespaceMatch::kHtml: return ns == html::Namespace::kHtml;
        case NamespaceMatch::kSvg: return ns == html::Namespace::kSvg;
        case NamespaceMatch::kMathMl: return ns == html::Namespace::kMathMl;
        case NamespaceMatch::kNone:
        case NamespaceMatch::kUnknown: return false;
    }
    return false;
}

bool Nth(int a, int b, int index) {
    // Some n >= 0 with a*n + b == index.
    const long long diff = static_cast<long long>(index) - b;
    if (a == 0) return diff == 0;
    return diff % a == 0 && diff / a >= 0;
}

bool SameType(const Node& a, const Node& b) {
    return a.ns == b.ns && a.name == b.name;
}

}  // namespace

bool IsCaseBlindAttribute(std::string_view lowerName) {
    return std::find(std::begin(kCaseBlindAttributes), std::end(kCaseBlindAttributes), lowerName) !=
           std::end(kCaseBlindAttributes);
}

bool SelectorMatcher::Matches(std::uint32_t complex, NodeId element, LinkState link,
                              NodeId scopeRoot, bool pseudoElement) const {
    Context context;
    context.link = link;
    context.scopeRoot = scopeRoot;
    context.pseudoElement = pseudoElement;
    return MatchFrom(store_.complexes[complex], 0, element, context) == Result::kMatch;
}

bool SelectorMatcher::MatchesList(std::uint32_t list, NodeId element, LinkState link,
                                  NodeId scopeRoot) const {
    Context context;
    context.link = link;
    context.scopeRoot = scopeRoot;
    return MatchList(list, element, context);
}

SelectorMatcher::Result SelectorMatcher::MatchFrom(const ComplexSelector& complex,
                                                   std::uint32_t index, NodeId element,
                                                   const Context& context) const {
    const Compound& compound = store_.compounds[complex.firstCompound + index];
    if (!MatchCompound(compound, element, context)) return Result::kNoMatch;
    if (index + 1 == complex.compoundCount) {
        if (complex.anchor == Combinator::kNone) return Result::kMatch;
        return MatchAnchor(complex.anchor, element, context.anchor) ? Result::kMatch
                                                                    : Result::kNoMatch;
    }
    switch (compound.left) {
        case Combinator::kDescendant:
            for (NodeId at = tree::ParentElement(document_, element); at != kNoNode;
                 at = tree::ParentElement(document_, at)) {
                const Result result = MatchFrom(complex, index + 1, at, context);
                if (result != Result::kNoMatch) return result;
            }
            return Result::kNoMatchAbove;
        case Combinator::kChild: {
            const NodeId parent = tree::ParentElement(document_, element);
            if (parent == kNoNode) return Result::kNoMatchAbove;
            return MatchFrom(complex, index + 1, parent, context);
        }
        case Combinator::kNextSibling: {
            const NodeId previous = tree::PreviousElement(document_, element);
            if (previous == kNoNode) return Result::kNoMatch;
            const Result result = MatchFrom(complex, index + 1, previous, context);
            return result == Result::kNoMatchAbove ? Result::kNoMatchAbove : result;
        }
        case Combinator::kSubsequentSibling:
            for (NodeId at = tree::PreviousElement(document_, element); at != kNoNode;
                 at = tree::PreviousElement(document_, at)) {
                const Result result = MatchFrom(complex, index + 1, at, context);
                if (result != Result::kNoMatch) return result;
            }
            return Result::kNoMatch;
        case Combinator::kNone: break;
    }
    return Result::kMatch;
}

bool SelectorMatcher::MatchAnchor(Combinator anchor, NodeId element, NodeId target) const {
    switch (anchor) {
        case Combinator::kDescendant:
            for (NodeId at = tree::ParentElement(document_, element); at != kNoNode;
                 at = tree::ParentElement(document_, at)) {
                if (at == target) return true;
            }
            return false;
        case Combinator::kChild: return tree::ParentElement(document_, element) == target;
        case Combinator::kNextSibling: return tree::PreviousElement(document_, element) == target;
        case Combinator::kSubsequentSibling:
            for (NodeId at = tree::PreviousElement(document_, element); at != kNoNode;
                 at = tree::PreviousElement(document_, at)) {
                if (at == target) return true;
            }
            return false;
        case Combinator::kNone: break;
    }
    return false;
}

bool SelectorMatcher::MatchCompound(const Compound& compound, NodeId element,
                                    const Context& context) const {
    for (std::uint32_t i = 0; i < compound.simpleCount; ++i) {
        if (!MatchSimple(store_.simples[compound.firstSimple + i], element, context)) return false;
    }
    return true;
}

bool SelectorMatcher::HasClass(const Node& element, std::string_view name) const {
    const html::Attribute* classes = tree::FindAttribute(element, "class");
    if (classes == nullptr) return false;
    const bool caseBlind = document_.quirksMode;
    return ascii::AnyWord(classes->value, [&](std::string_view word) {
        return EqualText(codePage_, word, name, caseBlind);
    });
}

bool SelectorMatcher::MatchSimple(const SimpleSelector& simple, NodeId element,
                                  const Context& context) const {
    const Node& node = document_[element];
    using Kind = SimpleSelector::Kind;
    switch (simple.kind) {
        case Kind::kUniversal: return NamespaceMatches(simple.ns, node.ns);
        case Kind::kType:
            if (!NamespaceMatches(simple.ns, node.ns)) return false;
            // HTML elements' names are compared in lower case, by their tag
            // where the name has one; others' as written.
            if (node.ns != html::Namespace::kHtml) return node.name == simple.name;
            if (simple.tag != html::Tag::kUnknown) return node.tag == simple.tag;
            return node.name == simple.lowerName;
        case Kind::kId: {
            const html::Attribute* id = tree::FindAttribute(node, "id");
            return id != nullptr &&
                   EqualText(codePage_, id->value, simple.name, document_.quirksMode);
        }
        case Kind::kClass: return HasClass(node, simple.name);
        case Kind::kAttribute: return MatchAttribute(simple, node);
        case Kind::kPseudoClass: return MatchPseudoClass(simple, element, context);
        case Kind::kPseudoElement: return context.pseudoElement;
    }
    return false;
}

bool SelectorMatcher::MatchAttribute(const SimpleSelector& simple, const Node& node) const {
    const bool html = node.ns == html::Namespace::kHtml;
    if (simple.ns == NamespaceMatch::kHtml || simple.ns == NamespaceMatch::kSvg ||
        simple.ns == NamespaceMatch::kMathMl || simple.ns == NamespaceMatch::kUnknown) {
        return false;  // the page's attributes are in no namespace
    }
    const html::Attribute* attribute =
        tree::FindAttribute(node, html ? simple.lowerName : simple.name);
    if (attribute == nullptr) return false;
    const std::string_view value = attribute->value;
    const std::string_view wanted = simple.value;
    const bool caseBlind =
        simple.caseBlindValue || (html && IsCaseBlindAttribute(simple.lowerName));
    switch (simple.op) {
        case AttributeOperator::kExists: return true;
        case AttributeOperator::kEquals: return EqualText(codePage_, value, wanted, caseBlind);
        case AttributeOperator::kIncludes:
            if (wanted.empty() || std::any_of(wanted.begin(), wanted.end(), ascii::IsSpace)) {
                return false;
            }
            return ascii::AnyWord(value, [&](std::string_view word) {
                return EqualText(codePage_, word, wanted, caseBlind);
            });
        case AttributeOperator::kDashMatch:
            return EqualText(codePage_, value, wanted, caseBlind) ||
                   (value.size() > wanted.size() && value[wanted.size()] == '-' &&
                    StartsWithText(codePage_, value, wanted, caseBlind));
        case AttributeOperator::kPrefix:
            return !wanted.empty() && StartsWithText(codePage_, value, wanted, caseBlind);
        case AttributeOperator::kSuffix:
            return !wanted.empty() && EndsWithText(codePage_, value, wanted, caseBlind);
        case AttributeOperator::kSubstring:
            return !wanted.empty() && ContainsText(codePage_, value, wanted, caseBlind);
    }
    return false;
}

bool SelectorMatcher::MatchList(std::uint32_t list, NodeId element, const Context& context) const {
    if (list == kNoList) return false;
    for (const std::uint32_t complex : store_.lists[list]) {
        Context inner = context;
        inner.anchor = kNoNode;
        inner.pseudoElement = false;
        if (MatchFrom(store_.complexes[complex], 0, element, inner) == Result::kMatch) return true;
    }
    return false;
}

bool SelectorMatcher::MatchHas(std::uint32_t list, NodeId element, const Context& context) const {
    Context inner = context;
    inner.anchor = element;
    inner.link = LinkState::kUnvisited;  // :has() never sees which links were visited
    inner.pseudoElement = false;
    for (const std::uint32_t index : store_.lists[list]) {
        const ComplexSelector& complex = store_.complexes[index];
        const bool siblings = complex.anchor == Combinator::kNextSibling ||
                              complex.anchor == Combinator::kSubsequentSibling;
        bool deep = !siblings;
        for (std::uint32_t i = 0; i + 1 < complex.compoundCount; ++i) {
            const Combinator c = store_.compounds[complex.firstCompound + i].left;
            deep = deep || c == Combinator::kDescendant || c == Combinator::kChild;
        }
        const auto test = [&](NodeId candidate) {
            return MatchFrom(complex, 0, candidate, inner) == Result::kMatch;
        };
        if (!siblings) {
            // ":has(> x)" looks at the children alone.
            if (complex.anchor == Combinator::kChild && complex.compoundCount == 1) {
                for (NodeId at = tree::FirstElementChild(document_, element); at != kNoNode;
                     at = tree::NextElement(document_, at)) {
                    if (test(at)) return true;
                }
                continue;
            }
            for (NodeId at = tree::FirstElementChild(document_, element); at != kNoNode;
                 at = tree::NextInside(document_, at, element)) {
                if (test(at)) return true;
            }
            continue;
        }
        for (NodeId sibling = tree::NextElement(document_, element); sibling != kNoNode;
             sibling = tree::NextElement(document_, sibling)) {
            if (test(sibling)) return true;
            if (!deep) continue;
            for (NodeId at = tree::FirstElementChild(document_, sibling); at != kNoNode;
                 at = tree::NextInside(document_, at, sibling)) {
                if (test(at)) return true;
            }
        }
    }
    return false;
}

bool SelectorMatcher::MatchNth(const SimpleSelector& simple, NodeId element,
                               const Context& context) const {
    const Node& node = document_[element];
    const bool ofType =
        simple.pseudo == PseudoClass::kNthOfType || simple.pseudo == PseudoClass::kNthLastOfType ||
        simple.pseudo == PseudoClass::kFirstOfType || simple.pseudo == PseudoClass::kLastOfType;
    const bool fromEnd = simple.pseudo == PseudoClass::kNthLastChild ||
                         simple.pseudo == PseudoClass::kNthLastOfType ||
                         simple.pseudo == PseudoClass::kLastChild ||
                         simple.pseudo == PseudoClass::kLastOfType;
    if (simple.list != kNoList && !MatchList(simple.list, element, context)) return false;
    int index = 1;
    for (NodeId at = fromEnd ? tree::NextElement(document_, element)
                             : tree::PreviousElement(document_, element);
         at != kNoNode;
         at = fromEnd ? tree::NextElement(document_, at) : tree::PreviousElement(document_, at)) {
        if (ofType && !SameType(document_[at], node)) continue;
        if (simple.list != kNoList && !MatchList(simple.list, at, context)) continue;
        ++index;
    }
    return Nth(simple.a, simple.b, index);
}

bool SelectorMatcher::MatchPseudoClass(const SimpleSelector& simple, NodeId element,
                                       const Context& context) const {
    using state::Validity;
    const Node& node = document_[element];
    switch (simple.pseudo) {
        case PseudoClass::kNever: return false;
        case PseudoClass::kRoot: return node.parent == document_.Root();
        case PseudoClass::kScope:
            return context.scopeRoot != kNoNode ? element == context.scopeRoot
                                                : node.parent == document_.Root();
        case PseudoClass::kEmpty:
            for (NodeId at = node.firstChild; at != kNoNode; at = document_[at].nextSibling) {
                const Node& child = document_[at];
                if (child.inTemplateContents) continue;
                if (child.kind == Node::Kind::kElement) return false;
                if (child.kind == Node::Kind::kText && !child.text.empty()) return false;
            }
            return true;
        case PseudoClass::kFirstChild: return tree::PreviousElement(document_, element) == kNoNode;
        case PseudoClass::kLastChild: return tree::NextElement(document_, element) == kNoNode;
        case PseudoClass::kOnlyChild:
            return tree::PreviousElement(document_, element) == kNoNode &&
                   tree::NextElement(document_, element) == kNoNode;
        case PseudoClass::kFirstOfType:
        case PseudoClass::kLastOfType: {
            SimpleSelector first = {};
            first.pseudo = simple.pseudo;
            first.b = 1;
            return MatchNth(first, element, context);
        }
        case PseudoClass::kOnlyOfType: {
            SimpleSelector only = {};
            only.b = 1;
            only.pseudo = PseudoClass::kFirstOfType;
            if (!MatchNth(only, element, context)) return false;
            only.pseudo = PseudoClass::kLastOfType;
            return MatchNth(only, element, context);
        }
        case PseudoClass::kNthChild:
        case PseudoClass::kNthLastChild:
        case PseudoClass::kNthOfType:
        case PseudoClass::kNthLastOfType: return MatchNth(simple, element, context);
        case PseudoClass::kNot: return !MatchList(simple.list, element, context);
        case PseudoClass::kIs:
        case PseudoClass::kNesting: return MatchList(simple.list, element, context);
        case PseudoClass::kHas: return MatchHas(simple.list, element, context);
        case PseudoClass::kLink:
        case PseudoClass::kVisited: {
            if (!state::IsLink(document_[element])) return false;
            linkStateRead_ = true;
            const LinkState wanted =
                simple.pseudo == PseudoClass::kLink ? LinkState::kUnvisited : LinkState::kVisited;
            return context.link == wanted;
        }
        case PseudoClass::kAnyLink: return state::IsLink(document_[element]);
        case PseudoClass::kChecked: return state::IsChecked(document_, element);
        case PseudoClass::kIndeterminate: return state::IsIndeterminate(document_, element);
        case PseudoClass::kDefault: return state::IsDefault(document_, element);
        case PseudoClass::kDisabled: return state::IsDisabled(document_, element);
        case PseudoClass::kEnabled: return state::IsEnabled(document_, element);
        case PseudoClass::kRequired: return state::IsRequired(document_, element);
        case PseudoClass::kOptional: return state::IsOptional(document_, element);
        case PseudoClass::kReadOnly: return !state::IsReadWrite(document_, element);
        case PseudoClass::kReadWrite: return state::IsReadWrite(document_, element);
        case PseudoClass::kPlaceholderShown: return state::IsPlaceholderShown(document_, element);
        case PseudoClass::kValid: return state::ValidityOf(document_, element) == Validity::kValid;
        case PseudoClass::kInvalid:
            return state::ValidityOf(document_, element) == Validity::kInvalid;
        case PseudoClass::kInRange: return state::RangeOf(document_, element) == Validity::kValid;
        case PseudoClass::kOutOfRange:
            return state::RangeOf(document_, element) == Validity::kInvalid;
        case PseudoClass::kOpen: return state::IsOpen(document_, element);
        case PseudoClass::kDefined: return state::IsDefined(document_, element);
        case PseudoClass::kLang:
            if (!defaultLanguage_) defaultLanguage_ = state::DefaultLanguage(document_);
            return state::MatchesLang(document_, element, simple.value, *defaultLanguage_);
        case PseudoClass::kDirLtr: return !state::IsRightToLeft(document_, element);
        case PseudoClass::kDirRtl: return state::IsRightToLeft(document_, element);
    }
    return false;
}

}  // namespace tintframe::css
