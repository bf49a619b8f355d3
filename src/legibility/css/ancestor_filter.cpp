#include "legibility/css/ancestor_filter.h"

#include "legibility/css/element_tree.h"
#include "legibility/css/text_match.h"
#include "text/ascii.h"

namespace tintframe::css {

namespace {

std::uint32_t Folded(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash ^ hash >> 32);
}

}  // namespace

std::uint32_t FilterHash(std::string_view name) {
    return Folded(HashText(name, true));
}

void AncestorFilters::AddOwnNames(html::NodeId element, AncestorFilter& filter) const {
    const html::Node& node = document_[element];
    // A known tag's name is lower-case ASCII: its hash from the table is
    // the case-folded one the filter needs.
    const bool knownTag = node.ns == html::Namespace::kHtml && node.tag != html::Tag::kUnknown;
    filter.Add(knownTag ? Folded(ElementNameHash(node)) : FilterHash(node.name));
    for (const html::Attribute& attribute : node.attributes) {
        if (std::string_view(attribute.name) == "id") {
            filter.Add(FilterHash(attribute.value));
        } else if (std::string_view(attribute.name) == "class") {
            ascii::ForEachWord(attribute.value,
                               [&](std::string_view name) { filter.Add(FilterHash(name)); });
        }
    }
}

const AncestorFilter& AncestorFilters::Of(html::NodeId element) {
    const html::NodeId parent = tree::ParentElement(document_, element);
    if (parent == html::kNoNode) return none_;
    if (!chain_.empty() && chain_.back().element == parent) return chain_.back().filter;
    // One level down from the last element asked: the usual step.
    if (!chain_.empty() && tree::ParentElement(document_, parent) == chain_.back().element) {
        Push(parent);
        return chain_.back().filter;
    }
    // Up from the parent to the nearest element still on the chain, which
    // then ends there, and down again adding the ones that were not.
    missing_.clear();
    html::NodeId at = parent;
    for (; at != html::kNoNode; at = tree::ParentElement(document_, at)) {
        std::size_t level = chain_.size();
        while (level > 0 && chain_[level - 1].element != at) --level;
        if (level > 0) {
            chain_.resize(level);
            break;
        }
        missing_.push_back(at);
    }
    if (at == html::kNoNode) chain_.clear();
    for (auto it = missing_.rbegin(); it != missing_.rend(); ++it) Push(*it);
    return chain_.back().filter;
}

void AncestorFilters::Push(html::NodeId element) {
    Level level{element, chain_.empty() ? AncestorFilter{} : chain_.back().filter};
    AddOwnNames(element, level.filter);
    chain_.push_back(level);
}

}  // namespace tintframe::css
