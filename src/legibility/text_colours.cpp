#include "legibility/text_colours.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "legibility/ascii.h"
#include "legibility/colour_value.h"
#include "legibility/html_scanner.h"
#include "legibility/style_colour.h"

namespace tintframe {
namespace {

// The colour text takes inside an element.
struct Paint {
    enum class Kind { kDefault, kColour, kUnknown };
    Kind kind = Kind::kDefault;
    Rgb colour;
};

constexpr Paint kUnknownPaint{Paint::Kind::kUnknown, {}};

// Elements that never hold text: no end tag closes them.
bool IsVoid(const HtmlTag& tag) {
    constexpr std::array<std::string_view, 19> kNames = {
        "area", "base",  "basefont", "bgsound", "br",   "col",   "embed",  "frame", "hr", "image",
        "img",  "input", "keygen",   "link",    "meta", "param", "source", "track", "wbr"};
    return std::any_of(kNames.begin(), kNames.end(),
                       [&](std::string_view name) { return tag.NameIs(name); });
}

// The frame of the page; the editor's text is already inside its body.
bool IsPageFrame(const HtmlTag& tag) {
    return tag.NameIs("html") || tag.NameIs("head") || tag.NameIs("body");
}

bool HasVisibleText(std::string_view text) {
    constexpr std::string_view kNoBreakSpace = "&nbsp;";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (ascii::IsSpace(text[i])) continue;
        if (text.substr(i).starts_with(kNoBreakSpace)) {
            i += kNoBreakSpace.size() - 1;
            continue;
        }
        return true;
    }
    return false;
}

// FONT COLOR and BODY TEXT: empty says nothing; anything else paints.
std::optional<Paint> AttributePaint(const HtmlAttribute* attribute) {
    if (attribute == nullptr || ascii::Trim(attribute->value).empty()) return std::nullopt;
    if (const auto colour = AttributeColour(attribute->value)) {
        return Paint{Paint::Kind::kColour, *colour};
    }
    return kUnknownPaint;
}

std::optional<Paint> StylePaint(const HtmlAttribute* style, const CodePage& codePage) {
    if (style == nullptr) return std::nullopt;
    const StyleColour colour = StyleTextColour(style->value, codePage);
    switch (colour.kind) {
        case StyleColour::Kind::kColour: return Paint{Paint::Kind::kColour, colour.colour};
        case StyleColour::Kind::kUnreadable: return kUnknownPaint;
        case StyleColour::Kind::kNone: break;
    }
    return std::nullopt;
}

// What an element paints its text in; none when it keeps the paint around it.
std::optional<Paint> OwnPaint(const HtmlTag& tag, const CodePage& codePage) {
    if (const auto paint = StylePaint(tag.Find("style"), codePage)) return paint;
    if (tag.NameIs("font")) {
        if (const auto paint = AttributePaint(tag.Find("color"))) return paint;
    }
    if (tag.NameIs("a") && tag.Find("href") != nullptr) return kUnknownPaint;
    return std::nullopt;
}

std::string LowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = ascii::Lower(c);
    return lower;
}

class TextColourScan {
public:
    explicit TextColourScan(const CodePage& codePage) : codePage_(codePage) {}

    void StartTag(const HtmlTag& tag) {
        if (tag.NameIs("body")) {
            ReadBody(tag);
            return;
        }
        if (IsVoid(tag) || IsPageFrame(tag)) return;
        const std::optional<Paint> own = OwnPaint(tag, codePage_);
        if (own && own->kind == Paint::Kind::kColour) Add(own->colour);
        open_.push_back({LowerName(tag.name), own.value_or(CurrentPaint())});
        ++openCount_[open_.back().name];
    }

    // Closes the innermost open element of that name and all inside it; an
    // end tag with no such element open changes nothing.
    void EndTag(const HtmlTag& tag) {
        const auto found = openCount_.find(LowerName(tag.name));
        if (found == openCount_.end() || found->second == 0) return;
        while (true) {
            const bool match = open_.back().name == found->first;
            --openCount_[open_.back().name];
            open_.pop_back();
            if (match) return;
        }
    }

