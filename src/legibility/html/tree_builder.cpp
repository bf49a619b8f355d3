/*
 * Builds the document's node tree from the tokenizer's tokens, following the tree construction
 * rules of the HTML Standard. Build pulls one token at a time and sends it to the rules of the
 * current insertion mode or to those for foreign content; these create nodes, link them in and
 * keep the stack of open elements. document_.nodes and state_ run in parallel, both indexed by
 * node id, and stack_ is mirrored by the open flag in state_. Ids are given in order of creation,
 * so a last pass renumbers the nodes if they were linked in another order. What the tree builder
 * decides also steers the tokenizer, so those calls must come before the next token is read.
 */
#include "legibility/html/tree_builder.h"

#include <algorithm>
#include <utility>

#include "legibility/html/character_references.h"
#include "legibility/html/foreign_names.h"
#include "text/ascii.h"

namespace tintframe::html {
namespace {

// Chromium places an element that would be deeper than this many open
// elements beside the current node instead of inside it.
constexpr std::size_t kMaximumOpenElements = 512;

// True for empty text as well.
bool AllSpace(std::string_view text) {
    for (const char c : text) {
        if (!ascii::IsSpace(c)) return false;
    }
    return true;
}

}  // namespace

TreeBuilder::TreeBuilder(std::string_view input, const CodePage& codePage,
                         const AnsiEncoder& encoder)
    : tokenizer_(input, codePage, encoder) {
    // A node for every dozen bytes or so is what real pages make.
    document_.nodes.reserve(input.size() / 12 + 16);
    state_.reserve(input.size() / 12 + 16);
    stack_.reserve(64);
    // The document node must be made first: it gets id 0, which the tree walk and the insertion of
    // the html element take for the root.
    NewNode(Node::Kind::kDocument, Tag::kUnknown, 0);
    // Where the encoder cannot write U+FFFD, its decimal character reference is used, 0xFFFD being
    // 65533.
    if (!AppendCodePoints(encoder, 0xFFFD, 0, replacement_)) replacement_ = "&#65533;";
}

Document TreeBuilder::Build() {
    while (!stopped_) {
        Token& token = tokenizer_.Next();
        if (token.type == Token::Type::kCharacters) {
            DispatchCharacters({&token.text, 0, token.text.data.size()});
        } else {
            // A newline is skipped only if it comes right after the tag that asked for it, so any
            // other token cancels the wish. This is done before Dispatch, which leaves its rules
            // free to set the flag anew.
            skipNewline_ = false;
            Dispatch(token);
            if (token.type == Token::Type::kEndOfFile) StopParsing();
        }
        // Has to follow every token, since the stack may have changed: "[CDATA[" opens a section
        // only while the current node is a foreign element.
        tokenizer_.AllowCdata(!stack_.empty() && Current().kind.ns != Namespace::kHtml);
    }
    PutInTreeOrder();
    // The document is moved out, so Build can be called once per TreeBuilder.
    return std::move(document_);
}

void TreeBuilder::PutInTreeOrder() {
    // Foster parenting and misnested formatting make nodes out of the order
    // they were created in, and a frameset leaves the body it replaced out
    // of the tree. Renumber so that ids follow tree order and every node is
    // in the tree.
    if (!outOfOrder_) return;
    std::vector<Node>& nodes = document_.nodes;
    std::vector<NodeId> order;
    order.reserve(nodes.size());
    bool inOrder = true;
    // Walks the tree in preorder by its links, without recursion, so deep trees cost no call
    // stack: first child, else next sibling, else the next sibling of the nearest ancestor that
    // has one. Coming back up to node 0 ends the walk.
    for (NodeId id = 0;;) {
        inOrder = inOrder && id == order.size();
        order.push_back(id);
        if (nodes[id].firstChild != kNoNode) {
            id = nodes[id].firstChild;
            continue;
        }
        while (id != 0 && nodes[id].nextSibling == kNoNode) id = nodes[id].parent;
        if (id == 0) break;
        id = nodes[id].nextSibling;
    }
    // The size has to match too: the walk can meet ids in order and still miss nodes at the end
    // that are not in the tree.
    if (inOrder && order.size() == nodes.size()) return;
    // Maps old ids to new ones. With four nodes and the order 0, 3, 1 it holds 0, 2, kNoNode, 1:
    // old node 3 becomes 1, old node 1 becomes 2, and node 2 is dropped.
    std::vector<NodeId> renumbered(nodes.size(), kNoNode);
    for (std::size_t i = 0; i < order.size(); ++i) renumbered[order[i]] = static_cast<NodeId>(i);
    const auto map = [&renumbered](NodeId id) { return id == kNoNode ? kNoNode : renumbered[id]; };
    std::vector<Node> sorted;
    sorted.reserve(order.size());
    for (const NodeId id : order) {
        // The links moved along still hold old ids, so all five are mapped.
        Node& node = sorted.emplace_back(std::move(nodes[id]));
        node.parent = map(node.parent);
        node.firstChild = map(node.firstChild);
        node.lastChild = map(node.lastChild);
        node.previousSibling = map(node.previousSibling);
        node.nextSibling = map(node.nextSibling);
    }
    nodes = std::move(sorted);
    // Those left out of the tree go; the others follow their new order.
    std::vector<NodeId>& sheets = document_.sheetElements;
    // Dropped elements map to kNoNode and are erased before the sort, so that the list again rises
    // in tree order.
    for (NodeId& id : sheets) id = map(id);
    sheets.erase(std::remove(sheets.begin(), sheets.end(), kNoNode), sheets.end());
    std::sort(sheets.begin(), sheets.end());
}

// The tree construction dispatcher.
bool TreeBuilder::InHtmlContent(const Token& token) const {
    // Decides which set of rules a token gets. An element that is not HTML may still hold HTML at
    // its integration points, so the current node alone does not settle it.
    if (stack_.empty()) return true;
    const ElementKind current = Current().kind;
    if (current.ns == Namespace::kHtml || token.type == Token::Type::kEndOfFile) return true;
    // Under a foreign element, end tags and other tokens that are not start tags go to the foreign
    // rules. Text does not come this way: DispatchCharacters makes its own test.
    if (token.type != Token::Type::kStartTag) return false;
    if (IsMathMlTextIntegrationPoint(current) && token.tag != Tag::kMglyph &&
        token.tag != Tag::kMalignmark) {
        return true;
    }
    if (current.ns == Namespace::kMathMl && current.tag == Tag::kAnnotationXml &&
        token.tag == Tag::kSvg) {
        return true;
    }
    // Worked out once in CreateElement, as it can depend on an attribute.
    return state_[Current().node].htmlIntegrationPoint;
}

void TreeBuilder::Dispatch(Token& token) {
    if (InHtmlContent(token)) {
        Process(token, mode_);
    } else {
        ForeignContent(token);
    }
}

void TreeBuilder::DispatchCharacters(Characters characters) {
    if (skipNewline_) {
        skipNewline_ = false;
        // Drops one newline at most; a second one is kept as text.
        if (characters.run->data[characters.begin] == '\n') ++characters.begin;
    }
    while (!characters.Empty()) {
        // Tested anew on each pass, because a rule may take just part of the run and change the
        // mode or the stack for the rest. Each pass must therefore consume something or change one
        // of these, or the loop would not end.
        const bool html = stack_.empty() || Current().kind.ns == Namespace::kHtml ||
                          IsMathMlTextIntegrationPoint(Current().kind) ||
                          state_[Current().node].htmlIntegrationPoint;
        if (html) {
            ProcessCharacters(characters, mode_);
        } else {
            ForeignCharacters(characters);
        }
    }
}

// The mode is a parameter and not read from mode_, so that one mode's rules can be applied while
// another stays current.
void TreeBuilder::Process(Token& token, Mode mode) {
    switch (mode) {
        case Mode::kInitial: return Initial(token);
        case Mode::kBeforeHtml: return BeforeHtml(token);
        case Mode::kBeforeHead: return BeforeHead(token);
        case Mode::kInHead: return InHead(token);
        case Mode::kAfterHead: return AfterHead(token);
        case Mode::kInBody: return InBody(token);
        case Mode::kText: return Text(token);
        case Mode::kInTable: return InTable(token);
        case Mode::kInTableText: return InTableText(token);
        case Mode::kInCaption: return InCaption(token);
        case Mode::kInColumnGroup: return InColumnGroup(token);
        case Mode::kInTableBody: return InTableBody(token);
        case Mode::kInRow: return InRow(token);
        case Mode::kInCell: return InCell(token);
        case Mode::kInTemplate: return InTemplate(token);
        case Mode::kAfterBody: return AfterBody(token);
        case Mode::kInFrameset: return InFrameset(token);
        case Mode::kAfterFrameset: return AfterFrameset(token);
        case Mode::kAfterAfterBody: return AfterAfterBody(token);
        case Mode::kAfterAfterFrameset: return AfterAfterFrameset(token);
    }
}

// Character tokens by insertion mode: each rule takes what it handles from
// the front of `characters`, or switches the mode for the rest.
void TreeBuilder::ProcessCharacters(Characters& characters, Mode mode) {
    // The leading white space, taken off the front.
    const auto takeSpace = [&characters]() {
        // Returns the space as a range of its own and leaves the rest in characters: for "  ab"
        // from 0 to 4 it returns 0 to 2 and leaves 2 to 4.
        Characters space = characters;
        while (!characters.Empty() && ascii::IsSpace(characters.run->data[characters.begin])) {
            ++characters.begin;
        }
        space.end = characters.begin;
        return space;
    };
    switch (mode) {
        case Mode::kInitial:
            // The result is unused on purpose: space before the html element makes no node. The
            // next two modes drop it too.
            takeSpace();
            if (!characters.Empty()) {
                // Text came before any DOCTYPE, which means quirks mode. The text itself is not
                // consumed; the caller's loop hands it to the next mode.
                document_.quirksMode = true;
                mode_ = Mode::kBeforeHtml;
            }
            return;
        case Mode::kBeforeHtml:
            takeSpace();
            if (!characters.Empty()) {
                // The html element is linked to the document directly, since AppropriatePlace
                // needs a current node and the stack is still empty.
                const NodeId html = CreateElement(Tag::kHtml, characters.Offset());
                AppendChild(0, html);
                Push(html);
                mode_ = Mode::kBeforeHead;
            }
            return;
        case Mode::kBeforeHead:
            takeSpace();
            if (!characters.Empty()) {
                // Text never stays in this head: the next pass closes it, and the one after opens
                // the body, all at the offset of the same first character.
                head_ = InsertHtmlElement(Tag::kHead, characters.Offset());
                mode_ = Mode::kInHead;
            }
            return;
        case Mode::kInHead:
            InsertCharacters(takeSpace());
            if (!characters.Empty()) {
                // The current node is the head element here, and text other than space ends it.
                Pop();
                mode_ = Mode::kAfterHead;
            }
            return;
        case Mode::kAfterHead:
            InsertCharacters(takeSpace());
            if (!characters.Empty()) {
                InsertHtmlElement(Tag::kBody, characters.Offset());
                mode_ = Mode::kInBody;
            }
            return;
        case Mode::kInBody:
        case Mode::kInCaption:
        case Mode::kInCell:
        case Mode::kInTemplate: return InBodyCharacters(characters);
        case Mode::kText:
            // Raw text is kept whole, with its space and without a change of mode.
            InsertCharacters(characters);
            characters.begin = characters.end;
            return;
        case Mode::kInTable:
        case Mode::kInTableBody:
        case Mode::kInRow: return InTableCharacters(characters);
        case Mode::kInTableText: {
            const std::string_view text = characters.View();
            std::size_t start = 0;
            // Collects the text instead of inserting it, because whether it belongs in the table
            // depends on all of it. NUL bytes are left out and split the run: "a", NUL, "b" is
            // added as two parts, each with its own source offset.
            while (start < text.size()) {
                std::size_t nul = text.find('\0', start);
                if (nul == std::string_view::npos) nul = text.size();
                if (nul > start) {
                    const std::string_view part = text.substr(start, nul - start);
                    pendingTableText_.Append(part.data(), part.size(),
                                             characters.run->OffsetAt(characters.begin + start));
                    if (!AllSpace(part)) pendingTableTextHasNonSpace_ = true;
                }
                start = nul + 1;
            }
            characters.begin = characters.end;
            return;
        }
        case Mode::kInColumnGroup:
            InsertCharacters(takeSpace());
            if (characters.Empty()) return;
            // With no colgroup to close, one byte is dropped and the caller's loop comes back for
            // the rest.
            if (!CurrentIs(Tag::kColgroup)) {
                ++characters.begin;  // ignored
                return;
            }
            Pop();
            mode_ = Mode::kInTable;
            return;
        case Mode::kAfterBody:
        case Mode::kAfterAfterBody: {
            // Space is handled as in the body without leaving this mode. Anything else goes back
            // to the body mode, still unconsumed.
            Characters space = takeSpace();
            InBodyCharacters(space);
            if (!characters.Empty()) mode_ = Mode::kInBody;
            return;
        }
        case Mode::kInFrameset:
        case Mode::kAfterFrameset:
        case Mode::kAfterAfterFrameset: {
            Characters space = takeSpace();
            if (mode == Mode::kAfterAfterFrameset) {
                InBodyCharacters(space);
            } else {
                InsertCharacters(space);
            }
            // Drops a single byte, so that space further on is still found: of "a b" the space is
            // kept and both letters go.
            if (!characters.Empty()) ++characters.begin;  // ignored
            return;
        }
    }
}

// The stack of open elements.
void TreeBuilder::Push(NodeId node) {
    // The kind is stored with the entry, which lets the scope searches run over the stack without
    // looking up nodes.
    stack_.push_back({node, KindOf(node)});
    state_[node].open = true;
}

// The stack must not be empty. The flag is cleared first, while the entry can still be read.
void TreeBuilder::Pop() {
    state_[stack_.back().node].open = false;
    stack_.pop_back();
}

// The matching element is popped too. If none is open the whole stack is emptied, so callers
// should know that there is one.
void TreeBuilder::PopUntil(Tag tag) {
    while (!stack_.empty()) {
        const bool found = Current().kind.Is(tag);
        Pop();
        if (found) return;
    }
}

void TreeBuilder::PopUntilHeading() {
    while (!stack_.empty()) {
        const bool found = Current().kind.ns == Namespace::kHtml && IsHeading(Current().kind.tag);
        Pop();
        if (found) return;
    }
}

int TreeBuilder::StackIndex(NodeId node) const {
    // The open flag answers the common miss without a search.
    if (!state_[node].open) return -1;
    for (int i = static_cast<int>(stack_.size()) - 1; i >= 0; --i) {
        if (stack_[i].node == node) return i;
    }
    return -1;
}

// Takes the element out wherever it stands. The entries above it move down by one, so indexes into
// them taken earlier no longer hold.
void TreeBuilder::RemoveFromStack(NodeId node) {
    const int index = StackIndex(node);
    if (index < 0) return;
    state_[node].open = false;
    stack_.erase(stack_.begin() + index);
}

bool TreeBuilder::InScope(Tag tag, Scope scope) const {
    for (auto entry = stack_.rbegin(); entry != stack_.rend(); ++entry) {
        // The match is tested before the boundary, so an element that itself bounds the scope can
        // still be found.
        if (entry->kind.Is(tag)) return true;
        if (BoundsScope(entry->kind, scope)) return false;
    }
    return false;
}

// Looks for this very node, where InScope accepts any element with the tag.
bool TreeBuilder::NodeInScope(NodeId node) const {
    for (auto entry = stack_.rbegin(); entry != stack_.rend(); ++entry) {
        if (entry->node == node) return true;
        if (BoundsScope(entry->kind, Scope::kDefault)) return false;
    }
    return false;
}

bool TreeBuilder::HeadingInScope() const {
    for (auto entry = stack_.rbegin(); entry != stack_.rend(); ++entry) {
        if (entry->kind.ns == Namespace::kHtml && IsHeading(entry->kind.tag)) return true;
        if (BoundsScope(entry->kind, Scope::kDefault)) return false;
    }
    return false;
}

// Ignores scope boundaries: an element counts however deep it lies.
bool TreeBuilder::InStack(Tag tag) const {
    for (const OpenElement& entry : stack_) {
        if (entry.kind.Is(tag)) return true;
    }
    return false;
}

// Stops at the first element whose end tag may not be implied, or at one with the tag to spare.
void TreeBuilder::GenerateImpliedEndTags(Tag except) {
    while (!stack_.empty() && HasImpliedEndTag(Current().kind) && Current().kind.tag != except) {
        Pop();
    }
}

void TreeBuilder::GenerateImpliedEndTagsThoroughly() {
    while (!stack_.empty() && HasImpliedEndTagThoroughly(Current().kind)) Pop();
}

// Needs an open p element, since PopUntil would otherwise empty the stack.
void TreeBuilder::ClosePElement() {
    GenerateImpliedEndTags(Tag::kP);
    PopUntil(Tag::kP);
}

// Unlike PopUntil, leaves the matching element open. The bottom entry is never popped, even when
// nothing matches.
void TreeBuilder::ClearStackBackTo(std::initializer_list<Tag> context) {
    while (stack_.size() > 1) {
        for (const Tag tag : context) {
            if (Current().kind.Is(tag)) return;
        }
        Pop();
    }
}

// Nodes.
Node& TreeBuilder::NewNode(Node::Kind kind, Tag tag, std::size_t offset) {
    // The reference returned holds only until the next node is made, as the vector may move when
    // it grows. Each node gets its entry in state_ here, which keeps the two in step.
    Node& node = document_.nodes.emplace_back();
    node.kind = kind;
    node.tag = tag;
    node.offset = offset;
    state_.push_back({tag});
    return node;
}

// Makes the element without putting it in the tree or on the stack. The id is the size before the
// node is added, which is the index it will have.
NodeId TreeBuilder::CreateElement(Token& token, Namespace ns) {
    const auto id = static_cast<NodeId>(document_.nodes.size());
    Node& node = NewNode(Node::Kind::kElement, token.tag, token.offset);
    node.ns = ns;
    const std::string_view name = ns == Namespace::kSvg ? AdjustSvgTagName(token.name) : token.name;
    // Known names share one copy of the name.
    const std::string_view known = TagName(token.tag);
    // The names are compared as well as the tag, because the adjusted SVG name can differ from the
    // known one and then needs its own copy.
    node.name = token.tag != Tag::kUnknown && known == name ? known : document_.arena_.Copy(name);
    const std::span<Attribute> attributes =
        document_.arena_.Array<Attribute>(token.attributes.size());
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        attributes[i] = KeepAttribute(token.attributes[i]);
    }
    node.attributes = attributes;
    // Marks foreign elements whose content is parsed as HTML: three SVG elements by name, and
    // annotation-xml in MathML by the value of its encoding attribute, whatever its letter case.
    bool integrationPoint = false;
    if (ns == Namespace::kSvg) {
        integrationPoint =
            token.tag == Tag::kForeignObject || token.tag == Tag::kDesc || token.tag == Tag::kTitle;
    } else if (ns == Namespace::kMathMl && token.tag == Tag::kAnnotationXml) {
        const TokenAttribute* encoding = token.Find("encoding");
        integrationPoint = encoding != nullptr &&
                           (ascii::EqualIgnoringCase(encoding->value, "text/html") ||
                            ascii::EqualIgnoringCase(encoding->value, "application/xhtml+xml"));
    }
    state_[id].htmlIntegrationPoint = integrationPoint;
    // Ids are added as they are created and so already rise; PutInTreeOrder sorts them again after
    // renumbering.
    if (token.tag == Tag::kStyle || token.tag == Tag::kLink || token.tag == Tag::kScript) {
        document_.sheetElements.push_back(id);
    }
    token.attributes.clear();  // the element has them now
    return id;
}

