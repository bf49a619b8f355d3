#include "legibility/css/ancestor_filter.h"

#include "legibility/css/element_tree.h"
#include "legibility/css/text_match.h"

namespace tintframe::css {

std::uint32_t FilterHash(std::string_view name) {
    const std::uint64_t hash = HashText(name, true);
    return static_cast<std::uint32_t>(hash ^ hash >> 32);
}

void AncestorFilters::AddOwnNames(html::NodeId element, AncestorFilter& filter) const {
    const html::Node& node = document_[element];
    filter.Add(FilterHash(node.name));
    for (const html::Attribute& attribute : node.attributes) {
        if (std::string_view(attribute.name) == "id") {
            filter.Add(FilterHash(attribute.value));
        } else if (std::string_view(attribute.name) == "class") {
            const std::string_view classes = attribute.value;
            std::size_t pos = 0;
            while (pos < classes.size()) {
                const auto space = [](char c) {
                    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
                };
                while (pos < classes.size() && space(classes[pos])) ++pos;
                const std::size_t start = pos;
                while (pos < classes.size() && !space(classes[pos])) ++pos;
                if (pos > start)
                    filter.Add(FilterHash(classes.substr(start, pos - start)));
            }
        }
    }
}

const AncestorFilter& AncestorFilters::Of(html::NodeId element) {
    if (filters_.size() != document_.nodes.size()) {
        filters_.assign(document_.nodes.size(), AncestorFilter{});
        ready_.assign(document_.nodes.size(), false);
    }
    const html::NodeId parent = tree::ParentElement(document_, element);
    if (parent == html::kNoNode) return none_;
    // Up to the nearest element whose filter is made, then down again.
    chain_.clear();
    for (html::NodeId at = parent; at != html::kNoNode && !ready_[at];
         at = tree::ParentElement(document_, at)) {
        chain_.push_back(at);
    }
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        const html::NodeId above = tree::ParentElement(document_, *it);
        AncestorFilter filter;
        if (above != html::kNoNode) filter = filters_[above];
        AddOwnNames(*it, filter);
        filters_[*it] = filter;
        ready_[*it] = true;
    }
    return filters_[parent];
}

}  // namespace tintframe::css
