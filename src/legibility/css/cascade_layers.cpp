#include "legibility/css/cascade_layers.h"

namespace tintframe::css {

CascadeLayers::CascadeLayers() : layers_(2), ranks_(2, 0) {}

std::uint32_t CascadeLayers::Declare(std::uint32_t parent, std::string_view name) {
    for (const std::uint32_t sublayer : layers_[parent].sublayers) {
        if (layers_[sublayer].name == name) return sublayer;
    }
    const auto layer = static_cast<std::uint32_t>(layers_.size());
    layers_.push_back({std::string(name), {}});
    layers_[parent].sublayers.push_back(layer);
    ranks_.push_back(0);
    return layer;
}

std::uint32_t CascadeLayers::DeclareAnonymous(std::uint32_t parent) {
    const auto layer = static_cast<std::uint32_t>(layers_.size());
    layers_.push_back({});
    layers_[parent].sublayers.push_back(layer);
    ranks_.push_back(0);
    return layer;
}

std::uint32_t CascadeLayers::RankFrom(std::uint32_t layer, std::uint32_t next) {
    // Each layer after all its sublayers, walked with a stack of its own:
    // a name of many parts makes a tree as deep.
    struct Visit {
        std::uint32_t layer;
        std::size_t sublayer;
    };
    std::vector<Visit> stack = {{layer, 0}};
    while (!stack.empty()) {
        Visit& top = stack.back();
        const std::vector<std::uint32_t>& sublayers = layers_[top.layer].sublayers;
        if (top.sublayer < sublayers.size()) {
            const std::uint32_t sublayer = sublayers[top.sublayer++];
            stack.push_back({sublayer, 0});
            continue;
        }
        ranks_[top.layer] = next++;
        stack.pop_back();
    }
    return next;
}

void CascadeLayers::Rank() {
    RankFrom(Root(Origin::kUserAgent), 0);
    RankFrom(Root(Origin::kAuthor), 0);
}

}  // namespace tintframe::css
