#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "legibility/css/ancestor_filter.h"
#include "legibility/css/selector.h"
#include "legibility/css/text_match.h"
#include "legibility/html/document.h"
#include "text/ascii.h"

namespace tintframe::css {

// One selector of a rule's list, where the index keeps it, with names its
// subject's ancestors must have (see AncestorFilter).
struct IndexedSelector {
    std::uint32_t rule = 0;
    std::uint32_t complex = 0;
    std::array<std::uint32_t, 4> ancestorNames{};
    std::uint32_t ancestorNameCount = 0;

    bool MayMatchBelow(const AncestorFilter& filter) const {
        for (std::uint32_t i = 0; i < ancestorNameCount; ++i) {
            if (!filter.MayContain(ancestorNames[i])) return false;
        }
        return true;
    }
};

// The rules' selectors by their subject compound's id, else a class, else
// its type, else an attribute it must have, else whether it must be the
// root, else with those that may match any element: an element need only be
// tried against the selectors of its own id, classes, type and attributes.
class RuleIndex {
public:
    // Keeps the selectors whose subject is `target`: elements themselves,
    // or one of their pseudo-elements.
    RuleIndex(bool quirksMode, PseudoElement target = PseudoElement::kNone);

    bool Empty() const { return empty_; }

    // A quick look before ForEachCandidate: false when no selector can
    // match the element (most pseudo-elements' rules name a type alone,
    // as the browser's q::before does, so that is all a type needs).
    bool MayHaveCandidate(const html::Node& element) const {
        if (empty_) return false;
        if (!ids_.empty() || !classes_.empty() || !attributes_.empty() || !root_.empty() ||
            !universal_.empty()) {
            return true;
        }
        if (element.ns == html::Namespace::kHtml && element.tag != html::Tag::kUnknown) {
            return tags_.test(static_cast<std::size_t>(element.tag));
        }
        return !types_.empty();
    }

    void Add(const SelectorStore& store, std::uint32_t rule, std::uint32_t list);

    // Calls `visit` with every selector that may match the element (one
    // can come more than once, when an element repeats a class).
    template <typename Visit>
    void ForEachCandidate(const html::Node& element, Visit visit) const;

private:
    // Buckets by a hash of the name alone: two names of one hash share a
    // bucket, which costs a selector tried in vain and nothing more, since
    // the matcher checks every selector it is given.
    using Buckets = std::unordered_map<std::uint64_t, std::vector<IndexedSelector>>;

    std::uint64_t Key(std::string_view name, bool caseBlind) const {
        return HashText(name, caseBlind);
    }

    static void VisitBucket(const Buckets& buckets, std::uint64_t key, auto& visit) {
        const auto found = buckets.find(key);
        if (found == buckets.end()) return;
        for (const IndexedSelector& selector : found->second) visit(selector);
    }

    bool quirksMode_;
    PseudoElement target_;
    bool empty_ = true;
    std::bitset<256> tags_;  // the HTML tags type selectors name, for MayHaveCandidate
    Buckets ids_;
    Buckets classes_;
    Buckets types_;
    // By attribute name, ASCII case folded: few names, so searched in turn.
    std::vector<std::pair<std::uint64_t, std::vector<IndexedSelector>>> attributes_;
    std::vector<IndexedSelector> root_;
    std::vector<IndexedSelector> universal_;
};

template <typename Visit>
void RuleIndex::ForEachCandidate(const html::Node& element, Visit visit) const {
    for (const html::Attribute& attribute : element.attributes) {
        if (!attributes_.empty()) {
            const std::uint64_t key = Key(attribute.name, true);
            for (const auto& [name, selectors] : attributes_) {
                if (name != key) continue;
                for (const IndexedSelector& selector : selectors) visit(selector);
            }
        }
        if (std::string_view(attribute.name) == "id") {
            VisitBucket(ids_, Key(attribute.value, quirksMode_), visit);
        } else if (std::string_view(attribute.name) == "class") {
            ascii::ForEachWord(attribute.value, [&](std::string_view name) {
                VisitBucket(classes_, Key(name, quirksMode_), visit);
            });
        }
    }
    // Types by their lower-case names: HTML elements' are already.
    VisitBucket(types_, ElementNameHash(element), visit);
    if (element.parent == 0) {  // the document's own element
        for (const IndexedSelector& selector : root_) visit(selector);
    }
    for (const IndexedSelector& selector : universal_) visit(selector);
}

}  // namespace tintframe::css
