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

// The filters of a page's elements, made along the chain of ancestors of
// the element asked last: elements are asked in tree order, so each
// element's names are hashed once for all its descendants, and nothing is
// kept per element of the page.
class AncestorFilters {
public:
    explicit AncestorFilters(const html::Document& document) : document_(document) {}

    // The filter of `element`'s ancestors (valid until the next call).
    const AncestorFilter& Of(html::NodeId element);

private:
    void AddOwnNames(html::NodeId element, AncestorFilter& filter) const;
    // Puts `element`, a child of the chain's last element (or a root), at
    // the chain's end.
    void Push(html::NodeId element);

    struct Level {
        html::NodeId element;
        AncestorFilter filter;  // its ancestors' names and its own
    };

    const html::Document& document_;
    std::vector<Level> chain_;  // the root-most first, each the parent of the next
    std::vector<html::NodeId> missing_;
    AncestorFilter none_;
};

}  // namespace tintframe::css
