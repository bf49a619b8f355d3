#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "legibility/css/selector.h"
#include "legibility/html/document.h"
#include "text/code_page.h"

namespace tintframe::css {

// Matches selectors of a store against the elements of a page, right to
// left, as Selectors 4 section 17 describes.
class SelectorMatcher {
public:
    SelectorMatcher(const html::Document& document, const SelectorStore& store,
                    const CodePage& codePage)
        : document_(document), store_(store), codePage_(codePage) {}

    // `scopeRoot`: the element :scope stands for inside @scope; outside,
    // the page's root element. `pseudoElement`: the selector is matched for
    // the pseudo-element its subject names, of `element`.
    bool Matches(std::uint32_t complex, html::NodeId element, LinkState link,
                 html::NodeId scopeRoot = html::kNoNode, bool pseudoElement = false) const;
    bool MatchesList(std::uint32_t list, html::NodeId element, LinkState link,
                     html::NodeId scopeRoot = html::kNoNode) const;

    // Whether :link or :visited was asked of a link since the last
    // ForgetLinkStateRead(): when it was not, the other link state would
    // have given every answer the same.
    bool LinkStateRead() const { return linkStateRead_; }
    void ForgetLinkStateRead() const { linkStateRead_ = false; }

    // The id and class tests, as the page's mode compares them: ASCII case
    // does not count in quirks mode.
    bool QuirksMode() const { return document_.quirksMode; }

private:
    enum class Result : std::uint8_t {
        kMatch,
        kNoMatch,
        // No element further up the tree can match either: a descendant
        // combinator to the right need not try the next ancestor.
        kNoMatchAbove,
    };

    struct Context {
        LinkState link = LinkState::kUnvisited;
        html::NodeId anchor = html::kNoNode;     // the element :has() is tested on
        html::NodeId scopeRoot = html::kNoNode;  // what :scope stands for
        bool pseudoElement = false;              // its pseudo-element is what is matched
    };

    Result MatchFrom(const ComplexSelector& complex, std::uint32_t index, html::NodeId element,
                     const Context& context) const;
    bool MatchAnchor(Combinator anchor, html::NodeId element, html::NodeId target) const;
    bool MatchCompound(const Compound& compound, html::NodeId element,
                       const Context& context) const;
    bool MatchSimple(const SimpleSelector& simple, html::NodeId element,
                     const Context& context) const;
    bool MatchAttribute(const SimpleSelector& simple, const html::Node& element) const;
    bool MatchPseudoClass(const SimpleSelector& simple, html::NodeId element,
                          const Context& context) const;
    bool MatchList(std::uint32_t list, html::NodeId element, const Context& context) const;
    bool MatchHas(std::uint32_t list, html::NodeId element, const Context& context) const;
    bool MatchNth(const SimpleSelector& simple, html::NodeId element, const Context& context) const;
    bool HasClass(const html::Node& element, std::string_view name) const;

    const html::Document& document_;
    const SelectorStore& store_;
    const CodePage& codePage_;
    // Found once, when :lang() first needs it.
    mutable std::optional<std::string_view> defaultLanguage_;
    mutable bool linkStateRead_ = false;
};

// Whether an HTML element's attribute of this name compares its value
// without regard to ASCII case (the HTML Standard's list, section 4.16.2).
bool IsCaseBlindAttribute(std::string_view lowerName);

}  // namespace tintframe::css
