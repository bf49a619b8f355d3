#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "legibility/html/document.h"

namespace tintframe::css {

// A Bloom filter of the ids, classes and type names of an element's
// ancestors: a selector that needs an ancestor of class "card" cannot match
// below no element of that class, and most descendant selectors are ruled
// out without walking up the tree.
struct AncestorFilter {
    std::array<std::uint64_t, 4> bits{};

    void Add(std::uint32_t hash) {
        Set(hash & 0xFF);
        Set(hash >> 8 & 0xFF);
    }
    bool MayContain(std::uint32_t hash) const { return Has(hash & 0xFF) && Has(hash >> 8 & 0xFF); }

private:
    void Set(std::uint32_t bit) { bits[bit >> 6] |= std::uint64_t{1} << (bit & 63); }
    bool Has(std::uint32_t bit) const { return (bits[bit >> 6] >> (bit & 63) & 1) != 0; }
};

// The hash a name goes into the filter by: ASCII case folded, so one hash
// serves both modes and every namespace (a filter only rules out).
std::uint32_t FilterHash(std::string_view name);

// The filters of a page's elements, each made once from its parent's.
class AncestorFilters {
public:
    explicit AncestorFilters(const html::Document& document) : document_(document) {}

    // The filter of `element`'s ancestors.
    const AncestorFilter& Of(html::NodeId element);

private:
    void AddOwnNames(html::NodeId element, AncestorFilter& filter) const;

    const html::Document& document_;
    // Each element's filter with its own names added, what its children
    // start from: a parent's names are hashed once, not once per child.
    std::vector<AncestorFilter> filters_;
    AncestorFilter none_;
    std::vector<bool> ready_;
    std::vector<html::NodeId> chain_;
};

}  // namespace tintframe::css
