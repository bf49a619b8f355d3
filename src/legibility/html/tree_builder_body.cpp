// The "in body" insertion mode, where nearly all of a page's text lands.
#include "legibility/html/tree_builder.h"
#include "text/ascii.h"

namespace tintframe::html {
namespace {

using Type = Token::Type;

}  // namespace

void TreeBuilder::InBodyCharacters(Characters& characters) {
    while (!characters.Empty()) {
        const std::string_view text = characters.View();
        std::size_t length = text.find('\0');
        if (length == std::string_view::npos) length = text.size();
        if (length > 0) {
            const Characters part{characters.run, characters.begin, characters.begin + length};
            ReconstructFormatting();
            InsertCharacters(part);
            for (const char c : part.View()) {
                if (!ascii::IsSpace(c)) {
                    framesetOk_ = false;
                    break;
                }
            }
        }
        characters.begin += length;
        if (!characters.Empty()) ++characters.begin;  // NUL is ignored
    }
}

void TreeBuilder::InBody(Token& token) {
    switch (token.type) {
        case Type::kComment: return InsertComment(AppropriatePlace());
        case Type::kDoctype: return;
        case Type::kStartTag: return InBodyStartTag(token);
        case Type::kEndTag: return InBodyEndTag(token);
        case Type::kEndOfFile:
            if (!templateModes_.empty()) return Process(token, Mode::kInTemplate);
            return StopParsing();
        case Type::kCharacters: return;
    }
}

void TreeBuilder::StartListItem(Token& token) {
    framesetOk_ = false;
    const bool listItem = token.tag == Tag::kLi;
    for (std::size_t i = stack_.size(); i-- > 0;) {
        const ElementKind kind = stack_[i].kind;
        if (listItem ? kind.Is(Tag::kLi) : kind.Is(Tag::kDd) || kind.Is(Tag::kDt)) {
            GenerateImpliedEndTags(kind.tag);
            PopUntil(kind.tag);
            break;
        }
        if (IsSpecial(kind) && !kind.Is(Tag::kAddress) && !kind.Is(Tag::kDiv) &&
            !kind.Is(Tag::kP)) {
            break;
        }
    }
    if (InScope(Tag::kP, Scope::kButton)) ClosePElement();
    InsertHtmlElement(token);
}

void TreeBuilder::InBodyStartTag(Token& token) {
    switch (token.tag) {
        case Tag::kHtml:
            if (!TemplateOnStack()) MergeAttributes(token, stack_[0].node);
            return;
        case Tag::kBase:
        case Tag::kBasefont:
        case Tag::kBgsound:
        case Tag::kLink:
        case Tag::kMeta:
        case Tag::kNoframes:
        case Tag::kScript:
        case Tag::kStyle:
        case Tag::kTemplate:
        case Tag::kTitle: return Process(token, Mode::kInHead);
        case Tag::kBody:
            // A later <body> lends the body element the attributes it lacks.
            if (stack_.size() < 2 || !stack_[1].kind.Is(Tag::kBody) || TemplateOnStack()) return;
            framesetOk_ = false;
            return MergeAttributes(token, stack_[1].node);
        case Tag::kFrameset:
            if (stack_.size() < 2 || !stack_[1].kind.Is(Tag::kBody) || !framesetOk_) return;
            Detach(stack_[1].node);
            while (stack_.size() > 1) Pop();
            InsertHtmlElement(token);
            mode_ = Mode::kInFrameset;
            return;
        case Tag::kAddress:
        case Tag::kArticle:
        case Tag::kAside:
        case Tag::kBlockquote:
        case Tag::kCenter:
        case Tag::kDetails:
        case Tag::kDialog:
        case Tag::kDir:
        case Tag::kDiv:
        case Tag::kDl:
        case Tag::kFieldset:
        case Tag::kFigcaption:
        case Tag::kFigure:
        case Tag::kFooter:
        case Tag::kHeader:
        case Tag::kHgroup:
        case Tag::kMain:
        case Tag::kMenu:
        case Tag::kNav:
        case Tag::kOl:
        case Tag::kP:
        case Tag::kSearch:
        case Tag::kSection:
        case Tag::kSummary:
        case Tag::kUl:
            if (InScope(Tag::kP, Scope::kButton)) ClosePElement();
            InsertHtmlElement(token);
            return;
        case Tag::kH1:
        case Tag::kH2:
        case Tag::kH3:
        case Tag::kH4:
        case Tag::kH5:
        case Tag::kH6:
            if (InScope(Tag::kP, Scope::kButton)) ClosePElement();
            if (Current().kind.ns == Namespace::kHtml && IsHeading(Current().kind.tag)) Pop();
            InsertHtmlElement(token);
            return;
        case Tag::kPre:
        case Tag::kListing:
            if (InScope(Tag::kP, Scope::kButton)) ClosePElement();
            InsertHtmlElement(token);
            skipNewline_ = true;
            framesetOk_ = false;
            return;
        case Tag::kForm: {
            const bool inTemplate = TemplateOnStack();
            if (form_ != kNoNode && !inTemplate) return;
            if (InScope(Tag::kP, Scope::kButton)) ClosePElement();
            const NodeId form = InsertHtmlElement(token);
            if (!inTemplate) form_ = form;
            return;
        }
        case Tag::kLi:
        case Tag::kDd:
        case Tag::kDt: return StartListItem(token);
        case Tag::kPlaintext:
            if (InScope(Tag::kP, Scope::kButton)) ClosePElement();
            InsertHtmlElement(token);
            tokenizer_.SwitchTo(Tokenizer::State::kPlaintext);
            return;
        case Tag::kButton:
            if (InScope(Tag::kButton, Scope::kDefault)) {
                GenerateImpliedEndTags();
                PopUntil(Tag::kButton);
            }
            ReconstructFormatting();
            InsertHtmlElement(token);
            framesetOk_ = false;
            return;
        case Tag::kA:
            for (std::size_t i = formatting_.size(); i-- > 0 && formatting_[i] != kNoNode;) {
                const NodeId a = formatting_[i];
                if (KindOf(a).Is(Tag::kA)) {
                    AdoptionAgency(token);
                    RemoveFromFormatting(a);
                    RemoveFromStack(a);
                    break;
                }
            }
            ReconstructFormatting();
            PushFormatting(InsertHtmlElement(token));
            return;
        case Tag::kB:
        case Tag::kBig:
        case Tag::kCode:
        case Tag::kEm:
        case Tag::kFont:
        case Tag::kI:
        case Tag::kS:
        case Tag::kSmall:
        case Tag::kStrike:
        case Tag::kStrong:
        case Tag::kTt:
        case Tag::kU:
            ReconstructFormatting();
            PushFormatting(InsertHtmlElement(token));
            return;
        case Tag::kNobr:
            ReconstructFormatting();
            if (InScope(Tag::kNobr, Scope::kDefault)) {
                AdoptionAgency(token);
                ReconstructFormatting();
            }
            PushFormatting(InsertHtmlElement(token));
            return;
        case Tag::kApplet:
        case Tag::kMarquee:
        case Tag::kObject:
            ReconstructFormatting();
            InsertHtmlElement(token);
            InsertMarker();
            framesetOk_ = false;
            return;
        case Tag::kTable:
            // In quirks mode a table may stand in a paragraph.
            if (!document_.quirksMode && InScope(Tag::kP, Scope::kButton)) ClosePElement();
            InsertHtmlElement(token);
            framesetOk_ = false;
            mode_ = Mode::kInTable;
            return;
        case Tag::kArea:
        case Tag::kBr:
        case Tag::kEmbed:
        case Tag::kImg:
        case Tag::kKeygen:
        case Tag::kWbr:
            ReconstructFormatting();
            InsertVoidElement(token);
            framesetOk_ = false;
            return;
        case Tag::kInput: {
            // Chromium's customizable select: an input closes an open select.
            if (InScope(Tag::kSelect, Scope::kDefault)) PopUntil(Tag::kSelect);
            ReconstructFormatting();
            const TokenAttribute* type = token.Find("type");
            const bool hidden = type != nullptr && ascii::EqualIgnoringCase(type->value, "hidden");
            InsertVoidElement(token);
            if (!hidden) framesetOk_ = false;
            return;
        }
        case Tag::kParam:
        case Tag::kSource:
        case Tag::kTrack: return InsertVoidElement(token);
        case Tag::kHr:
            if (InScope(Tag::kP, Scope::kButton)) ClosePElement();
            if (InScope(Tag::kSelect, Scope::kDefault)) GenerateImpliedEndTags();
            InsertVoidElement(token);
            framesetOk_ = false;
            return;
        case Tag::kImage:
            // "Don't ask."
            token.name = "img";
            token.tag = Tag::kImg;
            return Dispatch(token);
        case Tag::kTextarea:
            InsertHtmlElement(token);
            skipNewline_ = true;
            tokenizer_.SwitchTo(Tokenizer::State::kRcdata);
            originalMode_ = mode_;
            framesetOk_ = false;
            mode_ = Mode::kText;
            return;
        case Tag::kXmp:
            if (InScope(Tag::kP, Scope::kButton)) ClosePElement();
            ReconstructFormatting();
            framesetOk_ = false;
            return ParseText(token, Tokenizer::State::kRawtext);
        case Tag::kIframe: framesetOk_ = false; return ParseText(token, Tokenizer::State::kRawtext);
        case Tag::kNoembed:
        case Tag::kNoscript:  // scripting is enabled
            return ParseText(token, Tokenizer::State::kRawtext);
        case Tag::kSelect:
            // Chromium's customizable select: a select in a select closes it.
            if (InScope(Tag::kSelect, Scope::kDefault)) return PopUntil(Tag::kSelect);
            ReconstructFormatting();
            InsertHtmlElement(token);
            framesetOk_ = false;
            return;
        case Tag::kOption:
        case Tag::kOptgroup:
            if (InScope(Tag::kSelect, Scope::kDefault)) {
                GenerateImpliedEndTags(token.tag == Tag::kOption ? Tag::kOptgroup : Tag::kUnknown);
            } else if (CurrentIs(Tag::kOption)) {
                Pop();
            }
            ReconstructFormatting();
            InsertHtmlElement(token);
            return;
        case Tag::kRb:
        case Tag::kRtc:
            if (InScope(Tag::kRuby, Scope::kDefault)) GenerateImpliedEndTags();
            InsertHtmlElement(token);
            return;
        case Tag::kRp:
        case Tag::kRt:
            if (InScope(Tag::kRuby, Scope::kDefault)) GenerateImpliedEndTags(Tag::kRtc);
            InsertHtmlElement(token);
            return;
        case Tag::kMath:
        case Tag::kSvg:
            ReconstructFormatting();
            InsertForeignElement(token,
                                 token.tag == Tag::kMath ? Namespace::kMathMl : Namespace::kSvg);
            if (token.selfClosing) Pop();
            return;
        case Tag::kCaption:
        case Tag::kCol:
        case Tag::kColgroup:
        case Tag::kFrame:
        case Tag::kHead:
        case Tag::kTbody:
        case Tag::kTd:
        case Tag::kTfoot:
        case Tag::kTh:
        case Tag::kThead:
        case Tag::kTr: return;
        default:
            ReconstructFormatting();
            InsertHtmlElement(token);
            return;
    }
}

void TreeBuilder::InBodyEndTag(Token& token) {
    const Tag tag = token.tag;
    switch (tag) {
        case Tag::kTemplate: return Process(token, Mode::kInHead);
        case Tag::kBody:
        case Tag::kHtml:
            if (!InScope(Tag::kBody, Scope::kDefault)) return;
            mode_ = Mode::kAfterBody;
            if (tag == Tag::kHtml) Dispatch(token);
            return;
        case Tag::kAddress:
        case Tag::kArticle:
        case Tag::kAside:
        case Tag::kBlockquote:
        case Tag::kButton:
        case Tag::kCenter:
        case Tag::kDetails:
        case Tag::kDialog:
        case Tag::kDir:
        case Tag::kDiv:
        case Tag::kDl:
        case Tag::kFieldset:
        case Tag::kFigcaption:
        case Tag::kFigure:
        case Tag::kFooter:
        case Tag::kHeader:
        case Tag::kHgroup:
        case Tag::kListing:
        case Tag::kMain:
        case Tag::kMenu:
        case Tag::kNav:
        case Tag::kOl:
        case Tag::kPre:
        case Tag::kSearch:
        case Tag::kSection:
        case Tag::kSelect:
        case Tag::kSummary:
        case Tag::kUl:
            if (!InScope(tag, Scope::kDefault)) return;
            GenerateImpliedEndTags();
            PopUntil(tag);
            return;
        case Tag::kForm: {
            // In a template Chromium ends a form as any other element, where
            // the standard pops what is open in it.
            if (TemplateOnStack()) return AnyOtherEndTag(token);
            const NodeId form = form_;
            form_ = kNoNode;
            if (form == kNoNode || !NodeInScope(form)) return;
            GenerateImpliedEndTags();
            RemoveFromStack(form);
            return;
        }
        case Tag::kP:
            if (!InScope(Tag::kP, Scope::kButton)) InsertHtmlElement(Tag::kP, token.offset);
            return ClosePElement();
        case Tag::kLi:
            if (!InScope(Tag::kLi, Scope::kListItem)) return;
            GenerateImpliedEndTags(Tag::kLi);
            return PopUntil(Tag::kLi);
        case Tag::kDd:
        case Tag::kDt:
            if (!InScope(tag, Scope::kDefault)) return;
            GenerateImpliedEndTags(tag);
            return PopUntil(tag);
        case Tag::kH1:
        case Tag::kH2:
        case Tag::kH3:
        case Tag::kH4:
        case Tag::kH5:
        case Tag::kH6:
            if (!HeadingInScope()) return;
            GenerateImpliedEndTags();
            return PopUntilHeading();
        case Tag::kA:
        case Tag::kB:
        case Tag::kBig:
        case Tag::kCode:
        case Tag::kEm:
        case Tag::kFont:
        case Tag::kI:
        case Tag::kNobr:
        case Tag::kS:
        case Tag::kSmall:
        case Tag::kStrike:
        case Tag::kStrong:
        case Tag::kTt:
        case Tag::kU:
            if (!AdoptionAgency(token)) AnyOtherEndTag(token);
            return;
        case Tag::kApplet:
        case Tag::kMarquee:
        case Tag::kObject:
            if (!InScope(tag, Scope::kDefault)) return;
            GenerateImpliedEndTags();
            PopUntil(tag);
            return ClearFormattingToLastMarker();
        case Tag::kBr:
            // </br> is a <br> without attributes.
            token.type = Type::kStartTag;
            token.attributes.clear();
            ReconstructFormatting();
            InsertVoidElement(token);
            framesetOk_ = false;
            return;
        default: return AnyOtherEndTag(token);
    }
}

void TreeBuilder::AnyOtherEndTag(const Token& token) {
    for (std::size_t i = stack_.size(); i-- > 0;) {
        const OpenElement entry = stack_[i];
        if (entry.kind.ns == Namespace::kHtml && document_.nodes[entry.node].name == token.name) {
            GenerateImpliedEndTags(entry.kind.tag);
            while (stack_.size() > i) Pop();
            return;
        }
        if (IsSpecial(entry.kind)) return;
    }
}

}  // namespace tintframe::html
