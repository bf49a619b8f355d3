// The table insertion modes: in table, in table text, in caption, in column
// group, in table body, in row and in cell; text and elements a table may
// not hold are foster-parented before it.
#include "legibility/html/tree_builder.h"
#include "text/ascii.h"

namespace tintframe::html {
namespace {

using Type = Token::Type;

bool IsOneOf(Tag tag, std::initializer_list<Tag> tags) {
    for (const Tag t : tags) {
        if (tag == t) return true;
    }
    return false;
}

}  // namespace

void TreeBuilder::InTableCharacters(Characters& characters) {
    const ElementKind current = Current().kind;
    if (current.Is(Tag::kTable) || current.Is(Tag::kTbody) || current.Is(Tag::kTemplate) ||
        current.Is(Tag::kTfoot) || current.Is(Tag::kThead) || current.Is(Tag::kTr)) {
        pendingTableText_.Clear();
        pendingTableTextHasNonSpace_ = false;
        originalMode_ = mode_;
        mode_ = Mode::kInTableText;
        return;
    }
    fosterParenting_ = true;
    InBodyCharacters(characters);
    fosterParenting_ = false;
}

void TreeBuilder::InTableAnythingElse(Token& token) {
    fosterParenting_ = true;
    Process(token, Mode::kInBody);
    fosterParenting_ = false;
}

void TreeBuilder::InTable(Token& token) {
    switch (token.type) {
        case Type::kComment: return InsertComment(AppropriatePlace());
        case Type::kDoctype: return;
        case Type::kEndOfFile: return Process(token, Mode::kInBody);
        case Type::kCharacters: return;
        case Type::kStartTag:
            switch (token.tag) {
                case Tag::kCaption:
                    ClearStackBackTo({Tag::kTable, Tag::kTemplate, Tag::kHtml});
                    InsertMarker();
                    InsertHtmlElement(token);
                    mode_ = Mode::kInCaption;
                    return;
                case Tag::kColgroup:
                    ClearStackBackTo({Tag::kTable, Tag::kTemplate, Tag::kHtml});
                    InsertHtmlElement(token);
                    mode_ = Mode::kInColumnGroup;
                    return;
                case Tag::kCol:
                    ClearStackBackTo({Tag::kTable, Tag::kTemplate, Tag::kHtml});
                    InsertHtmlElement(Tag::kColgroup, token.offset);
                    mode_ = Mode::kInColumnGroup;
                    return Dispatch(token);
                case Tag::kTbody:
                case Tag::kTfoot:
                case Tag::kThead:
                    ClearStackBackTo({Tag::kTable, Tag::kTemplate, Tag::kHtml});
                    InsertHtmlElement(token);
                    mode_ = Mode::kInTableBody;
                    return;
                case Tag::kTd:
                case Tag::kTh:
                case Tag::kTr:
                    ClearStackBackTo({Tag::kTable, Tag::kTemplate, Tag::kHtml});
                    InsertHtmlElement(Tag::kTbody, token.offset);
                    mode_ = Mode::kInTableBody;
                    return Dispatch(token);
                case Tag::kTable:
                    if (!InScope(Tag::kTable, Scope::kTable)) return;
                    PopUntil(Tag::kTable);
                    ResetInsertionMode();
                    return Dispatch(token);
                case Tag::kStyle:
                case Tag::kScript:
                case Tag::kTemplate: return Process(token, Mode::kInHead);
                case Tag::kInput: {
                    const TokenAttribute* type = token.Find("type");
                    if (type == nullptr || !ascii::EqualIgnoringCase(type->value, "hidden")) break;
                    return InsertVoidElement(token);
                }
                case Tag::kForm: {
                    // Chromium, unlike the standard, keeps a form in a table
                    // in a template, as it does one in a template's body.
                    const bool inTemplate = TemplateOnStack();
                    if (form_ != kNoNode && !inTemplate) return;
                    const NodeId form = InsertHtmlElement(token);
                    if (!inTemplate) form_ = form;
                    return Pop();
                }
                default: break;
            }
            break;
        case Type::kEndTag:
            switch (token.tag) {
                case Tag::kTable:
                    if (!InScope(Tag::kTable, Scope::kTable)) return;
                    PopUntil(Tag::kTable);
                    return ResetInsertionMode();
                case Tag::kBody:
                case Tag::kCaption:
                case Tag::kCol:
                case Tag::kColgroup:
                case Tag::kHtml:
                case Tag::kTbody:
                case Tag::kTd:
                case Tag::kTfoot:
                case Tag::kTh:
                case Tag::kThead:
                case Tag::kTr: return;
                case Tag::kTemplate: return Process(token, Mode::kInHead);
                default: break;
            }
            break;
    }
    InTableAnythingElse(token);
}

void TreeBuilder::FlushPendingTableText() {
    Characters pending{&pendingTableText_, 0, pendingTableText_.data.size()};
    if (pendingTableTextHasNonSpace_) {
        // Text a table may not hold stands before the table.
        fosterParenting_ = true;
        InBodyCharacters(pending);
        fosterParenting_ = false;
    } else {
        InsertCharacters(pending);
    }
    pendingTableText_.Clear();
    pendingTableTextHasNonSpace_ = false;
}

void TreeBuilder::InTableText(Token& token) {
    FlushPendingTableText();
    mode_ = originalMode_;
    Dispatch(token);
}

void TreeBuilder::InCaption(Token& token) {
    const bool start = token.type == Type::kStartTag;
    const bool end = token.type == Type::kEndTag;
    const bool closesCaption =
        (end && token.tag == Tag::kCaption) ||
        (start && IsOneOf(token.tag, {Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kTbody,
                                      Tag::kTd, Tag::kTfoot, Tag::kTh, Tag::kThead, Tag::kTr})) ||
        (end && token.tag == Tag::kTable);
    if (closesCaption) {
        if (!InScope(Tag::kCaption, Scope::kTable)) return;
        GenerateImpliedEndTags();
        PopUntil(Tag::kCaption);
        ClearFormattingToLastMarker();
        mode_ = Mode::kInTable;
        if (!(end && token.tag == Tag::kCaption)) Dispatch(token);
        return;
    }
    if (end && IsOneOf(token.tag, {Tag::kBody, Tag::kCol, Tag::kColgroup, Tag::kHtml, Tag::kTbody,
                                   Tag::kTd, Tag::kTfoot, Tag::kTh, Tag::kThead, Tag::kTr})) {
        return;
    }
    Process(token, Mode::kInBody);
}

void TreeBuilder::InColumnGroup(Token& token) {
    switch (token.type) {
        case Type::kComment: return InsertComment(AppropriatePlace());
        case Type::kDoctype: return;
        case Type::kStartTag:
            if (token.tag == Tag::kHtml) return Process(token, Mode::kInBody);
            if (token.tag == Tag::kCol) return InsertVoidElement(token);
            if (token.tag == Tag::kTemplate) return Process(token, Mode::kInHead);
            break;
        case Type::kEndTag:
            if (token.tag == Tag::kColgroup) {
                if (!CurrentIs(Tag::kColgroup)) return;
                Pop();
                mode_ = Mode::kInTable;
                return;
            }
            if (token.tag == Tag::kCol) return;
            if (token.tag == Tag::kTemplate) return Process(token, Mode::kInHead);
            break;
        case Type::kEndOfFile: return Process(token, Mode::kInBody);
        case Type::kCharacters: return;
    }
    if (!CurrentIs(Tag::kColgroup)) return;
    Pop();
    mode_ = Mode::kInTable;
    Dispatch(token);
}

void TreeBuilder::InTableBody(Token& token) {
    const std::initializer_list<Tag> context = {Tag::kTbody, Tag::kTfoot, Tag::kThead,
                                                Tag::kTemplate, Tag::kHtml};
    const bool start = token.type == Type::kStartTag;
    const bool end = token.type == Type::kEndTag;
    if (start && token.tag == Tag::kTr) {
        ClearStackBackTo(context);
        InsertHtmlElement(token);
        mode_ = Mode::kInRow;
        return;
    }
    if (start && (token.tag == Tag::kTh || token.tag == Tag::kTd)) {
        ClearStackBackTo(context);
        InsertHtmlElement(Tag::kTr, token.offset);
        mode_ = Mode::kInRow;
        return Dispatch(token);
    }
    if (end && IsOneOf(token.tag, {Tag::kTbody, Tag::kTfoot, Tag::kThead})) {
        if (!InScope(token.tag, Scope::kTable)) return;
        ClearStackBackTo(context);
        Pop();
        mode_ = Mode::kInTable;
        return;
    }
    if ((start && IsOneOf(token.tag, {Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kTbody,
                                      Tag::kTfoot, Tag::kThead})) ||
        (end && token.tag == Tag::kTable)) {
        if (!InScope(Tag::kTbody, Scope::kTable) && !InScope(Tag::kThead, Scope::kTable) &&
            !InScope(Tag::kTfoot, Scope::kTable)) {
            return;
        }
        ClearStackBackTo(context);
        Pop();
        mode_ = Mode::kInTable;
        return Dispatch(token);
    }
    if (end && IsOneOf(token.tag, {Tag::kBody, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kHtml,
                                   Tag::kTd, Tag::kTh, Tag::kTr})) {
        return;
    }
    Process(token, Mode::kInTable);
}

void TreeBuilder::InRow(Token& token) {
    const std::initializer_list<Tag> context = {Tag::kTr, Tag::kTemplate, Tag::kHtml};
    const bool start = token.type == Type::kStartTag;
    const bool end = token.type == Type::kEndTag;
    if (start && (token.tag == Tag::kTh || token.tag == Tag::kTd)) {
        ClearStackBackTo(context);
        InsertHtmlElement(token);
        mode_ = Mode::kInCell;
        InsertMarker();
        return;
    }
    const bool closesRow =
        (end && token.tag == Tag::kTr) ||
        (start && IsOneOf(token.tag, {Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kTbody,
                                      Tag::kTfoot, Tag::kThead, Tag::kTr})) ||
        (end && token.tag == Tag::kTable);
    const bool closesSection = end && IsOneOf(token.tag, {Tag::kTbody, Tag::kTfoot, Tag::kThead});
    if (closesRow || closesSection) {
        if (closesSection && !InScope(token.tag, Scope::kTable)) return;
        if (!InScope(Tag::kTr, Scope::kTable)) return;
        ClearStackBackTo(context);
        Pop();
        mode_ = Mode::kInTableBody;
        if (!(end && token.tag == Tag::kTr)) Dispatch(token);
        return;
    }
    if (end && IsOneOf(token.tag, {Tag::kBody, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kHtml,
                                   Tag::kTd, Tag::kTh})) {
        return;
    }
    Process(token, Mode::kInTable);
}

void TreeBuilder::CloseCell() {
    GenerateImpliedEndTags();
    while (!stack_.empty()) {
        const bool cell = CurrentIs(Tag::kTd) || CurrentIs(Tag::kTh);
        Pop();
        if (cell) break;
    }
    ClearFormattingToLastMarker();
    mode_ = Mode::kInRow;
}

void TreeBuilder::InCell(Token& token) {
    const bool start = token.type == Type::kStartTag;
    const bool end = token.type == Type::kEndTag;
    if (end && (token.tag == Tag::kTd || token.tag == Tag::kTh)) {
        if (!InScope(token.tag, Scope::kTable)) return;
        GenerateImpliedEndTags();
        PopUntil(token.tag);
        ClearFormattingToLastMarker();
        mode_ = Mode::kInRow;
        return;
    }
    if (start && IsOneOf(token.tag, {Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kTbody,
                                     Tag::kTd, Tag::kTfoot, Tag::kTh, Tag::kThead, Tag::kTr})) {
        if (!InScope(Tag::kTd, Scope::kTable) && !InScope(Tag::kTh, Scope::kTable)) return;
        CloseCell();
        return Dispatch(token);
    }
    if (end &&
        IsOneOf(token.tag, {Tag::kBody, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kHtml})) {
        return;
    }
    if (end && IsOneOf(token.tag, {Tag::kTable, Tag::kTbody, Tag::kTfoot, Tag::kThead, Tag::kTr})) {
        if (!InScope(token.tag, Scope::kTable)) return;
        CloseCell();
        return Dispatch(token);
    }
    Process(token, Mode::kInBody);
}

}  // namespace tintframe::html
