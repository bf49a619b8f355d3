#include "legibility/page_walk/control_text.h"

#include <string_view>

#include "text/ascii.h"

namespace tintframe {
namespace {

using html::Node;

// The node after `id` in tree order among the descendants of `root`, or none.
html::NodeId NextInside(const html::Document& document, html::NodeId id, html::NodeId root,
                        bool enter = true) {
    if (enter && document[id].firstChild != html::kNoNode) return document[id].firstChild;
    while (id != root && document[id].nextSibling == html::kNoNode) id = document[id].parent;
    return id == root ? html::kNoNode : document[id].nextSibling;
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    for (const std::string_view w : words) {
        if (ascii::EqualIgnoringCase(word, w)) return true;
    }
    return false;
}

ControlText FromAttribute(const html::Attribute* attribute, ControlText::Kind kind) {
    ControlText text;
    text.kind = kind;
    text.text = attribute->value;
    text.offset = attribute->offset;
    return text;
}

// The option text as a drop-down shows it: its label, or its text with
// white space stripped and collapsed.
std::string OptionLabel(const html::Document& document, html::NodeId option, std::size_t& offset) {
    const Node& node = document[option];
    if (const html::Attribute* label = node.Find("label"); label && !label->value.empty()) {
        offset = label->offset;
        return std::string(label->value);
    }
    std::string text;
    offset = node.offset;
    bool first = true;
    // Text anywhere inside the option, in tree order, scripts aside.
    for (html::NodeId id = NextInside(document, option, option); id != html::kNoNode;) {
        const Node& n = document[id];
        if (n.kind == Node::Kind::kText) {
            if (first) offset = n.offset;
            first = false;
            text += n.text;
        }
        id = NextInside(document, id, option, !n.IsHtml("script"));
    }
    // Stripped and collapsed, as the drop-down shows it.
    std::string collapsed;
    for (const char c : text) {
        if (ascii::IsSpace(c)) {
            if (!collapsed.empty() && collapsed.back() != ' ') collapsed += ' ';
        } else {
            collapsed += c;
        }
    }
    if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    return collapsed;
}

ControlText SelectText(const html::Document& document, html::NodeId select) {
    const Node& node = document[select];
    ControlText text;
    if (IsListBox(node)) {
        text.kind = ControlText::Kind::kChildren;
        return text;
    }
    // The last option marked selected, else the first one not disabled.
    html::NodeId chosen = html::kNoNode;
    html::NodeId firstEnabled = html::kNoNode;
    for (html::NodeId id = NextInside(document, select, select); id != html::kNoNode;
         id = NextInside(document, id, select)) {
        const Node& option = document[id];
        if (!option.IsHtml("option")) continue;
        if (option.Find("selected")) chosen = id;
        if (firstEnabled == html::kNoNode && !option.Find("disabled")) firstEnabled = id;
    }
    if (chosen == html::kNoNode) chosen = firstEnabled;
    if (chosen == html::kNoNode) return text;
    text.kind = ControlText::Kind::kValue;
    text.text = OptionLabel(document, chosen, text.offset);
    return text;
}

}  // namespace

bool IsListBox(const html::Node& select) {
    const html::Attribute* size = select.Find("size");
    return select.Find("multiple") ||
           (size && !size->value.empty() && size->value != "0" && size->value != "1" &&
            size->value[0] >= '1' && size->value[0] <= '9');
}

ControlText TextOfControl(const html::Document& document, html::NodeId control,
                          const AnsiEncoder& encoder) {
    const Node& node = document[control];
    if (node.IsHtml("select")) return SelectText(document, control);

    const html::Attribute* typeAttribute = node.Find("type");
    const std::string_view type = typeAttribute ? ascii::Trim(typeAttribute->value) : "";
    const html::Attribute* value = node.Find("value");
    if (IsOneOf(type, {"submit", "reset", "button"})) {
        if (value) return FromAttribute(value, ControlText::Kind::kValue);
        ControlText label;
        if (!ascii::EqualIgnoringCase(type, "button")) {
            // The browser's own words, in the English Chromium here.
            label.kind = ControlText::Kind::kValue;
            label.text = ascii::EqualIgnoringCase(type, "reset") ? "Reset" : "Submit";
            label.offset = node.offset;
        }
        return label;
    }
    const bool textField =
        type.empty() ||
        IsOneOf(type, {"text", "search", "url", "tel", "email", "password", "number"}) ||
        !IsOneOf(type, {"hidden", "checkbox", "radio", "range", "color", "file", "image", "date",
                        "datetime-local", "month", "time", "week"});
    if (!textField) return {};
    if (value && !value->value.empty()) {
        ControlText text = FromAttribute(value, ControlText::Kind::kValue);
        if (ascii::EqualIgnoringCase(type, "password")) {
            std::string bullet;
            const WideChar bulletChar = static_cast<WideChar>(0x2022);
            if (!encoder.TryEncode(WideStringView(&bulletChar, 1), bullet)) bullet = "&#8226;";
            std::string bullets;
            for (std::size_t i = 0; i < value->value.size(); ++i) bullets += bullet;
            text.text = bullets;
        }
        return text;
    }
    if (const html::Attribute* placeholder = node.Find("placeholder")) {
        return FromAttribute(placeholder, ControlText::Kind::kPlaceholder);
    }
    return {};
}

ControlText TextareaPlaceholder(const html::Document& document, html::NodeId textarea) {
    const Node& node = document[textarea];
    if (const html::Attribute* placeholder = node.Find("placeholder")) {
        return FromAttribute(placeholder, ControlText::Kind::kPlaceholder);
    }
    return {};
}

}  // namespace tintframe
