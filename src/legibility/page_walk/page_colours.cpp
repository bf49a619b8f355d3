#include "legibility/page_walk/page_colours.h"

#include <optional>
#include <string>
#include <vector>

#include "legibility/css/cascade.h"
#include "legibility/css/list_marker.h"
#include "legibility/css/presentational_hints.h"
#include "legibility/html/parse_document.h"
#include "legibility/page_walk/backing.h"
#include "legibility/page_walk/control_text.h"
#include "legibility/page_walk/page_style_sheets.h"
#include "legibility/page_walk/text_runs.h"
#include "test_page/page.h"
#include "text/char_walk.h"

namespace tintframe {
namespace {

using css::ComputedStyle;
using css::LinkState;
using html::Node;
using html::NodeId;

// Any reference does: the report reads the page as written for some image.
constexpr std::string_view kImageReference = "image";

enum class SvgContext : std::uint8_t {
    kNone,      // HTML content
    kGraphics,  // inside <svg>: shapes, no text drawn
    kText,      // inside <text>, <tspan>, <textPath>: text drawn in its fill
};

// One element being walked, with what its descendants need of it.
struct Frame {
    NodeId element = html::kNoNode;
    NodeId next = html::kNoNode;  // the next child to walk
    css::Styled styled;
    Backing backing;    // what lies behind the element's content
    float opacity = 1;  // the product of its and its ancestors' opacity
    LinkState state = LinkState::kUnvisited;
    SvgContext svg = SvgContext::kNone;
    bool drawsText = true;        // its text children are drawn (when visible)
    bool revisitVisited = false;  // a link: walked again as visited once done
    bool generates = false;       // may have ::before and ::after
};

bool IsReplaced(const Node& node) {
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

// Whether ::first-line and ::first-letter apply: a block container, as the
// browser's own sheet makes these elements, or a list item. A display given
// other than inline or list-item (flex, grid, table) is not told apart.
bool IsBlockContainer(const Node& node, css::Display display) {
    if (display == css::Display::kListItem) return true;
    if (display != css::Display::kShown || node.ns != html::Namespace::kHtml) return false;
    using enum html::Tag;
    switch (node.tag) {
        case kAddress:
        case kArticle:
        case kAside:
        case kBlockquote:
        case kBody:
        case kCaption:
        case kCenter:
        case kDd:
        case kDetails:
        case kDialog:
        case kDir:
        case kDiv:
        case kDl:
        case kDt:
        case kFieldset:
        case kFigcaption:
        case kFigure:
        case kFooter:
        case kForm:
        case kH1:
        case kH2:
        case kH3:
        case kH4:
        case kH5:
        case kH6:
        case kHeader:
        case kHgroup:
        case kListing:
        case kMain:
        case kMenu:
        case kNav:
        case kOl:
        case kP:
        case kPlaintext:
        case kPre:
        case kSearch:
        case kSection:
        case kTd:
        case kTh:
        case kUl:
        case kXmp: return true;
        default: return false;
    }
}

bool IsSvgNeverDrawn(std::string_view name) {
    for (const std::string_view n :
         {"defs", "symbol", "clipPath", "mask", "pattern", "marker", "linearGradient",
          "radialGradient", "filter", "title", "desc", "metadata", "style", "script"}) {
        if (name == n) return true;
    }
    return false;
}

bool IsSvgTextChild(std::string_view name) {
    return name == "tspan" || name == "textPath" || name == "a" || name == "tref";
}

bool Large(const ComputedStyle& style) {
    const float px = style.fontSize.px;
    return px >= 24 || (px >= 18.66f && style.fontWeight >= 700);
}

Rgba WithOpacity(Rgba colour, float opacity) {
    if (opacity < 1) {
        colour.alpha = static_cast<std::uint8_t>(colour.alpha * opacity + 0.5f);
    }
    return colour;
}

// Each node's place in tree order among elements and text nodes, by id:
// template contents are not counted, as a browser's tree does not hold them.
std::vector<std::uint32_t> TreeIndexes(const html::Document& document) {
    std::vector<std::uint32_t> index(document.nodes.size(), 0);
    std::uint32_t next = 0;
    NodeId id = document[document.Root()].firstChild;
    while (id != html::kNoNode) {
        const Node& node = document[id];
        const bool counted = !node.inTemplateContents;
        if (counted) index[id] = next++;
        if (counted && node.firstChild != html::kNoNode) {
            id = node.firstChild;
            continue;
        }
        while (id != html::kNoNode && document[id].nextSibling == html::kNoNode) {
            id = document[id].parent;
        }
        if (id != html::kNoNode) id = document[id].nextSibling;
    }
    return index;
}

// The printable ASCII of the first characters of `text`: what the browser's
// copy of the same text must agree with, whatever the code page.
constexpr std::size_t kCheckedChars = 64;
std::string CheckOf(const CodePage& codePage, std::string_view text) {
    std::string check;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size() && chars < kCheckedChars; ++chars) {
        const std::size_t length = codePage.CharLength(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        if (length == 1 && byte > 0x20 && byte < 0x7F) check += text[i];
        i += length;
    }
    return check;
}

class PageWalk {
public:
    PageWalk(const html::Document& document, css::Cascade& cascade, TextRunBuilder& runs,
             std::vector<PlacedText>& placed, const CodePage& codePage, const AnsiEncoder& encoder)
        : document_(document),
          cascade_(cascade),
          runs_(runs),
          placed_(placed),
          treeIndex_(TreeIndexes(document)),
          codePage_(codePage),
          encoder_(encoder) {}

    Rgb Walk();

private:
    // `unvisited`: in the visited pass, the link's style from the first.
    void Element(Frame& parent, NodeId id, bool visitedPass,
                 const ComputedStyle* unvisited = nullptr);
    void Text(const Frame& parent, NodeId id);
    // Which node's boxes a drawn text lies in.
    struct Place {
        NodeId node = html::kNoNode;
        PlacedText::Box box = PlacedText::Box::kText;
    };
    void Draw(std::string_view text, std::size_t offset, const Frame& frame, Rgba colour,
              css::Provenance::Id where, Place place);
    // Text a pseudo-element of the frame's element draws, in its own style.
    void DrawPseudo(std::string_view text, std::size_t offset, const Frame& frame,
                    const ComputedStyle& style, const Backing& under, Place place);
    void Placed(std::size_t run, Place place);
    void Placeholder(const Frame& frame, const ControlText& placeholder);
    // ::before or ::after of the frame's element.
    void Generated(const Frame& frame, css::PseudoElement which);
    // ::first-letter and ::first-line of a block, where a rule gives them a style.
    void FirstLineAndLetter(const Frame& frame);
    // A list item's marker; `outside` is what lies behind it outside the item.
    void Marker(const Frame& frame, const Backing& outside);
    // What a content value draws, and whether any of it is ink.
    std::string ContentText(const Node& node, const css::Content& content, bool& ink);
    // The first marker of the item's list style, as the page's text holds it.
    std::string ListMarkerText(const ComputedStyle& item) const;

    const html::Document& document_;
    css::Cascade& cascade_;
    TextRunBuilder& runs_;
    std::vector<PlacedText>& placed_;
    std::vector<std::uint32_t> treeIndex_;
    const CodePage& codePage_;
    const AnsiEncoder& encoder_;
    std::vector<Frame> stack_;
    Rgb pageBackground_{255, 255, 255};
    int quoteDepth_ = 0;  // open-quote less close-quote so far, in tree order
};

Rgb PageWalk::Walk() {
    Frame root;
    root.element = document_.Root();
    root.next = document_[root.element].firstChild;
    root.styled.style = css::Cascade::InitialStyle();
    // The canvas: white unless the page gives its root or body a colour.
    root.backing = {Backing::Kind::kOpaque, {255, 255, 255, 255}};
    stack_.push_back(std::move(root));
    while (!stack_.empty()) {
        Frame& frame = stack_.back();
        if (frame.next == html::kNoNode) {
            if (frame.generates) {
                frame.generates = false;
                Generated(frame, css::PseudoElement::kAfter);
            }
            if (frame.revisitVisited) {
                // The same link again as visited: both states can show.
                const NodeId link = frame.element;
                std::optional<ComputedStyle> unvisited;
                if (frame.state == LinkState::kUnvisited) unvisited = std::move(frame.styled.style);
                stack_.pop_back();
                Element(stack_.back(), link, true, unvisited ? &*unvisited : nullptr);
            } else {
                stack_.pop_back();
            }
            continue;
        }
        const NodeId id = frame.next;
        frame.next = document_[id].nextSibling;
        const Node& node = document_[id];
        if (node.kind == Node::Kind::kText) {
            Text(frame, id);
        } else if (node.kind == Node::Kind::kElement) {
            Element(frame, id, false);
        }
    }
    return pageBackground_;
}

void PageWalk::Element(Frame& parent, NodeId id, bool visitedPass, const ComputedStyle* unvisited) {
    const Node& node = document_[id];
    if (node.inTemplateContents) return;
    const bool html = node.ns == html::Namespace::kHtml;

    // Where the element stands decides whether it can draw at all.
    SvgContext svg = parent.svg;
    if (node.ns == html::Namespace::kSvg) {
        if (parent.svg == SvgContext::kNone) {
            if (node.name != "svg") return;
            svg = SvgContext::kGraphics;
        } else if (IsSvgNeverDrawn(node.name)) {
            return;
        } else if (parent.svg == SvgContext::kText) {
            if (!IsSvgTextChild(node.name)) return;
        } else if (node.name == "text") {
            svg = SvgContext::kText;
        } else if (node.name == "foreignObject") {
            svg = SvgContext::kNone;
        }
    } else if (parent.svg != SvgContext::kNone) {
        return;  // HTML or MathML directly in SVG is not drawn
    }

    const bool link = html && css::IsLink(node);
    const LinkState state = visitedPass ? LinkState::kVisited : parent.state;
    css::Styled styled = unvisited != nullptr
                             ? cascade_.ComputeVisited(id, parent.styled, *unvisited)
                             : cascade_.Compute(id, parent.styled, state);
    ComputedStyle& style = styled.style;
    if (id == cascade_.HtmlElement()) cascade_.SetRootFontSize(style.fontSize.px);
    if (id == cascade_.Body()) cascade_.SetBodyColour(style.colour);

    if (style.display == css::Display::kNone) return;
    // Replaced elements and form controls have no contents to show through.
    const bool control =
        node.Is(html::Tag::kInput) || node.Is(html::Tag::kSelect) || node.Is(html::Tag::kTextarea);
    if (style.display == css::Display::kContents && (control || IsReplaced(node))) return;
    const float opacity = parent.opacity * style.opacity;
    if (opacity <= 0) return;

    Frame frame;
    frame.element = id;
    frame.next = node.firstChild;
    frame.opacity = opacity;
    frame.state = state;
    frame.svg = svg;
    frame.drawsText = svg == SvgContext::kNone || (svg == SvgContext::kText && node.name != "svg");
    frame.backing = parent.backing;
    frame.revisitVisited = link && !visitedPass;

    // The element's own background, painted where it has a box and is
    // visible; the root's and the body's go to the canvas, which is painted
    // whatever their visibility.
    const bool canvas = id == cascade_.HtmlElement() || id == cascade_.Body();
    const bool paints = style.display != css::Display::kContents &&
                        (style.visibility == css::Visibility::kVisible || canvas) &&
                        node.ns != html::Namespace::kSvg;
    if (paints) {
        if (style.backgroundImage == css::BackgroundImage::kOther) {
            frame.backing = {Backing::Kind::kUnmeasured, {}};
        } else {
            const bool dropDownFace =
                style.nativeFace && node.Is(html::Tag::kSelect) && !IsListBox(node);
            const Rgba face = dropDownFace ? kDropDownFace : style.backgroundColour.rgba;
            frame.backing = PaintColour(frame.backing, WithOpacity(face, opacity));
            if (style.backgroundImage == css::BackgroundImage::kPageImage) {
                if (frame.backing.kind == Backing::Kind::kOpaque) {
                    pageBackground_ = frame.backing.colour.Channels();
                }
                frame.backing = {Backing::Kind::kImage, {}};
            }
        }
    }
    frame.styled = std::move(styled);
    const ComputedStyle& s = frame.styled.style;

    if (node.Is(html::Tag::kInput) || node.Is(html::Tag::kSelect)) {
        const ControlText text = TextOfControl(document_, id, encoder_);
        // A blank value draws no ink (an empty one shows the placeholder).
        const bool drawn = s.visibility == css::Visibility::kVisible && runs_.HasInk(text.text);
        if (drawn && text.kind == ControlText::Kind::kValue) {
            const css::TracedColour colour = css::Resolve(s.textFill, s.colour);
            Draw(text.text, text.offset, frame, colour.rgba, colour.provenance,
                 {id, PlacedText::Box::kElement});
        } else if (text.kind == ControlText::Kind::kPlaceholder) {
            Placeholder(frame, text);
        }
        if (text.kind != ControlText::Kind::kChildren) {
            frame.revisitVisited = false;
            return;
        }
    }
    if (node.Is(html::Tag::kTextarea)) {
        bool hasText = false;
        for (NodeId c = node.firstChild; c != html::kNoNode; c = document_[c].nextSibling) {
            if (document_[c].kind == Node::Kind::kText && runs_.HasInk(document_[c].text)) {
                hasText = true;
            }
        }
        if (!hasText) {
            const ControlText placeholder = TextareaPlaceholder(document_, id);
            if (placeholder.kind == ControlText::Kind::kPlaceholder)
                Placeholder(frame, placeholder);
        }
    }
    if (IsReplaced(node) || s.contentHidden) return;
    // Generated text is drawn once, in the walk as unvisited.
    const bool pseudoElements =
        html && svg == SvgContext::kNone && !control && state == LinkState::kUnvisited;
    if (pseudoElements && s.display == css::Display::kListItem) Marker(frame, parent.backing);
    frame.generates = pseudoElements && cascade_.MayGenerate(id);
    if (frame.generates) Generated(frame, css::PseudoElement::kBefore);
    if (pseudoElements && IsBlockContainer(node, s.display)) FirstLineAndLetter(frame);
    if (node.Is(html::Tag::kDetails) && !node.Find("open")) {
        // A closed details shows its first summary only.
        NodeId summary = html::kNoNode;
        for (NodeId c = node.firstChild; c != html::kNoNode; c = document_[c].nextSibling) {
            if (document_[c].Is(html::Tag::kSummary)) {
                summary = c;
                break;
            }
        }
        if (summary == html::kNoNode) return;
        frame.next = html::kNoNode;
        frame.revisitVisited = false;
        stack_.push_back(std::move(frame));
        Element(stack_.back(), summary, false);
        return;
    }
    stack_.push_back(std::move(frame));
}

void PageWalk::Text(const Frame& parent, NodeId id) {
    const Node& text = document_[id];
    if (!parent.drawsText || text.inTemplateContents) return;
    const ComputedStyle& s = parent.styled.style;
    if (s.visibility != css::Visibility::kVisible) return;
    if (!runs_.HasInk(text.text)) return;
    css::TracedColour colour;
    if (parent.svg == SvgContext::kText) {
        if (s.fill.kind == css::Paint::Kind::kNone) return;
        colour = css::Resolve(s.fill, s.colour);
        colour.rgba = WithOpacity(colour.rgba, s.fillOpacity);
    } else {
        colour = css::Resolve(s.textFill, s.colour);
    }
    Draw(text.text, text.offset, parent, colour.rgba, colour.provenance,
         {id, PlacedText::Box::kText});
}

void PageWalk::Placeholder(const Frame& frame, const ControlText& placeholder) {
    if (!runs_.HasInk(placeholder.text)) return;
    const std::optional<ComputedStyle> style =
        cascade_.ComputePseudo(frame.element, css::PseudoElement::kPlaceholder, frame.styled.style);
    if (!style) {
        // The browser's own sheet always gives one; without it, its grey.
        if (frame.styled.style.visibility != css::Visibility::kVisible) return;
        Draw(placeholder.text, placeholder.offset, frame, kPlaceholderColour,
             css::Provenance::kNone, {frame.element, PlacedText::Box::kElement});
        return;
    }
    DrawPseudo(placeholder.text, placeholder.offset, frame, *style, frame.backing,
               {frame.element, PlacedText::Box::kElement});
}

std::string PageWalk::ContentText(const Node& node, const css::Content& content, bool& ink) {
    // Quotes count their depth whether drawn or not.
    std::string text;
    ink = false;
    using Kind = css::ContentItem::Kind;
    for (const css::ContentItem& item : content.items) {
        switch (item.kind) {
            case Kind::kString:
                text += item.text;
                ink = ink || runs_.HasInk(item.text);
                break;
            case Kind::kAttr:
                if (const html::Attribute* attribute = node.Find(item.text)) {
                    text += attribute->value;
                    ink = ink || runs_.HasInk(attribute->value);
                }
                break;
            case Kind::kCounter:
                if (item.text != "none") {
                    text += '1';
                    ink = true;
                }
                break;
            case Kind::kOpenQuote:
                ++quoteDepth_;
                text += '"';
                ink = true;
                break;
            case Kind::kCloseQuote:
                if (quoteDepth_ > 0) {
                    --quoteDepth_;
                    text += '"';
                    ink = true;
                }
                break;
            case Kind::kNoOpenQuote: ++quoteDepth_; break;
            case Kind::kNoCloseQuote:
                if (quoteDepth_ > 0) --quoteDepth_;
                break;
            case Kind::kImage: break;
        }
    }
    return text;
}

std::string PageWalk::ListMarkerText(const ComputedStyle& item) const {
    if (item.listStyleType == css::ListStyleType::kString) {
        return item.listString != nullptr ? *item.listString : std::string();
    }
    std::string text;
    for (const char32_t c : css::FirstMarkerText(item.listStyleType)) {
        const auto wide = static_cast<WideChar>(c);  // all in the Basic Multilingual Plane
        if (!encoder_.TryEncode(WideStringView(&wide, 1), text)) {
            text += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
        }
    }
    return text;
}

void PageWalk::Generated(const Frame& frame, css::PseudoElement which) {
    css::Content content;
    const std::optional<ComputedStyle> style =
        cascade_.ComputePseudo(frame.element, which, frame.styled.style, &content);
    if (!style || content.normal || content.none || style->display == css::Display::kNone) return;
    const Node& node = document_[frame.element];
    bool ink = false;
    const std::string text = ContentText(node, content, ink);
    if (ink) {
        DrawPseudo(text, node.offset, frame, *style, frame.backing,
                   {frame.element, PlacedText::Box::kElement});
    }
}

void PageWalk::FirstLineAndLetter(const Frame& frame) {
    const NodeId block = frame.element;
    for (const css::PseudoElement which :
         {css::PseudoElement::kFirstLetter, css::PseudoElement::kFirstLine}) {
        if (!cascade_.MayMatchPseudo(which, block)) continue;
        std::optional<ComputedStyle> style =
            cascade_.ComputePseudo(block, which, frame.styled.style);
        if (!style) continue;
        // The block's first text with ink, where its first line begins;
        // not inside a control or a replaced element.
        const Node* first = nullptr;
        NodeId firstId = html::kNoNode;
        for (NodeId id = document_[block].firstChild; id != html::kNoNode;) {
            const Node& n = document_[id];
            if (n.kind == Node::Kind::kText && runs_.HasInk(n.text)) {
                first = &n;
                firstId = id;
                break;
            }
            const bool enter = n.kind == Node::Kind::kElement && n.ns == html::Namespace::kHtml &&
                               !IsReplaced(n) && !n.Is(html::Tag::kInput) &&
                               !n.Is(html::Tag::kSelect) && !n.Is(html::Tag::kTextarea) &&
                               !n.Is(html::Tag::kScript) && !n.Is(html::Tag::kStyle) &&
                               n.firstChild != html::kNoNode;
            if (enter) {
                id = n.firstChild;
                continue;
            }
            while (id != block && document_[id].nextSibling == html::kNoNode) {
                id = document_[id].parent;
            }
            id = id == block ? html::kNoNode : document_[id].nextSibling;
        }
        if (first == nullptr) continue;
        // Both take colours, fonts, backgrounds and visibility; only the
        // first letter its opacity too, as Chromium draws them.
        if (which == css::PseudoElement::kFirstLine) style->opacity = 1;
        std::string_view text = first->text;
        if (which == css::PseudoElement::kFirstLetter) {
            const std::size_t start = text.find_first_not_of(" \t\n\f\r");
            text = text.substr(start, CharLengthAt(codePage_, text, start));
        }
        DrawPseudo(text, first->offset, frame, *style, frame.backing,
                   {firstId, PlacedText::Box::kFirstBox});
    }
}

void PageWalk::Marker(const Frame& frame, const Backing& outside) {
    const ComputedStyle& item = frame.styled.style;
    css::Content content;
    std::optional<ComputedStyle> style =
        cascade_.ComputePseudo(frame.element, css::PseudoElement::kMarker, item, &content);
    if (!style) {
        style = item;
        content.normal = true;
    }
    if (content.none) return;
    const Node& node = document_[frame.element];
    bool ink = false;
    std::string text;
    if (content.normal) {
        text = ListMarkerText(item);
        ink = runs_.HasInk(text);
    } else {
        text = ContentText(node, content, ink);
    }
    if (!ink) return;
    // A marker takes only its colours and font from its rules: it has no
    // background or opacity of its own, and its item's visibility.
    style->backgroundColour = {{0, 0, 0, 0}, css::Provenance::kNone};
    style->backgroundImage = css::BackgroundImage::kNone;
    style->opacity = 1;
    style->visibility = item.visibility;
    DrawPseudo(text, node.offset, frame, *style, item.listInside ? frame.backing : outside,
               {frame.element, PlacedText::Box::kElement});
}

void PageWalk::DrawPseudo(std::string_view text, std::size_t offset, const Frame& frame,
                          const ComputedStyle& style, const Backing& under, Place place) {
    if (style.visibility != css::Visibility::kVisible || style.fontSize.px <= 0) return;
    const float opacity = frame.opacity * style.opacity;
    if (opacity <= 0) return;
    // Its own background lies between the element's and the text.
    Backing backing = under;
    if (style.backgroundImage != css::BackgroundImage::kNone) {
        backing = {Backing::Kind::kUnmeasured, {}};
    } else {
        backing = PaintColour(backing, WithOpacity(style.backgroundColour.rgba, opacity));
    }
    const css::TracedColour colour = css::Resolve(style.textFill, style.colour);
    const Rgba drawn = WithOpacity(colour.rgba, opacity);
    if (drawn.alpha == 0) return;
    Placed(runs_.Add(text, offset, drawn, backing, Large(style), colour.provenance), place);
}

void PageWalk::Draw(std::string_view text, std::size_t offset, const Frame& frame, Rgba colour,
                    css::Provenance::Id where, Place place) {
    // Text at size 0 draws no ink.
    if (frame.styled.style.fontSize.px <= 0) return;
    colour = WithOpacity(colour, frame.opacity);
    if (colour.alpha == 0) return;  // no ink
    Placed(runs_.Add(text, offset, colour, frame.backing, Large(frame.styled.style), where), place);
}

void PageWalk::Placed(std::size_t run, Place place) {
    PlacedText placed;
    placed.node = treeIndex_[place.node];
    placed.run = static_cast<std::uint32_t>(run);
    placed.box = place.box;
    if (place.box != PlacedText::Box::kElement) {
        placed.check = CheckOf(codePage_, document_[place.node].text);
    }
    placed_.push_back(std::move(placed));
}

}  // namespace

PageColours ReadPageColours(std::string_view editorHtml, const CodePage& codePage,
                            const AnsiEncoder& encoder, ViewportSize viewport) {
    const PagePieces pieces = PageFor(kImageReference, editorHtml);
    const std::string page = PageTextForEditor(kImageReference, editorHtml);
    const std::size_t editorBegin = pieces.head.size();
    const std::size_t editorEnd = editorBegin + editorHtml.size();

    const html::Document document = html::ParseDocument(page, codePage, encoder);
    css::StyleSheetSet sheets(document, codePage, {viewport.width, viewport.height});
    sheets.KeepOnly(css::CascadeReads);
    PageColours colours;
    colours.unread = AddPageStyleSheets(document, sheets);
    if (sheets.AnsweredMedia()) colours.mediaAnsweredFor = viewport;

    css::Provenance provenance(editorBegin, editorEnd);
    css::Cascade cascade({document, sheets, codePage, provenance, editorBegin, document.quirksMode,
                          viewport.width, viewport.height});
    std::string noBreakSpace;
    const WideChar nbsp = static_cast<WideChar>(0xA0);
    if (!encoder.TryEncode(WideStringView(&nbsp, 1), noBreakSpace)) noBreakSpace.clear();
    TextRunBuilder runs(page, editorBegin, editorEnd, codePage, provenance,
                        std::move(noBreakSpace));
    PageWalk walk(document, cascade, runs, colours.placed, codePage, encoder);
    colours.pageBackground = walk.Walk();
    colours.runs = runs.Finish();
    return colours;
}

}  // namespace tintframe
