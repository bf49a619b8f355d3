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
    for (const std::uint32_t sublayer : layers_[layer].sublayers) next = RankFrom(sublayer, next);
    ranks_[layer] = next;
    return next + 1;
}

void CascadeLayers::Rank() {
    RankFrom(Root(Origin::kUserAgent), 0);
    RankFrom(Root(Origin::kAuthor), 0);
}

}  // namespace tintframe::css
