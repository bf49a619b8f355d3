#include "legibility/css/element_state.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "legibility/css/element_tree.h"
#include "text/ascii.h"

namespace tintframe::css::state {
namespace {

using html::Node;
using tree::FindAttribute;
using tree::HasAttribute;
using tree::IsHtml;

constexpr std::string_view kInputTypes[] = {
    "hidden", "text",  "search",         "tel",    "url",   "email", "password", "date",  "month",
    "week",   "time",  "datetime-local", "number", "range", "color", "checkbox", "radio", "file",
    "submit", "image", "reset",          "button",
};

// The input's type, lower-case; "text" for a missing or unknown one.
std::string_view InputType(const Node& input) {
    if (const html::Attribute* type = FindAttribute(input, "type")) {
        for (const std::string_view known : kInputTypes) {
            if (ascii::EqualIgnoringCase(type->value, known)) return known;
        }
    }
    return "text";
}

bool OneOf(std::string_view value, std::initializer_list<std::string_view> list) {
    for (const std::string_view item : list) {
        if (value == item) return true;
    }
    return false;
}

bool IsTextField(std::string_view type) {
    return OneOf(type, {"text", "search", "tel", "url", "email", "password"});
}
bool IsDateLike(std::string_view type) {
    return OneOf(type, {"date", "month", "week", "time", "datetime-local"});
}
// The types the readonly attribute applies to.
bool TakesReadonly(std::string_view type) {
    return IsTextField(type) || IsDateLike(type) || type == "number";
}
// The types the required attribute applies to.
bool TakesRequired(std::string_view type) {
    return TakesReadonly(type) || OneOf(type, {"checkbox", "radio", "file"});
}

std::string_view AttributeValue(const Node& element, std::string_view name) {
    const html::Attribute* attribute = FindAttribute(element, name);
    return attribute != nullptr ? std::string_view(attribute->value) : std::string_view();
}

bool AttributeIs(const Node& element, std::string_view name, std::string_view value) {
    const html::Attribute* attribute = FindAttribute(element, name);
    return attribute != nullptr && ascii::EqualIgnoringCase(attribute->value, value);
}

// A valid floating-point number of the HTML Standard.
std::optional<double> ParseNumber(std::string_view text) {
    std::size_t pos = 0;
    const auto digits = [&] {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        return pos > start;
    };
    if (pos < text.size() && text[pos] == '-') ++pos;
    const bool whole = digits();
    bool fraction = false;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        fraction = digits();
        if (!fraction) return std::nullopt;
    }
    if (!whole && !fraction) return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
        if (!digits()) return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The value an input starts with: its value attribute, sanitized as its
// type says (line breaks go; a number that is none is empty).
std::string InputValue(const Node& input, std::string_view type) {
    std::string value;
    for (const char c : AttributeValue(input, "value")) {
        if (c != '\n' && c != '\r') value += c;
    }
    if (type == "email" || type == "url") value = std::string(ascii::Trim(value));
    if (type == "number" && !ParseNumber(value)) value.clear();
    return value;
}

bool HasText(const html::Document& document, html::NodeId element) {
    for (html::NodeId at = document[element].firstChild; at != html::kNoNode;
         at = document[at].nextSibling) {
        const Node& child = document[at];
        if (child.kind == Node::Kind::kText && !child.inTemplateContents && !child.text.empty()) {
            return true;
        }
    }
    return false;
}

html::NodeId FindAncestor(const html::Document& document, html::NodeId element,
                          std::string_view name) {
    for (html::NodeId at = tree::ParentElement(document, element); at != html::kNoNode;
         at = tree::ParentElement(document, at)) {
        if (IsHtml(document[at], name)) return at;
    }
    return html::kNoNode;
}

html::NodeId FormOwner(const html::Document& document, html::NodeId element) {
    const html::Attribute* form = FindAttribute(document[element], "form");
    if (form == nullptr) return FindAncestor(document, element, "form");
    const html::NodeId root = tree::FirstElementChild(document, document.Root());
    for (html::NodeId at = root; at != html::kNoNode;
         at = tree::NextInside(document, at, document.Root())) {
        if (AttributeValue(document[at], "id") == form->value) {
            return IsHtml(document[at], "form") ? at : html::kNoNode;
        }
    }
    return html::kNoNode;
}

// Every element of the page in tree order.
template <typename Visit>
void ForEachElement(const html::Document& document, Visit visit) {
    for (html::NodeId at = tree::FirstElementChild(document, document.Root()); at != html::kNoNode;
         at = tree::NextInside(document, at, document.Root())) {
        if (!visit(at)) return;
    }
}

bool IsRadio(const Node& element) {
    return IsHtml(element, "input") && InputType(element) == "radio";
}

// Radio buttons in one group: the same non-empty name and form owner.
template <typename Visit>
void ForEachInGroup(const html::Document& document, html::NodeId radio, Visit visit) {
    const std::string_view name = AttributeValue(document[radio], "name");
    if (name.empty()) {
        visit(radio);
        return;
    }
    const html::NodeId owner = FormOwner(document, radio);
    ForEachElement(document, [&](html::NodeId at) {
        const Node& other = document[at];
        if (IsRadio(other) && AttributeValue(other, "name") == name &&
            FormOwner(document, at) == owner) {
            visit(at);
        }
        return true;
    });
}

// The radio button of the group the parser left checked: the last one
// with a checked attribute.
html::NodeId CheckedRadio(const html::Document& document, html::NodeId radio) {
    html::NodeId checked = html::kNoNode;
    ForEachInGroup(document, radio, [&](html::NodeId at) {
        if (HasAttribute(document[at], "checked")) checked = at;
    });
    return checked;
}

bool OptionDisabled(const html::Document& document, html::NodeId option) {
    if (HasAttribute(document[option], "disabled")) return true;
    const html::NodeId parent = tree::ParentElement(document, option);
    return parent != html::kNoNode && IsHtml(document[parent], "optgroup") &&
           HasAttribute(document[parent], "disabled");
}

html::NodeId OwningSelect(const html::Document& document, html::NodeId option) {
    html::NodeId parent = tree::ParentElement(document, option);
    if (parent != html::kNoNode && IsHtml(document[parent], "optgroup")) {
        parent = tree::ParentElement(document, parent);
    }
    return parent != html::kNoNode && IsHtml(document[parent], "select") ? parent : html::kNoNode;
}

// A select shown as a list box, where no option is selected unless marked.
bool IsListBox(const Node& select) {
    if (HasAttribute(select, "multiple")) return true;
    int size = 0;
    const std::string_view text = ascii::Trim(AttributeValue(select, "size"));
    const auto result = std::from_chars(text.data(), text.data() + text.size(), size);
    return result.ec == std::errc() && size > 1;
}

// The select's options in tree order: its option children and those of its
// optgroup children.
template <typename Visit>
void ForEachOption(const html::Document& document, html::NodeId select, Visit visit) {
    for (html::NodeId child = tree::FirstElementChild(document, select); child != html::kNoNode;
         child = tree::NextElement(document, child)) {
        if (IsHtml(document[child], "option")) {
            visit(child);
        } else if (IsHtml(document[child], "optgroup")) {
            for (html::NodeId option = tree::FirstElementChild(document, child);
                 option != html::kNoNode; option = tree::NextElement(document, option)) {
                if (IsHtml(document[option], "option")) visit(option);
            }
        }
    }
}

// The option a drop-down select shows: the last one marked selected, else
// the first that is not disabled.
html::NodeId ShownOption(const html::Document& document, html::NodeId select) {
    html::NodeId marked = html::kNoNode;
    html::NodeId firstEnabled = html::kNoNode;
    ForEachOption(document, select, [&](html::NodeId option) {
        if (HasAttribute(document[option], "selected")) marked = option;
        if (firstEnabled == html::kNoNode && !OptionDisabled(document, option)) {
            firstEnabled = option;
        }
    });
    return marked != html::kNoNode ? marked : firstEnabled;
}

bool OptionSelected(const html::Document& document, html::NodeId option) {
    const html::NodeId select = OwningSelect(document, option);
    if (select == html::kNoNode || IsListBox(document[select])) {
        return HasAttribute(document[option], "selected");
    }
    return ShownOption(document, select) == option;
}

bool IsSubmitButton(const Node& element) {
    if (IsHtml(element, "input")) {
        const std::string_view type = InputType(element);
        return type == "submit" || type == "image";
    }
    if (!IsHtml(element, "button")) return false;
    const std::string_view type = AttributeValue(element, "type");
    return !ascii::EqualIgnoringCase(type, "button") && !ascii::EqualIgnoringCase(type, "reset");
}

// Inside a disabled fieldset, and not inside its first legend.
bool InDisabledFieldset(const html::Document& document, html::NodeId element) {
    html::NodeId child = element;
    for (html::NodeId at = tree::ParentElement(document, element); at != html::kNoNode;
         child = at, at = tree::ParentElement(document, at)) {
        if (!IsHtml(document[at], "fieldset") || !HasAttribute(document[at], "disabled")) continue;
        html::NodeId legend = tree::FirstElementChild(document, at);
        while (legend != html::kNoNode && !IsHtml(document[legend], "legend")) {
            legend = tree::NextElement(document, legend);
        }
        if (child != legend) return true;
    }
    return false;
}

bool IsFormControl(const Node& element) {
    return IsHtml(element, "button") || IsHtml(element, "input") || IsHtml(element, "select") ||
           IsHtml(element, "textarea");
}

bool IsValidCustomElementName(std::string_view name) {
    constexpr std::string_view kReserved[] = {
        "annotation-xml", "color-profile",    "font-face",      "font-face-src",
        "font-face-uri",  "font-face-format", "font-face-name", "missing-glyph",
    };
    if (name.empty() || name[0] < 'a' || name[0] > 'z') return false;
    if (name.find('-') == std::string_view::npos) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                             c == '.' || c == '_' || byte >= 0x80;
        if (!allowed) return false;
    }
    for (const std::string_view reserved : kReserved) {
        if (name == reserved) return false;
    }
    return true;
}

bool ValidEmail(std::string_view address) {
    const std::size_t at = address.find('@');
    if (at == 0 || at == std::string_view::npos) return false;
    constexpr std::string_view kLocalPunctuation = ".!#$%&'*+/=?^_`{|}~-";
    for (const char c : address.substr(0, at)) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && kLocalPunctuation.find(c) == std::string_view::npos) return false;
    }
    // Labels of letters, digits and inner hyphens, 1 to 63 long.
    std::string_view domain = address.substr(at + 1);
    if (domain.empty()) return false;
    while (true) {
        const std::size_t dot = domain.find('.');
        const std::string_view label = domain.substr(0, dot);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
            return false;
        }
        for (const char c : label) {
            const bool alnum =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (!alnum && c != '-') return false;
        }
        if (dot == std::string_view::npos) return true;
        domain.remove_prefix(dot + 1);
    }
}

