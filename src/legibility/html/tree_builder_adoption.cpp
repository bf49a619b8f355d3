// The adoption agency algorithm: misnested formatting elements such as
// <font color=red><p>x</font>y, where the font is carried into the
// paragraph.
#include "legibility/html/tree_builder.h"

namespace tintframe::html {

// Returns false when the token is to be handled as any other end tag.
bool TreeBuilder::AdoptionAgency(const Token& token) {
    const Tag subject = token.tag;
    if (CurrentIs(subject) && FormattingIndex(Current().node) < 0) {
        Pop();
        return true;
    }
    for (int outer = 0; outer < 8; ++outer) {
        // The last element of the subject's name since the last marker.
        NodeId formatting = kNoNode;
        for (std::size_t i = formatting_.size(); i-- > 0 && formatting_[i] != kNoNode;) {
            if (KindOf(formatting_[i]).Is(subject)) {
                formatting = formatting_[i];
                break;
            }
        }
        if (formatting == kNoNode) return false;
        const int formattingIndex = StackIndex(formatting);
        if (formattingIndex < 0) {
            RemoveFromFormatting(formatting);
            return true;
        }
        if (!NodeInScope(formatting)) return true;

        // The furthest block: the first special element opened after it.
        int furthestIndex = -1;
        for (std::size_t i = formattingIndex + 1; i < stack_.size(); ++i) {
            if (IsSpecial(stack_[i].kind)) {
                furthestIndex = static_cast<int>(i);
                break;
            }
        }
        if (furthestIndex < 0) {
            while (static_cast<int>(stack_.size()) > formattingIndex) Pop();
            RemoveFromFormatting(formatting);
            return true;
        }
        const NodeId furthestBlock = stack_[furthestIndex].node;
        const NodeId commonAncestor = stack_[formattingIndex - 1].node;
        // The new element goes where the formatting element is in the list,
        // or right after this one.
        NodeId bookmarkAfter = kNoNode;

        NodeId lastNode = furthestBlock;
        int nodeIndex = furthestIndex;
        for (int inner = 1;; ++inner) {
            --nodeIndex;
            NodeId node = stack_[nodeIndex].node;
            if (node == formatting) break;
            int listIndex = FormattingIndex(node);
            if (inner > 3 && listIndex >= 0) {
                formatting_.erase(formatting_.begin() + listIndex);
                listIndex = -1;
            }
            if (listIndex < 0) {
                state_[node].open = false;
                stack_.erase(stack_.begin() + nodeIndex);
                continue;
            }
            const NodeId clone = CloneElement(node);
            formatting_[listIndex] = clone;
            state_[node].open = false;
            stack_[nodeIndex] = {clone, KindOf(clone)};
            state_[clone].open = true;
            node = clone;
            if (lastNode == furthestBlock) bookmarkAfter = node;
            Detach(lastNode);
            AppendChild(node, lastNode);
            lastNode = node;
        }

        Detach(lastNode);
        InsertAt(lastNode, AppropriatePlace(commonAncestor));

        const NodeId element = CloneElement(formatting);
        std::vector<Node>& nodes = document_.nodes;
        while (nodes[furthestBlock].firstChild != kNoNode) {
            const NodeId child = nodes[furthestBlock].firstChild;
            Detach(child);
            AppendChild(element, child);
        }
        AppendChild(furthestBlock, element);

        if (bookmarkAfter == kNoNode) {
            formatting_[FormattingIndex(formatting)] = element;
        } else {
            RemoveFromFormatting(formatting);
            formatting_.insert(formatting_.begin() + FormattingIndex(bookmarkAfter) + 1, element);
        }

        RemoveFromStack(formatting);
        const int furthestNow = StackIndex(furthestBlock);
        stack_.insert(stack_.begin() + furthestNow + 1, {element, KindOf(element)});
        state_[element].open = true;
    }
    return true;
}

}  // namespace tintframe::html