// For elements the page implies but does not write: no attributes, and the offset is that of
// whatever called for them.
NodeId TreeBuilder::CreateElement(Tag tag, std::size_t offset) {
    const auto id = static_cast<NodeId>(document_.nodes.size());
    NewNode(Node::Kind::kElement, tag, offset).name = TagName(tag);
    return id;
}

NodeId TreeBuilder::CloneElement(NodeId element) {
    const auto id = static_cast<NodeId>(document_.nodes.size());
    // Copied by value, since NewNode adds to state_ and could leave a reference dangling.
    const NodeState state = state_[element];
    Node& clone = NewNode(Node::Kind::kElement, state.tag, document_.nodes[element].offset);
    const Node& original = document_.nodes[element];  // after the vector may have grown
    clone.ns = original.ns;
    clone.name = original.name;
    clone.attributes = original.attributes;  // never changed in place: shared
    state_[id].htmlIntegrationPoint = state.htmlIntegrationPoint;
    return id;
}

Attribute TreeBuilder::KeepAttribute(const TokenAttribute& attribute) {
    Arena& arena = document_.arena_;
    // The strings are copied into the document's arena so that they do not depend on the token,
    // which is cleared afterwards.
    return {arena.Copy(attribute.name), arena.Copy(attribute.value), attribute.offset,
            attribute.sourceLength};
}