bool ValidEmailValue(const Node& input, std::string_view value) {
    if (!HasAttribute(input, "multiple")) return ValidEmail(value);
    while (true) {
        const std::size_t comma = value.find(',');
        if (!ValidEmail(ascii::Trim(value.substr(0, comma)))) return false;
        if (comma == std::string_view::npos) return true;
        value.remove_prefix(comma + 1);
    }
}

// An absolute URL, as far as its scheme and, for the special schemes, a host.
bool LooksLikeAbsoluteUrl(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, colon);
    if (!((scheme[0] | 0x20) >= 'a' && (scheme[0] | 0x20) <= 'z')) return false;
    for (const char c : scheme) {
        const bool allowed = ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= '0' && c <= '9') ||
                             c == '+' || c == '-' || c == '.';
        if (!allowed) return false;
    }
    constexpr std::string_view kSpecial[] = {"http", "https", "ftp", "ws", "wss"};
    for (const std::string_view special : kSpecial) {
        if (ascii::EqualIgnoringCase(scheme, special)) {
            std::string_view rest = url.substr(colon + 1);
            while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) {
                rest.remove_prefix(1);
            }
            return !rest.empty() && rest.front() != '?' && rest.front() != '#';
        }
    }
    return true;
}

bool InDatalist(const html::Document& document, html::NodeId element) {
    return FindAncestor(document, element, "datalist") != html::kNoNode;
}

