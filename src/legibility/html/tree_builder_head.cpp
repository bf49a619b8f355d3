// The insertion modes before the body: initial, before html, before head, in
// head, after head; and text, where raw text and RCDATA elements end.
#include <string_view>

#include "legibility/html/tree_builder.h"
#include "text/ascii.h"

namespace tintframe::html {
namespace {

using Type = Token::Type;

// Public identifiers that put a document in quirks mode by their start.
constexpr std::string_view kQuirkyPublicIdPrefixes[] = {
    "+//silmaril//dtd html pro v0r11 19970101//",
    "-//as//dtd html 3.0 aswedit + extensions//",
    "-//advasoft ltd//dtd html 3.0 aswedit + extensions//",
    "-//ietf//dtd html 2.0 level 1//",
    "-//ietf//dtd html 2.0 level 2//",
    "-//ietf//dtd html 2.0 strict level 1//",
    "-//ietf//dtd html 2.0 strict level 2//",
    "-//ietf//dtd html 2.0 strict//",
    "-//ietf//dtd html 2.0//",
    "-//ietf//dtd html 2.1e//",
    "-//ietf//dtd html 3.0//",
    "-//ietf//dtd html 3.2 final//",
    "-//ietf//dtd html 3.2//",
    "-//ietf//dtd html 3//",
    "-//ietf//dtd html level 0//",
    "-//ietf//dtd html level 1//",
    "-//ietf//dtd html level 2//",
    "-//ietf//dtd html level 3//",
    "-//ietf//dtd html strict level 0//",
    "-//ietf//dtd html strict level 1//",
    "-//ietf//dtd html strict level 2//",
    "-//ietf//dtd html strict level 3//",
    "-//ietf//dtd html strict//",
    "-//ietf//dtd html//",
    "-//metrius//dtd metrius presentational//",
    "-//microsoft//dtd internet explorer 2.0 html strict//",
    "-//microsoft//dtd internet explorer 2.0 html//",
    "-//microsoft//dtd internet explorer 2.0 tables//",
    "-//microsoft//dtd internet explorer 3.0 html strict//",
    "-//microsoft//dtd internet explorer 3.0 html//",
    "-//microsoft//dtd internet explorer 3.0 tables//",
    "-//netscape comm. corp.//dtd html//",
    "-//netscape comm. corp.//dtd strict html//",
    "-//o'reilly and associates//dtd html 2.0//",
    "-//o'reilly and associates//dtd html extended 1.0//",
    "-//o'reilly and associates//dtd html extended relaxed 1.0//",
    "-//sq//dtd html 2.0 hotmetal + extensions//",
    "-//softquad software//dtd hotmetal pro 6.0::19990601::extensions to html 4.0//",
    "-//softquad//dtd hotmetal pro 4.0::19971010::extensions to html 4.0//",
    "-//spyglass//dtd html 2.0 extended//",
    "-//sun microsystems corp.//dtd hotjava html//",
    "-//sun microsystems corp.//dtd hotjava strict html//",
    "-//w3c//dtd html 3 1995-03-24//",
    "-//w3c//dtd html 3.2 draft//",
    "-//w3c//dtd html 3.2 final//",
    "-//w3c//dtd html 3.2//",
    "-//w3c//dtd html 3.2s draft//",
    "-//w3c//dtd html 4.0 frameset//",
    "-//w3c//dtd html 4.0 transitional//",
    "-//w3c//dtd html experimental 19960712//",
    "-//w3c//dtd html experimental 970421//",
    "-//w3c//dtd w3 html//",
    "-//w3o//dtd w3 html 3.0//",
    "-//webtechs//dtd mozilla html 2.0//",
    "-//webtechs//dtd mozilla html//",
};

bool IsHeadEndTagLikeAnythingElse(Tag tag) {
    return tag == Tag::kHead || tag == Tag::kBody || tag == Tag::kHtml || tag == Tag::kBr;
}

}  // namespace

void TreeBuilder::SetQuirksMode(const Token& doctype) {
    using ascii::EqualIgnoringCase;
    using ascii::StartsWithIgnoringCase;
    const std::string_view publicId = doctype.publicId;
    const std::string_view systemId = doctype.systemId;
    bool quirks =
        doctype.forceQuirks || doctype.name != "html" ||
        EqualIgnoringCase(publicId, "-//W3O//DTD W3 HTML Strict 3.0//EN//") ||
        EqualIgnoringCase(publicId, "-/W3C/DTD HTML 4.0 Transitional/EN") ||
        EqualIgnoringCase(publicId, "HTML") ||
        EqualIgnoringCase(systemId, "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd");
    for (const std::string_view prefix : kQuirkyPublicIdPrefixes) {
        if (StartsWithIgnoringCase(publicId, prefix)) quirks = true;
    }
    // Chromium takes an empty system identifier for a missing one.
    if (systemId.empty() &&
        (StartsWithIgnoringCase(publicId, "-//W3C//DTD HTML 4.01 Frameset//") ||
         StartsWithIgnoringCase(publicId, "-//W3C//DTD HTML 4.01 Transitional//"))) {
        quirks = true;
    }
    // Limited quirks mode differs from no-quirks mode only in line heights.
    document_.quirksMode = quirks;
}

void TreeBuilder::Initial(Token& token) {
    if (token.type == Type::kComment) return InsertComment({0});
    if (token.type == Type::kDoctype) {
        SetQuirksMode(token);
        mode_ = Mode::kBeforeHtml;
        return;
    }
    // No DOCTYPE: quirks mode.
    document_.quirksMode = true;
    mode_ = Mode::kBeforeHtml;
    Dispatch(token);
}

void TreeBuilder::BeforeHtml(Token& token) {
    if (token.type == Type::kDoctype) return;
    if (token.type == Type::kComment) return InsertComment({0});
    if (token.type == Type::kStartTag && token.tag == Tag::kHtml) {
        const NodeId html = CreateElement(token, Namespace::kHtml);
        AppendChild(0, html);
        Push(html);
        mode_ = Mode::kBeforeHead;
        return;
    }
    if (token.type == Type::kEndTag && !IsHeadEndTagLikeAnythingElse(token.tag)) return;
    const NodeId html = CreateElement(Tag::kHtml, token.offset);
    AppendChild(0, html);
    Push(html);
    mode_ = Mode::kBeforeHead;
    Dispatch(token);
}

void TreeBuilder::BeforeHead(Token& token) {
    if (token.type == Type::kComment) return InsertComment(AppropriatePlace());
    if (token.type == Type::kDoctype) return;
    if (token.type == Type::kStartTag && token.tag == Tag::kHtml)
        return Process(token, Mode::kInBody);
    if (token.type == Type::kStartTag && token.tag == Tag::kHead) {
        head_ = InsertHtmlElement(token);
        mode_ = Mode::kInHead;
        return;
    }
    if (token.type == Type::kEndTag && !IsHeadEndTagLikeAnythingElse(token.tag)) return;
    head_ = InsertHtmlElement(Tag::kHead, token.offset);
    mode_ = Mode::kInHead;
    Dispatch(token);
}

void TreeBuilder::InHead(Token& token) {
    switch (token.type) {
        case Type::kComment: return InsertComment(AppropriatePlace());
        case Type::kDoctype: return;
        case Type::kStartTag:
            switch (token.tag) {
                case Tag::kHtml: return Process(token, Mode::kInBody);
                case Tag::kBase:
                case Tag::kBasefont:
                case Tag::kBgsound:
                case Tag::kLink:
                case Tag::kMeta: return InsertVoidElement(token);
                case Tag::kTitle: return ParseText(token, Tokenizer::State::kRcdata);
                case Tag::kNoscript:  // scripting is enabled
                case Tag::kNoframes:
                case Tag::kStyle: return ParseText(token, Tokenizer::State::kRawtext);
                case Tag::kScript: return ParseText(token, Tokenizer::State::kScriptData);
                case Tag::kTemplate:
                    InsertHtmlElement(token);
                    InsertMarker();
                    framesetOk_ = false;
                    mode_ = Mode::kInTemplate;
                    templateModes_.push_back(Mode::kInTemplate);
                    return;
                case Tag::kHead: return;
                default: break;
            }
            break;
        case Type::kEndTag:
            if (token.tag == Tag::kHead) {
                Pop();
                mode_ = Mode::kAfterHead;
                return;
            }
            if (token.tag == Tag::kTemplate) {
                if (!TemplateOnStack()) return;
                GenerateImpliedEndTagsThoroughly();
                PopUntil(Tag::kTemplate);
                ClearFormattingToLastMarker();
                templateModes_.pop_back();
                ResetInsertionMode();
                return;
            }
            if (token.tag != Tag::kBody && token.tag != Tag::kHtml && token.tag != Tag::kBr) return;
            break;
        case Type::kCharacters:
        case Type::kEndOfFile: break;
    }
    Pop();  // the head
    mode_ = Mode::kAfterHead;
    Dispatch(token);
}

void TreeBuilder::AfterHead(Token& token) {
    switch (token.type) {
        case Type::kComment: return InsertComment(AppropriatePlace());
        case Type::kDoctype: return;
        case Type::kStartTag:
            switch (token.tag) {
                case Tag::kHtml: return Process(token, Mode::kInBody);
                case Tag::kBody:
                    InsertHtmlElement(token);
                    framesetOk_ = false;
                    mode_ = Mode::kInBody;
                    return;
                case Tag::kFrameset:
                    InsertHtmlElement(token);
                    mode_ = Mode::kInFrameset;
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
                case Tag::kTitle: {
                    const NodeId head = head_;
                    Push(head);
                    Process(token, Mode::kInHead);
                    RemoveFromStack(head);
                    return;
                }
                case Tag::kHead: return;
                default: break;
            }
            break;
        case Type::kEndTag:
            if (token.tag == Tag::kTemplate) return Process(token, Mode::kInHead);
            if (token.tag != Tag::kBody && token.tag != Tag::kHtml && token.tag != Tag::kBr) return;
            break;
        case Type::kCharacters:
        case Type::kEndOfFile: break;
    }
    InsertHtmlElement(Tag::kBody, token.offset);
    mode_ = Mode::kInBody;
    Dispatch(token);
}

void TreeBuilder::Text(Token& token) {
    if (token.type == Type::kEndOfFile) {
        Pop();
        mode_ = originalMode_;
        return Dispatch(token);
    }
    if (token.type == Type::kEndTag) {
        Pop();
        mode_ = originalMode_;
    }
}

}  // namespace tintframe::html