TreeBuilder::InsertionPlace TreeBuilder::AppropriatePlace(NodeId overrideTarget) const {
    // Finds where a new node goes. With no before node, the place means the end of the parent's
    // children.
    const NodeId target = overrideTarget != kNoNode ? overrideTarget : Current().node;
    if (!fosterParenting_) return {target};
    const ElementKind kind = KindOf(target);
    // Only these table elements send content elsewhere; a cell or caption takes its own even while
    // foster parenting is on.
    if (!(kind.Is(Tag::kTable) || kind.Is(Tag::kTbody) || kind.Is(Tag::kTfoot) ||
          kind.Is(Tag::kThead) || kind.Is(Tag::kTr))) {
        return {target};
    }
    // Foster parenting: before the last table, unless a template is later.
    int lastTemplate = -1;
    int lastTable = -1;
    for (int i = static_cast<int>(stack_.size()) - 1; i >= 0; --i) {
        if (lastTemplate < 0 && stack_[i].kind.Is(Tag::kTemplate)) lastTemplate = i;
        if (lastTable < 0 && stack_[i].kind.Is(Tag::kTable)) lastTable = i;
    }
    // A higher index means opened later. A template inside the table keeps the content to itself.
    if (lastTemplate >= 0 && (lastTable < 0 || lastTemplate > lastTable)) {
        return {stack_[lastTemplate].node};
    }
    // With no table open either, the content goes to the bottom element of the stack.
    if (lastTable < 0) return {stack_[0].node};
    const NodeId table = stack_[lastTable].node;
    const NodeId parent = document_.nodes[table].parent;
    // The table's parent in the tree counts, not the one on the stack, as the two can differ once
    // nodes were moved.
    if (parent != kNoNode) return {parent, table};
    // The table was taken out of the tree, so the element opened just before it takes the content.
    return {stack_[lastTable - 1].node};
}