// Barred from constraint validation, or not a control that takes part.
bool IsValidationCandidate(const html::Document& document, html::NodeId element) {
    const Node& node = document[element];
    if (!IsFormControl(node) || IsDisabled(document, element) || InDatalist(document, element)) {
        return false;
    }
    if (IsHtml(node, "input")) {
        const std::string_view type = InputType(node);
        if (OneOf(type, {"hidden", "reset", "button"})) return false;
        return !(TakesReadonly(type) && HasAttribute(node, "readonly"));
    }
    if (IsHtml(node, "button")) return IsSubmitButton(node);
    if (IsHtml(node, "textarea")) return !HasAttribute(node, "readonly");
    return true;
}

// The option a required drop-down select offers as "choose one": its first
// option, if that has an empty value and the select as its parent.
bool IsPlaceholderOption(const html::Document& document, html::NodeId select, html::NodeId option) {
    html::NodeId first = html::kNoNode;
    ForEachOption(document, select, [&](html::NodeId at) {
        if (first == html::kNoNode) first = at;
    });
    if (first != option || tree::ParentElement(document, option) != select) return false;
    const Node& node = document[option];
    if (const html::Attribute* value = FindAttribute(node, "value")) return value->value.empty();
    for (html::NodeId at = node.firstChild; at != html::kNoNode; at = document[at].nextSibling) {
        if (document[at].kind == Node::Kind::kText && !ascii::Trim(document[at].text).empty()) {
            return false;
        }
    }
    return true;
}

