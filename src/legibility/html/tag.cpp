#include "legibility/html/tag.h"

#include <array>
#include <initializer_list>

namespace tintframe::html {
namespace {

constexpr std::size_t kTags = static_cast<std::size_t>(Tag::kCount);

// In the order of the enumeration.
constexpr std::array<std::string_view, kTags> kNames = {
    "",           "a",
    "address",    "annotation-xml",
    "applet",     "area",
    "article",    "aside",
    "b",          "base",
    "basefont",   "bgsound",
    "big",        "blockquote",
    "body",       "br",
    "button",     "caption",
    "center",     "code",
    "col",        "colgroup",
    "dd",         "desc",
    "details",    "dialog",
    "dir",        "div",
    "dl",         "dt",
    "em",         "embed",
    "fieldset",   "figcaption",
    "figure",     "font",
    "footer",     "foreignobject",
    "form",       "frame",
    "frameset",   "h1",
    "h2",         "h3",
    "h4",         "h5",
    "h6",         "head",
    "header",     "hgroup",
    "hr",         "html",
    "i",          "iframe",
    "image",      "img",
    "input",      "keygen",
    "li",         "link",
    "listing",    "main",
    "malignmark", "marquee",
    "math",       "menu",
    "meta",       "mglyph",
    "mi",         "mn",
    "mo",         "ms",
    "mtext",      "nav",
    "nobr",       "noembed",
    "noframes",   "noscript",
    "object",     "ol",
    "optgroup",   "option",
    "p",          "param",
    "plaintext",  "pre",
    "rb",         "rp",
    "rt",         "rtc",
    "ruby",       "s",
    "script",     "search",
    "section",    "select",
    "small",      "source",
    "span",       "strike",
    "strong",     "style",
    "sub",        "summary",
    "sup",        "svg",
    "table",      "tbody",
    "td",         "template",
    "textarea",   "tfoot",
    "th",         "thead",
    "title",      "tr",
    "track",      "tt",
    "u",          "ul",
    "var",        "wbr",
    "xmp",
};

// An open-addressed table of the names, for a lookup per tag without a
// search: slot by a hash of the length and three of the bytes.
constexpr std::size_t kSlots = 512;

constexpr std::size_t NameHash(std::string_view name) {
    const auto byte = [&name](std::size_t i) { return static_cast<unsigned char>(name[i]); };
    return (name.size() * 131 + byte(0) * 31 + byte(name.size() - 1) * 7 + byte(name.size() / 2)) %
           kSlots;
}

constexpr std::array<std::uint8_t, kSlots> MakeNameTable() {
    std::array<std::uint8_t, kSlots> table{};
    for (std::size_t tag = 1; tag < kTags; ++tag) {
        std::size_t slot = NameHash(kNames[tag]);
        while (table[slot] != 0) slot = (slot + 1) % kSlots;
        table[slot] = static_cast<std::uint8_t>(tag);
    }
    return table;
}

constexpr std::array<std::uint8_t, kSlots> kNameTable = MakeNameTable();

// Each name as two words, zero-padded: a lookup compares words, not bytes.
struct NameWords {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
};
constexpr std::size_t kMaxNameLength = 16;

constexpr NameWords WordsOf(std::string_view name) {
    NameWords words;
    for (std::size_t i = 0; i < name.size() && i < kMaxNameLength; ++i) {
        const std::uint64_t byte = static_cast<unsigned char>(name[i]);
        (i < 8 ? words.first : words.second) |= byte << (8 * (i % 8));
    }
    return words;
}

constexpr std::array<NameWords, kTags> MakeNameWords() {
    std::array<NameWords, kTags> words{};
    for (std::size_t tag = 1; tag < kTags; ++tag) words[tag] = WordsOf(kNames[tag]);
    return words;
}

constexpr std::array<NameWords, kTags> kNameWords = MakeNameWords();
static_assert([] {
    for (const std::string_view name : kNames) {
        if (name.size() > kMaxNameLength) return false;
    }
    return true;
}());

enum Flag : std::uint16_t {
    kSpecial = 1 << 0,
    kFormatting = 1 << 1,
    kImpliedEnd = 1 << 2,
    kImpliedEndThoroughly = 1 << 3,
    kDefaultScope = 1 << 4,
    kTableScope = 1 << 5,
    kBreakout = 1 << 6,
    kHeading = 1 << 7,
};

using Flags = std::array<std::uint16_t, kTags>;

constexpr void Mark(Flags& flags, std::initializer_list<Tag> tags, Flag flag) {
    for (const Tag tag : tags) flags[static_cast<std::size_t>(tag)] |= flag;
}

constexpr Flags MakeHtmlFlags() {
    Flags flags{};
    using enum Tag;
    Mark(flags,
         {kAddress,    kApplet,  kArea,   kArticle, kAside,     kBase,     kBasefont, kBgsound,
          kBlockquote, kBody,    kBr,     kButton,  kCaption,   kCenter,   kCol,      kColgroup,
          kDd,         kDetails, kDir,    kDiv,     kDl,        kDt,       kEmbed,    kFieldset,
          kFigcaption, kFigure,  kFooter, kForm,    kFrame,     kFrameset, kH1,       kH2,
          kH3,         kH4,      kH5,     kH6,      kHead,      kHeader,   kHgroup,   kHr,
          kHtml,       kIframe,  kImg,    kInput,   kKeygen,    kLi,       kLink,     kListing,
          kMain,       kMarquee, kMenu,   kMeta,    kNav,       kNoembed,  kNoframes, kNoscript,
          kObject,     kOl,      kP,      kParam,   kPlaintext, kPre,      kScript,   kSection,
          kSelect,     kSource,  kStyle,  kSummary, kTable,     kTbody,    kTd,       kTemplate,
          kTextarea,   kTfoot,   kTh,     kThead,   kTitle,     kTr,       kTrack,    kUl,
          kWbr,        kXmp},
         kSpecial);
    // Chromium closes a paragraph at <search> but keeps it out of the special
    // category the standard now puts it in.
    Mark(flags, {kA, kB, kBig, kCode, kEm, kFont, kI, kNobr, kS, kSmall, kStrike, kStrong, kTt, kU},
         kFormatting);
    Mark(flags, {kDd, kDt, kLi, kOptgroup, kOption, kP, kRb, kRp, kRt, kRtc},
         static_cast<Flag>(kImpliedEnd | kImpliedEndThoroughly));
    Mark(flags, {kCaption, kColgroup, kTbody, kTd, kTfoot, kTh, kThead, kTr},
         kImpliedEndThoroughly);
    // Chromium's customizable <select> makes select a scope boundary.
    Mark(flags, {kApplet, kCaption, kHtml, kTable, kTd, kTh, kMarquee, kObject, kSelect, kTemplate},
         kDefaultScope);
    Mark(flags, {kHtml, kTable, kTemplate}, kTableScope);
    Mark(flags,
         {kB,     kBig,   kBlockquote, kBody,   kBr,   kCenter, kCode,  kDd, kDiv,  kDl,   kDt,
          kEm,    kEmbed, kH1,         kH2,     kH3,   kH4,     kH5,    kH6, kHead, kHr,   kI,
          kImg,   kLi,    kListing,    kMenu,   kMeta, kNobr,   kOl,    kP,  kPre,  kRuby, kS,
          kSmall, kSpan,  kStrong,     kStrike, kSub,  kSup,    kTable, kTt, kU,    kUl,   kVar},
         kBreakout);
    Mark(flags, {kH1, kH2, kH3, kH4, kH5, kH6}, kHeading);
    return flags;
}

constexpr Flags kHtmlFlags = MakeHtmlFlags();

bool Has(Tag tag, Flag flag) {
    return (kHtmlFlags[static_cast<std::size_t>(tag)] & flag) != 0;
}

// MathML mi, mo, mn, ms, mtext, annotation-xml and SVG foreignObject, desc,
// title: special, and each a boundary of every scope but table scope.
bool IsForeignBoundary(ElementKind element) {
    using enum Tag;
    switch (element.ns) {
        case Namespace::kMathMl:
            return element.tag == kMi || element.tag == kMo || element.tag == kMn ||
                   element.tag == kMs || element.tag == kMtext || element.tag == kAnnotationXml;
        case Namespace::kSvg:
            return element.tag == kForeignObject || element.tag == kDesc || element.tag == kTitle;
        case Namespace::kHtml: return false;
    }
    return false;
}

}  // namespace

Tag LookupTag(std::string_view lowerCaseName) {
    if (lowerCaseName.empty() || lowerCaseName.size() > kMaxNameLength) return Tag::kUnknown;
    const NameWords words = WordsOf(lowerCaseName);
    for (std::size_t slot = NameHash(lowerCaseName);; slot = (slot + 1) % kSlots) {
        const std::uint8_t tag = kNameTable[slot];
        if (tag == 0) return Tag::kUnknown;
        // No name holds a NUL byte, so equal words are equal names.
        if (kNameWords[tag].first == words.first && kNameWords[tag].second == words.second &&
            kNames[tag].size() == lowerCaseName.size()) {
            return static_cast<Tag>(tag);
        }
    }
}

std::string_view TagName(Tag tag) {
    return kNames[static_cast<std::size_t>(tag)];
}

bool IsSpecial(ElementKind element) {
    if (element.ns == Namespace::kHtml) return Has(element.tag, kSpecial);
    return IsForeignBoundary(element);
}

bool IsFormatting(Tag tag) {
    return Has(tag, kFormatting);
}

bool IsHeading(Tag tag) {
    return Has(tag, kHeading);
}

bool HasImpliedEndTag(ElementKind element) {
    return element.ns == Namespace::kHtml && Has(element.tag, kImpliedEnd);
}

bool HasImpliedEndTagThoroughly(ElementKind element) {
    return element.ns == Namespace::kHtml && Has(element.tag, kImpliedEndThoroughly);
}

bool BoundsScope(ElementKind element, Scope scope) {
    if (element.ns != Namespace::kHtml) return scope != Scope::kTable && IsForeignBoundary(element);
    switch (scope) {
        case Scope::kDefault: return Has(element.tag, kDefaultScope);
        case Scope::kListItem:
            return Has(element.tag, kDefaultScope) || element.tag == Tag::kOl ||
                   element.tag == Tag::kUl;
        case Scope::kButton: return Has(element.tag, kDefaultScope) || element.tag == Tag::kButton;
        case Scope::kTable: return Has(element.tag, kTableScope);
    }
    return false;
}

bool IsMathMlTextIntegrationPoint(ElementKind element) {
    using enum Tag;
    return element.ns == Namespace::kMathMl &&
           (element.tag == kMi || element.tag == kMo || element.tag == kMn || element.tag == kMs ||
            element.tag == kMtext);
}

bool BreaksOutOfForeignContent(Tag tag) {
    return Has(tag, kBreakout);
}

}  // namespace tintframe::html