// Links a node that is in no list of siblings yet; one already in the tree must go through Detach
// first, or its old neighbours would still point to it. No node is added here, so the references
// stay good.
void TreeBuilder::InsertAt(NodeId node, InsertionPlace place) {
    std::vector<Node>& nodes = document_.nodes;
    Node& child = nodes[node];
    Node& parent = nodes[place.parent];
    child.parent = place.parent;
    if (place.before == kNoNode) {
        child.previousSibling = parent.lastChild;
        child.nextSibling = kNoNode;
        if (parent.lastChild != kNoNode) {
            nodes[parent.lastChild].nextSibling = node;
        } else {
            parent.firstChild = node;
        }
        parent.lastChild = node;
    } else {
        Node& next = nodes[place.before];
        child.previousSibling = next.previousSibling;
        child.nextSibling = place.before;
        if (next.previousSibling != kNoNode) {
            nodes[next.previousSibling].nextSibling = node;
        } else {
            parent.firstChild = node;
        }
        next.previousSibling = node;
    }
    // A template's children are its contents.
    child.inTemplateContents = parent.inTemplateContents || KindOf(place.parent).Is(Tag::kTemplate);
    if (child.inTemplateContents) document_.hasTemplateContents = true;
    // Nodes stay in tree order while each comes after all that are there.
    if (place.before != kNoNode) {
        // The sibling behind it usually has a lower id, so the ids can no longer be counted on to
        // follow the tree.
        outOfOrder_ = true;
    } else if (!outOfOrder_) {
        // An append keeps the order if the parent is the node inserted last or one of its
        // ancestors. If the last node is text in a p in the body, appending to the p or the body
        // is fine, but appending to an earlier, closed div is not.
        NodeId last = last_;
        while (last != kNoNode && last != place.parent) last = nodes[last].parent;
        if (last == kNoNode) outOfOrder_ = true;
    }
    last_ = node;
}