bool NumberSatisfies(const Node& input, std::string_view value) {
    const std::optional<double> number = ParseNumber(value);
    if (!number) return true;
    const std::optional<double> min = ParseNumber(AttributeValue(input, "min"));
    const std::optional<double> max = ParseNumber(AttributeValue(input, "max"));
    if ((min && *number < *min) || (max && *number > *max)) return false;
    // A step counts from min; with no min it counts from the value itself.
    const std::string_view stepText = AttributeValue(input, "step");
    if (ascii::EqualIgnoringCase(stepText, "any") || !min) return true;
    const std::optional<double> parsedStep = ParseNumber(stepText);
    const double step = parsedStep && *parsedStep > 0 ? *parsedStep : 1.0;
    const double steps = (*number - *min) / step;
    return std::fabs(steps - std::round(steps)) < 1e-9;
}

bool Satisfies(const html::Document& document, html::NodeId element) {
    const Node& node = document[element];
    const bool required = HasAttribute(node, "required");
    if (IsHtml(node, "textarea")) return !required || HasText(document, element);
    if (IsHtml(node, "select")) {
        if (!required) return true;
        if (IsListBox(node)) {
            bool any = false;
            ForEachOption(document, element, [&](html::NodeId option) {
                any = any || HasAttribute(document[option], "selected");
            });
            return any;
        }
        const html::NodeId shown = ShownOption(document, element);
        return shown != html::kNoNode && !IsPlaceholderOption(document, element, shown);
    }
    if (!IsHtml(node, "input")) return true;
    const std::string_view type = InputType(node);
    if (type == "checkbox") return !required || HasAttribute(node, "checked");
    if (type == "radio") {
        bool anyRequired = false;
        ForEachInGroup(document, element, [&](html::NodeId at) {
            anyRequired = anyRequired || HasAttribute(document[at], "required");
        });
        return !anyRequired || CheckedRadio(document, element) != html::kNoNode;
    }
    if (type == "file") return !required;
    const std::string value = InputValue(node, type);
    if (TakesRequired(type) && required && value.empty()) return false;
    if (value.empty()) return true;
    if (type == "email") return ValidEmailValue(node, value);
    if (type == "url") return LooksLikeAbsoluteUrl(value);
    if (type == "number") return NumberSatisfies(node, value);
    return true;
}

