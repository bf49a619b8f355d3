#include "legibility/page_walk/element_kinds.h"

#include <string_view>

namespace tintframe::walk {

bool IsReplaced(const html::Node& node) {
    if (node.ns != html::Namespace::kHtml) return false;
    using enum html::Tag;
    switch (node.tag) {
        case kImg:
        case kIframe:
        case kEmbed:
        case kFrame: return true;
        case kObject: return node.Find("data") != nullptr;
        case kUnknown: {
            // Names tree construction has no rule of its own for.
            const std::string_view n = node.name;
            return n == "video" || n == "audio" || n == "canvas" || n == "meter" || n == "progress";
        }
        default: return false;
    }
}

}  // namespace tintframe::walk