void TreeBuilder::Detach(NodeId node) {
    // Set even if the node has no parent: it may never come back into the tree, and then has to be
    // left out at the end.
    outOfOrder_ = true;
    std::vector<Node>& nodes = document_.nodes;
    Node& child = nodes[node];
    if (child.parent == kNoNode) return;
    Node& parent = nodes[child.parent];
    if (child.previousSibling != kNoNode) {
        nodes[child.previousSibling].nextSibling = child.nextSibling;
    } else {
        parent.firstChild = child.nextSibling;
    }
    if (child.nextSibling != kNoNode) {
        nodes[child.nextSibling].previousSibling = child.previousSibling;
    } else {
        parent.lastChild = child.previousSibling;
    }
    // The node's own children stay linked to it, so a whole subtree moves as one. With the links
    // cleared it is ready for InsertAt.
    child.parent = kNoNode;
    child.previousSibling = kNoNode;
    child.nextSibling = kNoNode;
}

NodeId TreeBuilder::InsertElement(NodeId element) {
    InsertionPlace place = AppropriatePlace();
    // Past the limit the new element becomes a sibling of the current node. It is still pushed, so
    // the stack grows on while the tree does not: the next element finds this one current and goes
    // beside it too. Foster parented places are left alone.
    if (stack_.size() > kMaximumOpenElements && place.before == kNoNode &&
        place.parent == Current().node && document_.nodes[place.parent].parent != kNoNode) {
        place.parent = document_.nodes[place.parent].parent;
    }
    InsertAt(element, place);
    Push(element);
    return element;
}

