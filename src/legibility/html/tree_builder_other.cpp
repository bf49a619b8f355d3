// The insertion modes of template contents, after the body and of framesets.
#include "legibility/html/tree_builder.h"

namespace tintframe::html {
namespace {

using Type = Token::Type;

}  // namespace

void TreeBuilder::InTemplate(Token& token) {
    switch (token.type) {
        case Type::kCharacters:
        case Type::kComment:
        case Type::kDoctype: return Process(token, Mode::kInBody);
        case Type::kStartTag: {
            Mode mode = Mode::kInBody;
            switch (token.tag) {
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
                case Tag::kCaption:
                case Tag::kColgroup:
                case Tag::kTbody:
                case Tag::kTfoot:
                case Tag::kThead: mode = Mode::kInTable; break;
                case Tag::kCol: mode = Mode::kInColumnGroup; break;
                case Tag::kTr: mode = Mode::kInTableBody; break;
                case Tag::kTd:
                case Tag::kTh: mode = Mode::kInRow; break;
                default: break;
            }
            templateModes_.back() = mode;
            mode_ = mode;
            return Dispatch(token);
        }
        case Type::kEndTag:
            if (token.tag == Tag::kTemplate) Process(token, Mode::kInHead);
            return;
        case Type::kEndOfFile:
            if (!TemplateOnStack()) return StopParsing();
            PopUntil(Tag::kTemplate);
            ClearFormattingToLastMarker();
            templateModes_.pop_back();
            ResetInsertionMode();
            return Dispatch(token);
    }
}

void TreeBuilder::AfterBody(Token& token) {
    switch (token.type) {
        case Type::kComment: return InsertComment({stack_[0].node});
        case Type::kDoctype: return;
        case Type::kStartTag:
            if (token.tag == Tag::kHtml) return Process(token, Mode::kInBody);
            break;
        case Type::kEndTag:
            if (token.tag == Tag::kHtml) {
                mode_ = Mode::kAfterAfterBody;
                return;
            }
            break;
        case Type::kEndOfFile: return StopParsing();
        case Type::kCharacters: return;
    }
    mode_ = Mode::kInBody;
    Dispatch(token);
}

void TreeBuilder::InFrameset(Token& token) {
    switch (token.type) {
        case Type::kComment: return InsertComment(AppropriatePlace());
        case Type::kStartTag:
            switch (token.tag) {
                case Tag::kHtml: return Process(token, Mode::kInBody);
                case Tag::kFrameset: InsertHtmlElement(token); return;
                case Tag::kFrame: return InsertVoidElement(token);
                case Tag::kNoframes: return Process(token, Mode::kInHead);
                default: return;
            }
        case Type::kEndTag:
            if (token.tag != Tag::kFrameset || stack_.size() == 1) return;
            Pop();
            if (!CurrentIs(Tag::kFrameset)) mode_ = Mode::kAfterFrameset;
            return;
        case Type::kEndOfFile: return StopParsing();
        case Type::kDoctype:
        case Type::kCharacters: return;
    }
}

void TreeBuilder::AfterFrameset(Token& token) {
    switch (token.type) {
        case Type::kComment: return InsertComment(AppropriatePlace());
        case Type::kStartTag:
            if (token.tag == Tag::kHtml) return Process(token, Mode::kInBody);
            if (token.tag == Tag::kNoframes) return Process(token, Mode::kInHead);
            return;
        case Type::kEndTag:
            if (token.tag == Tag::kHtml) mode_ = Mode::kAfterAfterFrameset;
            return;
        case Type::kEndOfFile: return StopParsing();
        case Type::kDoctype:
        case Type::kCharacters: return;
    }
}

void TreeBuilder::AfterAfterBody(Token& token) {
    switch (token.type) {
        case Type::kComment: return InsertComment({0});
        case Type::kDoctype: return Process(token, Mode::kInBody);
        case Type::kStartTag:
            if (token.tag == Tag::kHtml) return Process(token, Mode::kInBody);
            break;
        case Type::kEndOfFile: return StopParsing();
        case Type::kEndTag:
        case Type::kCharacters: break;
    }
    mode_ = Mode::kInBody;
    Dispatch(token);
}

void TreeBuilder::AfterAfterFrameset(Token& token) {
    switch (token.type) {
        case Type::kComment: return InsertComment({0});
        case Type::kDoctype: return Process(token, Mode::kInBody);
        case Type::kStartTag:
            if (token.tag == Tag::kHtml) return Process(token, Mode::kInBody);
            if (token.tag == Tag::kNoframes) return Process(token, Mode::kInHead);
            return;
        case Type::kEndOfFile: return StopParsing();
        case Type::kEndTag:
        case Type::kCharacters: return;
    }
}

}  // namespace tintframe::html