    void Text(std::string_view text) {
        if (!defaultTextAt_ && CurrentPaint().kind == Paint::Kind::kDefault &&
            HasVisibleText(text)) {
            defaultTextAt_ = colours_.size();
        }
    }

    // The colours found, with the default colour put where <BODY> set it
    // or text first showed it, now that every <BODY> has been seen.
    std::vector<Rgb> Finish() && {
        const auto [paint, setAt] = DefaultPaint();
        std::optional<std::size_t> at = setAt;
        if (defaultTextAt_ && (!at || *defaultTextAt_ < *at)) at = defaultTextAt_;
        if (!at || paint.kind != Paint::Kind::kColour) return std::move(colours_);
        return Place(std::move(colours_), paint.colour, *at);
    }

private:
    struct OpenElement {
        std::string name;  // lower case
        Paint paint;
    };

    // A place where a body attribute was first seen, in colours found so far.
    struct BodyAttribute {
        std::string_view value;
        std::size_t at;
    };

    struct DefaultColour {
        Paint paint;
        std::optional<std::size_t> setAt;  // where <BODY> set it; none for black
    };

    // Puts `colour` at `at` unless it is already there or before.
    static std::vector<Rgb> Place(std::vector<Rgb> colours, Rgb colour, std::size_t at) {
        const auto found = std::find(colours.begin(), colours.end(), colour);
        if (found != colours.end()) {
            if (static_cast<std::size_t>(found - colours.begin()) <= at) return colours;
            colours.erase(found);
        }
        colours.insert(colours.begin() + static_cast<std::ptrdiff_t>(at), colour);
        return colours;
    }

    Paint CurrentPaint() const { return open_.empty() ? Paint{} : open_.back().paint; }

    void Add(Rgb colour) {
        if (seen_.insert(Packed(colour)).second) colours_.push_back(colour);
    }

    // A browser adds each attribute of a <BODY> inside the page to the page's
    // body unless the body already has it: the first one counts.
    void ReadBody(const HtmlTag& tag) {
        if (!bodyStyle_) {
            if (const HtmlAttribute* style = tag.Find("style")) {
                bodyStyle_ = BodyAttribute{style->value, colours_.size()};
            }
        }
        if (!bodyText_) {
            if (const HtmlAttribute* text = tag.Find("text")) {
                bodyText_ = BodyAttribute{text->value, colours_.size()};
            }
        }
    }

    DefaultColour DefaultPaint() const {
        if (bodyStyle_) {
            const HtmlAttribute style{"style", bodyStyle_->value};
            if (const auto paint = StylePaint(&style, codePage_)) return {*paint, bodyStyle_->at};
        }
        if (bodyText_) {
            const HtmlAttribute text{"text", bodyText_->value};
            if (const auto paint = AttributePaint(&text)) return {*paint, bodyText_->at};
        }
        return {{Paint::Kind::kColour, {0, 0, 0}}, std::nullopt};
    }

    const CodePage& codePage_;
    std::vector<OpenElement> open_;
    std::unordered_map<std::string, std::size_t> openCount_;
    std::vector<Rgb> colours_;
    std::unordered_set<std::uint32_t> seen_;
    std::optional<std::size_t> defaultTextAt_;  // colours found before the first default text
    std::optional<BodyAttribute> bodyStyle_;
    std::optional<BodyAttribute> bodyText_;
};

}  // namespace

std::vector<Rgb> TextColours(std::string_view html, const CodePage& codePage) {
    TextColourScan scan(codePage);
    HtmlScanner scanner(html);
    for (auto token = scanner.Next(); token != HtmlScanner::Token::kEnd; token = scanner.Next()) {
        if (token == HtmlScanner::Token::kText) {
            scan.Text(scanner.Text());
        } else if (scanner.Tag().end) {
            scan.EndTag(scanner.Tag());
        } else {
            scan.StartTag(scanner.Tag());
        }
    }
    return std::move(scan).Finish();
}

PageColours TextColourPage(std::string_view html, const CodePage& codePage) {
    PageColours page;
    for (const Rgb colour : TextColours(html, codePage)) {
        page.runs.emplace_back().colour = Opaque(colour);
    }
    return page;
}

}  // namespace tintframe