NodeId TreeBuilder::InsertHtmlElement(Token& token) {
    return InsertElement(CreateElement(token, Namespace::kHtml));
}

NodeId TreeBuilder::InsertHtmlElement(Tag tag, std::size_t offset) {
    return InsertElement(CreateElement(tag, offset));
}

NodeId TreeBuilder::InsertForeignElement(Token& token, Namespace ns) {
    // Must come before CreateElement, which copies the attributes and clears them from the token.
    AdjustForeignAttributes(token, ns);
    return InsertElement(CreateElement(token, ns));
}

// Goes through the normal insertion, then comes off the stack at once, so nothing can be put
// inside it.
void TreeBuilder::InsertVoidElement(Token& token) {
    InsertHtmlElement(token);
    Pop();
}

void TreeBuilder::InsertCharacters(Characters characters) {
    if (characters.Empty()) return;
    InsertText(characters.View(), characters.Offset(), AppropriatePlace());
}

void TreeBuilder::InsertText(std::string_view bytes, std::size_t offset, InsertionPlace place) {
    std::vector<Node>& nodes = document_.nodes;
    // The document node takes no text of its own.
    if (bytes.empty() || nodes[place.parent].kind == Node::Kind::kDocument) return;
    // The node that will stand right before the new text, whether it is appended or put before a
    // table.
    const NodeId previous = place.before == kNoNode ? nodes[place.parent].lastChild
                                                    : nodes[place.before].previousSibling;
    // Adjoining text grows the node already there, which keeps the offset of its first piece. A
    // comment in between prevents this.
    if (previous != kNoNode && nodes[previous].kind == Node::Kind::kText &&
        !state_[previous].beforeComment) {
        nodes[previous].text =
            document_.arena_.Extend(nodes[previous].text, state_[previous].room, bytes);
        return;
    }
    const auto id = static_cast<NodeId>(nodes.size());
    NewNode(Node::Kind::kText, Tag::kUnknown, offset).text = document_.arena_.Copy(bytes);
    // The copy has no spare space yet; Extend gets this count by reference to keep track of it.
    state_[id].room = bytes.size();
    InsertAt(id, place);
}

