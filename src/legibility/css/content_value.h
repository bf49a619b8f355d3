#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The `content` property of ::before, ::after and ::marker, taken apart
// into what it draws.
namespace tintframe::css {

struct ContentItem {
    enum class Kind : std::uint8_t {
        kString,       // `text`, escapes resolved to characters where ASCII
        kAttr,         // the attribute named `text`, lower-case
        kCounter,      // counter() or counters(): a number unless its style is none
        kOpenQuote,    // open-quote
        kCloseQuote,   // close-quote
        kNoOpenQuote,  // no-open-quote: the depth only
        kNoCloseQuote,
        kImage,  // url(), a gradient: no text
    };
    Kind kind = Kind::kString;
    std::string text;
};

struct Content {
    bool normal = false;  // `normal`: ::before and ::after draw nothing, ::marker its list style
    bool none = false;
    std::vector<ContentItem> items;  // what is drawn, in order (alt text after "/" is not)
};

// A quoted CSS string's characters: an escaped ASCII character as itself,
// any other escaped one as a numeric character reference.
std::string StringText(std::string_view quoted);

// None for a value that is not valid for `content`.
std::optional<Content> ParseContent(std::string_view value);

}  // namespace tintframe::css
