#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tintframe::css {

// Where a computed value was written: lists of stretches of the page, kept
// flat so that each colour of a large page costs no allocation of its own.
// Only stretches inside the editor's HTML are kept; the program's own head
// and the browser's style sheet are no place a user can rewrite.
class Provenance {
public:
    using Id = std::uint32_t;
    static constexpr Id kNone = 0;

    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    // `begin` and `end` bound the editor's HTML in the page.
    Provenance(std::size_t begin, std::size_t end);

    // A list of the one stretch, or none outside the editor's HTML.
    Id Of(std::size_t offset, std::size_t length);
    // The stretches of both.
    Id Merge(Id a, Id b);

    const Span* begin(Id id) const { return spans_.data() + lists_[id].first; }
    const Span* end(Id id) const { return begin(id) + lists_[id].count; }

private:
    struct List {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    std::size_t begin_;
    std::size_t end_;
    std::vector<Span> spans_;
    std::vector<List> lists_;
};

}  // namespace tintframe::css