void TreeBuilder::InsertComment(InsertionPlace place) {
    // The comment is not kept, but text on either side of it stays apart.
    const std::vector<Node>& nodes = document_.nodes;
    const NodeId previous = place.before == kNoNode ? nodes[place.parent].lastChild
                                                    : nodes[place.before].previousSibling;
    // With no text before the comment there is nothing to keep apart, so nothing is noted.
    if (previous != kNoNode && nodes[previous].kind == Node::Kind::kText) {
        state_[previous].beforeComment = true;
    }
}

// Adds to an element the attributes it lacks. Those it already has win, so a repeated tag cannot
// change a value.
void TreeBuilder::MergeAttributes(Token& token, NodeId element) {
    std::vector<Attribute> merged;
    const std::span<const Attribute> existing = document_.nodes[element].attributes;
    for (const TokenAttribute& attribute : token.attributes) {
        bool present = false;
        for (const Attribute& other : existing) {
            if (other.name == attribute.name) present = true;
        }
        if (!present) merged.push_back(KeepAttribute(attribute));
    }
    token.attributes.clear();
    if (merged.empty()) return;
    // Room to spare, so that a page of many such tags costs no more than
    // their attributes; a list the merge did not make may be another
    // element's too, and is left as it is.
    std::size_t& room = state_[element].room;
    const std::size_t size = existing.size() + merged.size();
    Attribute* at = const_cast<Attribute*>(existing.data());
    if (size > room) {
        // Doubles the needed size, with 8 as the least: 3 attributes get room for 8, and 9 then
        // get room for 18. Further merges fill the spare places without copying.
        room = std::max<std::size_t>(size * 2, 8);
        at = document_.arena_.Array<Attribute>(room).data();
        std::copy(existing.begin(), existing.end(), at);
    }
    // Writes behind the existing entries and never over them, so a shorter span of the same array
    // still shows what it did.
    std::copy(merged.begin(), merged.end(), at + existing.size());
    document_.nodes[element].attributes = std::span<const Attribute>(at, size);
}

// The list of active formatting elements.
bool TreeBuilder::SameElementAs(NodeId a, NodeId b) const {
    // Formatting elements are all of known tags: the tag says the name.
    const Node& first = document_.nodes[a];
    const Node& second = document_.nodes[b];
    // With equal counts, finding each attribute of the first in the second is enough, and their
    // order does not matter.
    if (state_[a].tag != state_[b].tag || first.ns != second.ns ||
        first.attributes.size() != second.attributes.size()) {
        return false;
    }
    for (const Attribute& attribute : first.attributes) {
        bool found = false;
        for (const Attribute& other : second.attributes) {
            if (other.name == attribute.name) found = other.value == attribute.value;
        }
        if (!found) return false;
    }
    return true;
}

void TreeBuilder::PushFormatting(NodeId element) {
    // Noah's Ark: at most three alike since the last marker.
    int alike = 0;
    int earliest = -1;
    // kNoNode is the marker. The search runs from the newest entry down, so earliest ends up as
    // the lowest index that matches.
    for (int i = static_cast<int>(formatting_.size()) - 1; i >= 0 && formatting_[i] != kNoNode;
         --i) {
        if (SameElementAs(formatting_[i], element)) {
            ++alike;
            earliest = i;
        }
    }
    // Makes room before the push: with matches at 2, 4 and 5, the one at 2 goes and the new
    // element becomes the third.
    if (alike >= 3) formatting_.erase(formatting_.begin() + earliest);
    formatting_.push_back(element);
}

