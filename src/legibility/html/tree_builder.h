#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "legibility/html/document.h"
#include "legibility/html/tag.h"
#include "legibility/html/token.h"
#include "legibility/html/tokenizer.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe::html {

// The tree construction stage of the HTML Standard, as Chromium runs it for
// a page with scripting enabled (noscript holds raw text) and no scripts run.
// Where Chromium departs from the standard's text, Chromium decides:
// customizable <select> (no "in select" modes; select bounds scopes), and
// elements past 512 open ones placed beside the current node, not in it.
// Comments are not kept, but a text node before a comment takes no more text.
// The rules of each insertion mode live in the tree_builder_*.cpp files.
class TreeBuilder {
public:
    TreeBuilder(std::string_view input, const CodePage& codePage, const AnsiEncoder& encoder);
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    Document Build();

private:
    // Ordered as in the standard; "in head noscript" never comes with
    // scripting enabled, and Chromium has no "in select" modes.
    enum class Mode : std::uint8_t {
        kInitial,
        kBeforeHtml,
        kBeforeHead,
        kInHead,
        kAfterHead,
        kInBody,
        kText,
        kInTable,
        kInTableText,
        kInCaption,
        kInColumnGroup,
        kInTableBody,
        kInRow,
        kInCell,
        kInTemplate,
        kAfterBody,
        kInFrameset,
        kAfterFrameset,
        kAfterAfterBody,
        kAfterAfterFrameset,
    };

    // What is left of a character token.
    struct Characters {
        const CharacterRun* run = nullptr;
        std::size_t begin = 0;
        std::size_t end = 0;

        bool Empty() const { return begin == end; }
        std::string_view View() const {
            return std::string_view(run->data).substr(begin, end - begin);
        }
        std::size_t Offset() const { return run->OffsetAt(begin); }
    };

    struct OpenElement {
        NodeId node = kNoNode;
        ElementKind kind;
    };

    // Where a node goes: into `parent`, before `before` (kNoNode: at the end).
    struct InsertionPlace {
        NodeId parent = kNoNode;
        NodeId before = kNoNode;
    };

    // What tree construction knows of each node beyond the document's shape.
    struct NodeState {
        Tag tag = Tag::kUnknown;
        bool open = false;           // on the stack of open elements
        bool beforeComment = false;  // text followed by a comment: takes no more text
        bool htmlIntegrationPoint = false;
        // The room in the document's arena that the node's own text (text
        // nodes) or merged attributes (elements) may grow into.
        std::size_t room = 0;
    };

    // tree_builder.cpp: the dispatcher and the algorithms the modes share.
    void Dispatch(Token& token);
    void DispatchCharacters(Characters characters);
    bool InHtmlContent(const Token& token) const;
    void Process(Token& token, Mode mode);
    void ProcessCharacters(Characters& characters, Mode mode);

    const OpenElement& Current() const { return stack_.back(); }
    bool CurrentIs(Tag tag) const { return !stack_.empty() && Current().kind.Is(tag); }
    ElementKind KindOf(NodeId node) const { return {state_[node].tag, document_.nodes[node].ns}; }
    void Push(NodeId node);
    void Pop();
    void PopUntil(Tag tag);
    void PopUntilHeading();
    void RemoveFromStack(NodeId node);
    int StackIndex(NodeId node) const;
    bool InScope(Tag tag, Scope scope) const;
    bool NodeInScope(NodeId node) const;
    bool HeadingInScope() const;
    bool InStack(Tag tag) const;
    void GenerateImpliedEndTags(Tag except = Tag::kUnknown);
    void GenerateImpliedEndTagsThoroughly();
    void ClosePElement();
    void ClearStackBackTo(std::initializer_list<Tag> context);