bool AnyInvalidControl(const html::Document& document, html::NodeId container, bool byOwner) {
    bool invalid = false;
    const auto check = [&](html::NodeId at) {
        if (IsValidationCandidate(document, at) && !Satisfies(document, at)) invalid = true;
        return !invalid;
    };
    if (byOwner) {
        ForEachElement(document, [&](html::NodeId at) {
            if (!IsFormControl(document[at]) || FormOwner(document, at) != container) return true;
            return check(at);
        });
    } else {
        for (html::NodeId at = tree::FirstElementChild(document, container);
             at != html::kNoNode && check(at); at = tree::NextInside(document, at, container)) {
        }
    }
    return invalid;
}

}  // namespace

bool IsChecked(const Document& document, NodeId element) {
    const Node& node = document[element];
    if (IsHtml(node, "input")) {
        const std::string_view type = InputType(node);
        if (type == "checkbox") return HasAttribute(node, "checked");
        if (type == "radio") return CheckedRadio(document, element) == element;
        return false;
    }
    return IsHtml(node, "option") && OptionSelected(document, element);
}

bool IsIndeterminate(const Document& document, NodeId element) {
    const Node& node = document[element];
    if (IsRadio(node)) return CheckedRadio(document, element) == html::kNoNode;
    return IsHtml(node, "progress") && !HasAttribute(node, "value");
}

bool IsDefault(const Document& document, NodeId element) {
    const Node& node = document[element];
    if (IsHtml(node, "input")) {
        const std::string_view type = InputType(node);
        if (type == "checkbox" || type == "radio") return HasAttribute(node, "checked");
    }
    if (IsHtml(node, "option")) return HasAttribute(node, "selected");
    if (!IsSubmitButton(node)) return false;
    const NodeId form = FormOwner(document, element);
    if (form == html::kNoNode) return false;
    NodeId first = html::kNoNode;
    ForEachElement(document, [&](NodeId at) {
        if (IsSubmitButton(document[at]) && FormOwner(document, at) == form) first = at;
        return first == html::kNoNode;
    });
    return first == element;
}

bool IsDisabled(const Document& document, NodeId element) {
    const Node& node = document[element];
    if (node.ns != html::Namespace::kHtml) return false;
    if (IsFormControl(node) || IsHtml(node, "fieldset")) {
        return HasAttribute(node, "disabled") || InDisabledFieldset(document, element);
    }
    if (IsHtml(node, "optgroup")) return HasAttribute(node, "disabled");
    if (IsHtml(node, "option")) return OptionDisabled(document, element);
    return false;
}

bool IsEnabled(const Document& document, NodeId element) {
    const Node& node = document[element];
    const bool canBeDisabled = IsFormControl(node) || IsHtml(node, "fieldset") ||
                               IsHtml(node, "optgroup") || IsHtml(node, "option");
    return canBeDisabled && !IsDisabled(document, element);
}

bool IsRequired(const Document& document, NodeId element) {
    const Node& node = document[element];
    if (!HasAttribute(node, "required")) return false;
    if (IsHtml(node, "input")) return TakesRequired(InputType(node));
    return IsHtml(node, "select") || IsHtml(node, "textarea");
}

bool IsOptional(const Document& document, NodeId element) {
    return IsFormControl(document[element]) && !IsRequired(document, element);
}

bool IsReadWrite(const Document& document, NodeId element) {
    const Node& node = document[element];
    if (IsHtml(node, "input")) {
        return TakesReadonly(InputType(node)) && !HasAttribute(node, "readonly") &&
               !IsDisabled(document, element);
    }
    if (IsHtml(node, "textarea")) {
        return !HasAttribute(node, "readonly") && !IsDisabled(document, element);
    }
    // An editing host and what it holds, up to a contenteditable="false".
    for (NodeId at = element; at != html::kNoNode; at = tree::ParentElement(document, at)) {
        const html::Attribute* editable = FindAttribute(document[at], "contenteditable");
        if (editable == nullptr || document[at].ns != html::Namespace::kHtml) continue;
        const std::string_view value = editable->value;
        if (value.empty() || ascii::EqualIgnoringCase(value, "true") ||
            ascii::EqualIgnoringCase(value, "plaintext-only")) {
            return true;
        }
        if (ascii::EqualIgnoringCase(value, "false")) return false;
    }
    return false;
}