// The marker goes as well. Without one the list is emptied.
void TreeBuilder::ClearFormattingToLastMarker() {
    while (!formatting_.empty()) {
        const NodeId entry = formatting_.back();
        formatting_.pop_back();
        if (entry == kNoNode) return;
    }
}

// Gives -1 for an element not in the list, which RemoveFromFormatting takes as nothing to do.
int TreeBuilder::FormattingIndex(NodeId element) const {
    for (int i = static_cast<int>(formatting_.size()) - 1; i >= 0; --i) {
        if (formatting_[i] == element) return i;
    }
    return -1;
}

void TreeBuilder::RemoveFromFormatting(NodeId element) {
    const int index = FormattingIndex(element);
    if (index >= 0) formatting_.erase(formatting_.begin() + index);
}

void TreeBuilder::ReconstructFormatting() {
    if (formatting_.empty()) return;
    const NodeId last = formatting_.back();
    // If the newest entry is a marker or still open, nothing needs to be opened again.
    if (last == kNoNode || state_[last].open) return;
    std::size_t entry = formatting_.size() - 1;
    // Steps back to the oldest entry after the last marker or the last one still open.
    while (entry > 0 && formatting_[entry - 1] != kNoNode && !state_[formatting_[entry - 1]].open) {
        --entry;
    }
    for (; entry < formatting_.size(); ++entry) {
        // The clone takes the entry's place, so that a later end tag finds the open element and
        // not the closed one. Each insertion makes the clone the current node, so with b and i in
        // the list the new i lands inside the new b.
        formatting_[entry] = InsertElement(CloneElement(formatting_[entry]));
    }
}

// Resetting the insertion mode appropriately.
void TreeBuilder::ResetInsertionMode() {
    // Goes from the current node down; the first element that settles the mode wins. Foreign
    // elements are passed over, as their tags say nothing about HTML modes.
    for (std::size_t i = stack_.size(); i-- > 0;) {
        const bool last = i == 0;
        const ElementKind kind = stack_[i].kind;
        if (kind.ns == Namespace::kHtml) {
            switch (kind.tag) {
                case Tag::kTd:
                case Tag::kTh:
                    // A cell or head at the bottom of the stack does not count and falls through
                    // to the body mode.
                    if (!last) {
                        mode_ = Mode::kInCell;
                        return;
                    }
                    break;
                case Tag::kTr: mode_ = Mode::kInRow; return;
                case Tag::kTbody:
                case Tag::kThead:
                case Tag::kTfoot: mode_ = Mode::kInTableBody; return;
                case Tag::kCaption: mode_ = Mode::kInCaption; return;
                case Tag::kColgroup: mode_ = Mode::kInColumnGroup; return;
                case Tag::kTable: mode_ = Mode::kInTable; return;
                case Tag::kTemplate:
                    // The innermost template's own mode is on top of templateModes_.
                    mode_ = templateModes_.empty() ? Mode::kInBody : templateModes_.back();
                    return;
                case Tag::kHead:
                    if (!last) {
                        mode_ = Mode::kInHead;
                        return;
                    }
                    break;
                case Tag::kBody: mode_ = Mode::kInBody; return;
                case Tag::kFrameset: mode_ = Mode::kInFrameset; return;
                case Tag::kHtml:
                    // head_ tells whether a head element was ever made.
                    mode_ = head_ == kNoNode ? Mode::kBeforeHead : Mode::kAfterHead;
                    return;
                default: break;
            }
        }
        // Nothing on the stack settled it.
        if (last) {
            mode_ = Mode::kInBody;
            return;
        }
    }
}

// The generic raw text and RCDATA element parsing algorithms (and script).
void TreeBuilder::ParseText(Token& token, Tokenizer::State state) {
    InsertHtmlElement(token);
    // Must happen before the next token is read, or the element's content would be tokenized as
    // markup.
    tokenizer_.SwitchTo(state);
    // Saved before mode_ is overwritten, since the text mode does not say where to return to.
    originalMode_ = mode_;
    mode_ = Mode::kText;
}

// Pops one by one so that the open flags are cleared too. Build ends its loop on stopped_ and
// copes with the empty stack before that.
void TreeBuilder::StopParsing() {
    while (!stack_.empty()) Pop();
    stopped_ = true;
}

}  // namespace tintframe::html