    Node& NewNode(Node::Kind kind, Tag tag, std::size_t offset);
    NodeId CreateElement(Token& token, Namespace ns);
    NodeId CreateElement(Tag tag, std::size_t offset);
    NodeId CloneElement(NodeId element);
    InsertionPlace AppropriatePlace(NodeId overrideTarget = kNoNode) const;
    void InsertAt(NodeId node, InsertionPlace place);
    void Detach(NodeId node);
    void AppendChild(NodeId parent, NodeId child) { InsertAt(child, {parent, kNoNode}); }
    NodeId InsertElement(NodeId element);
    NodeId InsertHtmlElement(Token& token);
    NodeId InsertHtmlElement(Tag tag, std::size_t offset);
    NodeId InsertForeignElement(Token& token, Namespace ns);
    void InsertVoidElement(Token& token);
    void InsertCharacters(Characters characters);
    void InsertText(std::string_view bytes, std::size_t offset, InsertionPlace place);
    void InsertComment(InsertionPlace place);
    void MergeAttributes(Token& token, NodeId element);
    Attribute KeepAttribute(const TokenAttribute& attribute);

    void PushFormatting(NodeId element);
    void InsertMarker() { formatting_.push_back(kNoNode); }
    void ClearFormattingToLastMarker();
    int FormattingIndex(NodeId element) const;
    void RemoveFromFormatting(NodeId element);
    void ReconstructFormatting();
    bool SameElementAs(NodeId a, NodeId b) const;

    void ResetInsertionMode();
    void ParseText(Token& token, Tokenizer::State state);
    void StopParsing();
    void PutInTreeOrder();
    bool TemplateOnStack() const { return InStack(Tag::kTemplate); }

    // tree_builder_head.cpp: the document and its head.
    void Initial(Token& token);
    void BeforeHtml(Token& token);
    void BeforeHead(Token& token);
    void InHead(Token& token);
    void AfterHead(Token& token);
    void Text(Token& token);
    void SetQuirksMode(const Token& doctype);

    // tree_builder_body.cpp
    void InBody(Token& token);
    void InBodyStartTag(Token& token);
    void InBodyEndTag(Token& token);
    void InBodyCharacters(Characters& characters);
    void AnyOtherEndTag(const Token& token);
    void StartListItem(Token& token);

    // tree_builder_adoption.cpp
    bool AdoptionAgency(const Token& token);

    // tree_builder_table.cpp
    void InTable(Token& token);
    void InTableAnythingElse(Token& token);
    void InTableCharacters(Characters& characters);
    void InTableText(Token& token);
    void FlushPendingTableText();
    void InCaption(Token& token);
    void InColumnGroup(Token& token);
    void InTableBody(Token& token);
    void InRow(Token& token);
    void InCell(Token& token);
    void CloseCell();

    // tree_builder_other.cpp: templates, after the body, framesets.
    void InTemplate(Token& token);
    void AfterBody(Token& token);
    void InFrameset(Token& token);
    void AfterFrameset(Token& token);
    void AfterAfterBody(Token& token);
    void AfterAfterFrameset(Token& token);

    // tree_builder_foreign.cpp
    void ForeignContent(Token& token);
    void ForeignCharacters(Characters& characters);
    bool EndTagMatches(NodeId element, const Token& token) const;
    void AdjustForeignAttributes(Token& token, Namespace ns);

    Tokenizer tokenizer_;
    Document document_;
    std::vector<NodeState> state_;  // by NodeId
    std::vector<OpenElement> stack_;
    std::vector<NodeId> formatting_;  // kNoNode is a marker
    std::vector<Mode> templateModes_;
    Mode mode_ = Mode::kInitial;
    Mode originalMode_ = Mode::kInitial;
    NodeId head_ = kNoNode;
    NodeId form_ = kNoNode;
    bool framesetOk_ = true;
    bool fosterParenting_ = false;
    bool skipNewline_ = false;  // after <pre>, <listing>, <textarea>
    bool stopped_ = false;
    NodeId last_ = 0;          // the node inserted last
    bool outOfOrder_ = false;  // a node went elsewhere than after all the others
    std::string replacement_;  // U+FFFD in the code page, or its reference
    CharacterRun pendingTableText_;
    bool pendingTableTextHasNonSpace_ = false;
};

}  // namespace tintframe::html
