// The system colours of CSS Color 4, the deprecated ones among them, with
// the values headless Chromium gives them in its default light scheme
// (forced colours off); and -webkit-link and -webkit-activelink, which
// Chromium still takes in a page's style.
#include <algorithm>
#include <array>

#include "legibility/colour/colour_parsing.h"

namespace tintframe::colour {
namespace {

struct SystemColourEntry {
    std::string_view name;  // lower case, in order
    Rgba colour;
};

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kButtonGrey{0xEF, 0xEF, 0xEF, 255};
constexpr Rgba kGreyText{0x80, 0x80, 0x80, 255};

constexpr std::array<SystemColourEntry, 44> kSystemColours = {{
    {"-webkit-activelink", {0xFF, 0x00, 0x00, 255}},
    {"-webkit-link", {0x00, 0x00, 0xEE, 255}},
    {"accentcolor", {0x00, 0x75, 0xFF, 255}},
    {"accentcolortext", kWhite},
    {"activeborder", kBlack},
    {"activecaption", kWhite},
    {"activetext", {0xFF, 0x00, 0x00, 255}},
    {"appworkspace", kWhite},
    {"background", kWhite},
    {"buttonborder", kBlack},
    {"buttonface", kButtonGrey},
    {"buttonhighlight", kButtonGrey},
    {"buttonshadow", kButtonGrey},
    {"buttontext", kBlack},
    {"canvas", kWhite},
    {"canvastext", kBlack},
    {"captiontext", kBlack},
    {"field", kWhite},
    {"fieldtext", kBlack},
    {"graytext", kGreyText},
    // 80% opaque.
    {"highlight", {0x00, 0x41, 0xC6, 204}},
    {"highlighttext", kWhite},
    {"inactiveborder", kBlack},
    {"inactivecaption", kWhite},
    {"inactivecaptiontext", kGreyText},
    {"infobackground", kWhite},
    {"infotext", kBlack},
    {"linktext", {0x00, 0x00, 0xEE, 255}},
    {"mark", {0xFF, 0xFF, 0x00, 255}},
    {"marktext", kBlack},
    {"menu", kWhite},
    {"menutext", kBlack},
    {"scrollbar", kWhite},
    {"selecteditem", {0x19, 0x67, 0xD2, 255}},
    {"selecteditemtext", kWhite},
    {"threeddarkshadow", kBlack},
    {"threedface", kButtonGrey},
    {"threedhighlight", kBlack},
    {"threedlightshadow", kBlack},
    {"threedshadow", kBlack},
    {"visitedtext", {0x55, 0x1A, 0x8B, 255}},
    {"window", kWhite},
    {"windowframe", kBlack},
    {"windowtext", kBlack},
}};

}  // namespace

std::optional<Rgba> SystemColour(std::string_view name) {
    const auto found = std::lower_bound(
        kSystemColours.begin(), kSystemColours.end(), name,
        [](const SystemColourEntry& entry, std::string_view key) { return entry.name < key; });
    if (found == kSystemColours.end() || found->name != name) return std::nullopt;
    return found->colour;
}

}  // namespace tintframe::colour
