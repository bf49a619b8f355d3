#include "legibility/page_background.h"

#include <optional>
#include <string>

#include "legibility/colour_value.h"
#include "legibility/html_scanner.h"
#include "legibility/style_colour.h"

namespace tintframe {

Rgb PageBackground(std::string_view html, const CodePage& codePage) {
    constexpr Rgb kWhite{255, 255, 255};
    std::optional<std::string_view> style;
    std::optional<std::string_view> bgcolor;
    HtmlScanner scanner(html);
    for (auto token = scanner.Next(); token != HtmlScanner::Token::kEnd; token = scanner.Next()) {
        if (token != HtmlScanner::Token::kTag) continue;
        const HtmlTag& tag = scanner.Tag();
        if (tag.end || !tag.NameIs("body")) continue;
        if (const HtmlAttribute* found = tag.Find("style"); found && !style) style = found->value;
        if (const HtmlAttribute* found = tag.Find("bgcolor"); found && !bgcolor) {
            bgcolor = found->value;
        }
    }
    if (style) {
        if (const auto declared = StyleDeclaration(*style, "background-color", codePage)) {
            return CssColour(*declared).value_or(kWhite);
        }
    }
    if (bgcolor) {
        if (const auto colour = AttributeColour(*bgcolor)) return *colour;
    }
    return kWhite;
}

}  // namespace tintframe
