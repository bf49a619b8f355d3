#include "legibility/css/provenance.h"

#include <algorithm>

namespace tintframe::css {
namespace {

constexpr std::uint32_t kMaxSpans = 64;

}  // namespace

Provenance::Provenance(std::size_t begin, std::size_t end) : begin_(begin), end_(end) {
    lists_.push_back({});  // kNone: no stretch
}

Provenance::Id Provenance::Of(std::size_t offset, std::size_t length) {
    if (offset < begin_ || offset > end_ || length > end_ - offset) return kNone;
    lists_.push_back({static_cast<std::uint32_t>(spans_.size()), 1});
    spans_.push_back({offset, length});
    return static_cast<Id>(lists_.size() - 1);
}

Provenance::Id Provenance::Merge(Id a, Id b) {
    if (a == kNone || a == b) return b;
    if (b == kNone) return a;
    const List first = lists_[a];
    List second = lists_[b];
    // A value built on many others (currentColor down a deep tree) keeps
    // its first places only, so lists cannot grow with the tree's depth.
    if (first.count >= kMaxSpans) return a;
    second.count = std::min(second.count, kMaxSpans - first.count);
    const List merged{static_cast<std::uint32_t>(spans_.size()), first.count + second.count};
    // Appending from the vector itself: reserve first so nothing moves mid-copy.
    spans_.reserve(spans_.size() + merged.count);
    for (std::uint32_t i = 0; i < first.count; ++i) spans_.push_back(spans_[first.first + i]);
    for (std::uint32_t i = 0; i < second.count; ++i) spans_.push_back(spans_[second.first + i]);
    lists_.push_back(merged);
    return static_cast<Id>(lists_.size() - 1);
}

}  // namespace tintframe::css
