// Fuzzes the style sheet reader: a sheet is read into a set and every
// element of a small page matched against it, and the same bytes are read
// as a style attribute. Nothing crashes or reads past the input (the input
// is not copied, so the sanitizer sees every read past it), tokens stand in
// order inside the input, and each declaration's value lies inside the
// input; a custom property's value is the input's bytes there.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "css_test_page.h"
#include "fuzz_check.h"
#include "legibility/css/style_sheet.h"
#include "legibility/css/tokenizer.h"
#include "text/code_page.h"

namespace {

using tintframe::ShiftJisCodePage;
namespace css = tintframe::css;

// Where the sheet stands in the page: offsets count from here.
constexpr std::size_t kBase = 1000;

void CheckDeclaration(const css::Declaration& declaration, std::string_view input) {
    FUZZ_CHECK(declaration.valueOffset >= kBase);
    const std::size_t offset = declaration.valueOffset - kBase;
    FUZZ_CHECK(offset <= input.size());
    FUZZ_CHECK(declaration.valueLength <= input.size() - offset);
    FUZZ_CHECK(!declaration.name.empty());
    if (declaration.name.starts_with("--")) {
        FUZZ_CHECK(declaration.value == input.substr(offset, declaration.valueLength));
    } else {
        FUZZ_CHECK(!declaration.value.empty());
    }
}

const tintframe::html::Document& Page() {
    static const tintframe::html::Document page = css::testing::BuildPage(
        "<div id=a class='x y'><style></style><p lang=en>t<a href=x>l</a></p><input "
        "required><template>"
        "<b class=x></b></template><svg><rect class=x></rect></svg></div><ul><li></li><li "
        "title=z></li></ul>",
        "", true);
    return page;
}

// The <style> inside the page's div, which an @scope without a prelude
// scopes to the div.
tintframe::html::NodeId StyleElement() {
    tintframe::html::NodeId style = tintframe::html::kNoNode;
    for (tintframe::html::NodeId id = 0; id < Page().nodes.size(); ++id) {
        if (Page()[id].IsHtml("style")) style = id;
    }
    return style;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const css::TokenList tokens = css::Tokenize(input, ShiftJisCodePage());
    std::size_t end = 0;
    for (const css::Token& token : tokens.tokens) {
        FUZZ_CHECK(token.offset >= end);
        FUZZ_CHECK(token.length > 0 && token.length <= size - token.offset);
        end = token.offset + token.length;
    }

    css::StyleSheetSet sheets(Page(), ShiftJisCodePage(), css::MediaContext{});
    sheets.Add(input, kBase, css::Origin::kAuthor, StyleElement());
    std::vector<css::MatchedDeclaration> matched;
    for (tintframe::html::NodeId id = 0; id < Page().nodes.size(); ++id) {
        if (Page()[id].kind != tintframe::html::Node::Kind::kElement) continue;
        for (const css::LinkState link : {css::LinkState::kUnvisited, css::LinkState::kVisited}) {
            matched.clear();
            sheets.Match(id, link, matched);
            for (const css::MatchedDeclaration& m : matched)
                CheckDeclaration(*m.declaration, input);
        }
    }

    for (const css::Declaration& declaration :
         css::ParseStyleAttribute(input, kBase, ShiftJisCodePage())) {
        CheckDeclaration(declaration, input);
    }
    return 0;
}
