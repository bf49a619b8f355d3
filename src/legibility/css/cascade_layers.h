#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "legibility/css/style_sheet.h"

namespace tintframe::css {

// The cascade layers of each origin (CSS Cascade 5, section 6.4), as a
// tree: each layer's sublayers in the order they were first declared.
// Layers rank in that order, a layer's own rules above its sublayers, and
// the rules outside every layer (the tree's root) above all.
class CascadeLayers {
public:
    CascadeLayers();

    std::uint32_t Root(Origin origin) const { return origin == Origin::kAuthor ? 1 : 0; }
    // The sublayer of that name, declared now if it was not yet.
    std::uint32_t Declare(std::uint32_t parent, std::string_view name);
    // A layer without a name: a new one each time.
    std::uint32_t DeclareAnonymous(std::uint32_t parent);

    // Ranks every layer again after new ones were declared: the larger,
    // the later in the cascade's order for normal declarations.
    void Rank();
    std::uint32_t RankOf(std::uint32_t layer) const { return ranks_[layer]; }

private:
    struct Layer {
        std::string name;  // empty for an anonymous layer
        std::vector<std::uint32_t> sublayers;
    };
    std::uint32_t RankFrom(std::uint32_t layer, std::uint32_t next);

    std::vector<Layer> layers_;
    std::vector<std::uint32_t> ranks_;
};

}  // namespace tintframe::css