bool IsPlaceholderShown(const Document& document, NodeId element) {
    const Node& node = document[element];
    if (!HasAttribute(node, "placeholder")) return false;
    if (IsHtml(node, "textarea")) return !HasText(document, element);
    if (!IsHtml(node, "input")) return false;
    const std::string_view type = InputType(node);
    return (IsTextField(type) || type == "number") && InputValue(node, type).empty();
}

bool IsOpen(const Document& document, NodeId element) {
    const Node& node = document[element];
    return (IsHtml(node, "details") || IsHtml(node, "dialog")) && HasAttribute(node, "open");
}

bool IsDefined(const Document& document, NodeId element) {
    const Node& node = document[element];
    if (node.ns != html::Namespace::kHtml) return true;
    if (IsValidCustomElementName(node.name)) return false;
    const html::Attribute* is = FindAttribute(node, "is");
    return is == nullptr || !IsValidCustomElementName(is->value);
}

Validity ValidityOf(const Document& document, NodeId element) {
    const Node& node = document[element];
    if (IsHtml(node, "form") || IsHtml(node, "fieldset")) {
        return AnyInvalidControl(document, element, IsHtml(node, "form")) ? Validity::kInvalid
                                                                          : Validity::kValid;
    }
    if (!IsValidationCandidate(document, element)) return Validity::kNone;
    return Satisfies(document, element) ? Validity::kValid : Validity::kInvalid;
}

Validity RangeOf(const Document& document, NodeId element) {
    const Node& node = document[element];
    if (!IsHtml(node, "input")) return Validity::kNone;
    const std::string_view type = InputType(node);
    if (type != "number" && type != "range" && !IsDateLike(type)) return Validity::kNone;
    if (!IsValidationCandidate(document, element)) return Validity::kNone;
    if (type != "number") return Validity::kValid;  // a range clamps its value
    const std::optional<double> number = ParseNumber(InputValue(node, type));
    const std::optional<double> min = ParseNumber(AttributeValue(node, "min"));
    const std::optional<double> max = ParseNumber(AttributeValue(node, "max"));
    if (number && ((min && *number < *min) || (max && *number > *max))) {
        return Validity::kInvalid;
    }
    return Validity::kValid;
}

std::string_view DefaultLanguage(const Document& document) {
    // The pragma-set default language: each such meta sets it in turn.
    std::string_view language;
    ForEachElement(document, [&](NodeId at) {
        const Node& meta = document[at];
        if (IsHtml(meta, "meta") && AttributeIs(meta, "http-equiv", "content-language")) {
            std::string_view content = AttributeValue(meta, "content");
            content = ascii::Trim(content.substr(0, content.find(',')));
            if (!content.empty()) language = content;
        }
        return true;
    });
    return language;
}

bool MatchesLang(const Document& document, NodeId element, std::string_view range,
                 std::string_view defaultLanguage) {
    std::string_view language = defaultLanguage;
    for (NodeId at = element; at != html::kNoNode; at = tree::ParentElement(document, at)) {
        if (const html::Attribute* lang = FindAttribute(document[at], "lang")) {
            language = lang->value;
            break;
        }
    }
    if (language.empty()) return false;
    return ascii::EqualIgnoringCase(language, range) ||
           (ascii::StartsWithIgnoringCase(language, range) && language.size() > range.size() &&
            language[range.size()] == '-');
}

bool IsRightToLeft(const Document& document, NodeId element) {
    for (NodeId at = element; at != html::kNoNode; at = tree::ParentElement(document, at)) {
        const Node& node = document[at];
        if (node.ns != html::Namespace::kHtml) continue;
        if (AttributeIs(node, "dir", "rtl")) return true;
        // Text in the page's code page holds no right-to-left letter, so
        // "auto" always finds left to right.
        if (AttributeIs(node, "dir", "ltr") || AttributeIs(node, "dir", "auto")) return false;
        if (IsHtml(node, "bdi")) return false;
        if (IsHtml(node, "input") && InputType(node) == "tel") return false;
    }
    return false;
}

}  // namespace tintframe::css::state
