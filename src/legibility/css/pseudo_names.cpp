#include "legibility/css/pseudo_names.h"

#include <utility>

namespace tintframe::css {
namespace {

using P = PseudoClass;

// Pseudo-classes that static HTML decides, and those it never shows:
// interaction, focus, fullscreen, media playback, validation after the user
// typed, shadow trees, scrollbar parts, view transitions.
constexpr std::pair<std::string_view, PseudoClass> kPseudoClasses[] = {
    {"active", P::kNever},
    {"active-view-transition", P::kNever},
    {"any-link", P::kAnyLink},
    {"autofill", P::kNever},
    {"checked", P::kChecked},
    {"corner-present", P::kNever},
    {"current", P::kNever},
    {"decrement", P::kNever},
    {"default", P::kDefault},
    {"defined", P::kDefined},
    {"disabled", P::kDisabled},
    {"double-button", P::kNever},
    {"empty", P::kEmpty},
    {"enabled", P::kEnabled},
    {"end", P::kNever},
    {"first-child", P::kFirstChild},
    {"first-of-type", P::kFirstOfType},
    {"focus", P::kNever},
    {"focus-visible", P::kNever},
    {"focus-within", P::kNever},
    {"fullscreen", P::kNever},
    {"future", P::kNever},
    {"horizontal", P::kNever},
    {"host", P::kNever},
    {"hover", P::kNever},
    {"in-range", P::kInRange},
    {"increment", P::kNever},
    {"indeterminate", P::kIndeterminate},
    {"interest-source", P::kNever},
    {"interest-target", P::kNever},
    {"invalid", P::kInvalid},
    {"last-child", P::kLastChild},
    {"last-of-type", P::kLastOfType},
    {"link", P::kLink},
    {"modal", P::kNever},
    {"no-button", P::kNever},
    {"only-child", P::kOnlyChild},
    {"only-of-type", P::kOnlyOfType},
    {"open", P::kOpen},
    {"optional", P::kOptional},
    {"out-of-range", P::kOutOfRange},
    {"past", P::kNever},
    {"picture-in-picture", P::kNever},
    {"placeholder-shown", P::kPlaceholderShown},
    {"popover-open", P::kNever},
    {"read-only", P::kReadOnly},
    {"read-write", P::kReadWrite},
    {"required", P::kRequired},
    {"root", P::kRoot},
    {"scope", P::kScope},
    {"single-button", P::kNever},
    {"start", P::kNever},
    {"target", P::kNever},
    {"target-current", P::kNever},
    {"user-invalid", P::kNever},
    {"user-valid", P::kNever},
    {"valid", P::kValid},
    {"vertical", P::kNever},
    {"visited", P::kVisited},
    {"window-inactive", P::kNever},
    {"xr-overlay", P::kNever},
    {"-internal-autofill-selected", P::kNever},
    {"-internal-popover-in-top-layer", P::kNever},
    {"-webkit-any-link", P::kAnyLink},
    {"-webkit-autofill", P::kNever},
    {"-webkit-drag", P::kNever},
    {"-webkit-full-page-media", P::kNever},
    {"-webkit-full-screen", P::kNever},
    {"-webkit-full-screen-ancestor", P::kNever},
};

constexpr std::string_view kLegacyPseudoElements[] = {"after", "before", "first-letter",
                                                      "first-line"};

constexpr std::string_view kPseudoElements[] = {
    "after",           "backdrop",    "before",          "checkmark",
    "column",          "cue",         "details-content", "file-selector-button",
    "first-letter",    "first-line",  "grammar-error",   "marker",
    "picker-icon",     "placeholder", "scroll-marker",   "scroll-marker-group",
    "search-text",     "selection",   "spelling-error",  "target-text",
    "view-transition",
};

constexpr std::string_view kFunctionalPseudoElements[] = {
    "cue",
    "highlight",
    "part",
    "picker",
    "scroll-button",
    "slotted",
    "view-transition-group",
    "view-transition-group-children",
    "view-transition-image-pair",
    "view-transition-new",
    "view-transition-old",
    "cue-region",
};

template <std::size_t N>
bool Contains(const std::string_view (&names)[N], std::string_view name) {
    for (const std::string_view candidate : names) {
        if (candidate == name) return true;
    }
    return false;
}

}  // namespace

bool FindPseudoClass(std::string_view name, PseudoClass& out) {
    for (const auto& [candidate, pseudo] : kPseudoClasses) {
        if (candidate == name) {
            out = pseudo;
            return true;
        }
    }
    return false;
}

bool IsLegacyPseudoElement(std::string_view name) {
    return Contains(kLegacyPseudoElements, name);
}

bool IsPseudoElementName(std::string_view name, bool function) {
    if (name.starts_with("-webkit-")) return true;  // Chromium takes any such name
    if (function) return Contains(kFunctionalPseudoElements, name);
    return Contains(kPseudoElements, name);
}

bool PseudoElementMayFollow(std::string_view pseudoElement, std::string_view next) {
    return (pseudoElement == "before" || pseudoElement == "after") && next == "marker";
}

bool PseudoClassMayFollow(std::string_view pseudoElement, std::string_view pseudoClass) {
    if (pseudoElement.starts_with("-webkit-")) return true;
    return pseudoElement == "selection" && pseudoClass == "window-inactive";
}

}  // namespace tintframe::css
