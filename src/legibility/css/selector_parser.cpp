#include "legibility/css/selector_parser.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

#include "legibility/css/pseudo_names.h"
#include "legibility/css/text_match.h"
#include "legibility/html/tag.h"
#include "text/ascii.h"

namespace tintframe::css {
namespace {

// The pseudo-element a compound selects: the last of its simple selectors,
// alone (anything after it is a state that static HTML never shows).
PseudoElement TargetOf(const std::vector<SimpleSelector>& simples) {
    std::size_t count = 0;
    for (const SimpleSelector& simple : simples) {
        if (simple.kind == SimpleSelector::Kind::kPseudoElement) ++count;
    }
    const SimpleSelector& last = simples.back();
    if (count != 1 || last.kind != SimpleSelector::Kind::kPseudoElement) {
        return PseudoElement::kOther;
    }
    const std::string_view name = last.name;
    if (name == "before") return PseudoElement::kBefore;
    if (name == "after") return PseudoElement::kAfter;
    if (name == "placeholder" || name == "-webkit-input-placeholder") {
        return PseudoElement::kPlaceholder;
    }
    if (name == "marker") return PseudoElement::kMarker;
    if (name == "first-letter") return PseudoElement::kFirstLetter;
    if (name == "first-line") return PseudoElement::kFirstLine;
    return PseudoElement::kOther;
}

std::string Lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ascii::Lower(c);
    return lower;
}

// A type or attribute name in ASCII lower case, as the HTML tokenizer
// lowers an element's: a double-byte character's trail byte stays as it is,
// even where it is an ASCII capital ("ア" is 0x83 0x41).
std::string LoweredName(const CodePage& codePage, std::string_view text) {
    std::string lower(text);
    for (std::size_t i = 0; i < lower.size();) {
        const std::size_t length = CharLength(codePage, lower, i);
        if (length == 1) lower[i] = ascii::Lower(lower[i]);
        i += length;
    }
    return lower;
}

// A resolved name (see TokenList) as the bytes an attribute would hold:
// "\\" is a backslash; "\hex " stays, a code point no page byte can equal.
std::string MatchText(const CodePage& codePage, std::string_view resolved) {
    std::string out;
    out.reserve(resolved.size());
    for (std::size_t i = 0; i < resolved.size();) {
        if (resolved[i] == '\\' && i + 1 < resolved.size() && resolved[i + 1] == '\\') ++i;
        const std::size_t length = CharLength(codePage, resolved, i);
        out.append(resolved.substr(i, length));
        i += length;
    }
    return out;
}

// Deeper :is(:is(...)) than this is refused: no real selector nests so
// far, and each level costs stack when parsed and matched.
constexpr int kMaxFunctionDepth = 32;

int ClampToInt(double value) {
    if (value >= INT_MAX) return INT_MAX;
    if (value <= INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

bool Namespaces::Find(std::string_view prefix, NamespaceMatch& out) const {
    // The last declaration of a prefix wins.
    for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it) {
        if (it->first == prefix) {
            out = it->second;
            return true;
        }
    }
    return false;
}

NamespaceMatch NamespaceOfUrl(std::string_view url) {
    if (url.empty()) return NamespaceMatch::kNone;
    if (url == "http://www.w3.org/1999/xhtml") return NamespaceMatch::kHtml;
    if (url == "http://www.w3.org/2000/svg") return NamespaceMatch::kSvg;
    if (url == "http://www.w3.org/1998/Math/MathML") return NamespaceMatch::kMathMl;
    return NamespaceMatch::kUnknown;
}

std::uint32_t SelectorParser::ScopeRootList() {
    SimpleSelector simple;
    simple.kind = SimpleSelector::Kind::kPseudoClass;
    simple.pseudo = PseudoClass::kScope;
    simple.name.push_back('&');  // counts nothing, as :where(:scope)
    Compound compound;
    compound.firstSimple = static_cast<std::uint32_t>(store_.simples.size());
    compound.simpleCount = 1;
    store_.simples.push_back(std::move(simple));
    ComplexSelector complex;
    complex.firstCompound = static_cast<std::uint32_t>(store_.compounds.size());
    complex.compoundCount = 1;
    store_.compounds.push_back(compound);
    store_.lists.push_back({static_cast<std::uint32_t>(store_.complexes.size())});
    store_.complexes.push_back(complex);
    return static_cast<std::uint32_t>(store_.lists.size() - 1);
}

std::uint32_t SelectorParser::ParseStyleRule(TokenRange prelude, std::uint32_t parent,
                                             bool scoped) {
    parent_ = parent;
    scoped_ = scoped;
    hasDepth_ = 0;
    functionDepth_ = 0;
    return ParseList(prelude, parent == kNoList ? Mode::kComplex : Mode::kNested);
}

bool SelectorParser::IsDelim(std::size_t index, std::size_t end, char c) const {
    return index < end && tokens_[index].type == TokenType::kDelim && tokens_[index].delim == c;
}

std::uint32_t SelectorParser::ParseList(TokenRange range, Mode mode) {
    std::vector<std::uint32_t> items;
    std::size_t begin = range.begin;
    while (true) {
        std::size_t end = begin;
        while (end < range.end && tokens_[end].type != TokenType::kComma) {
            end = syntax_.SkipComponent(end, range.end);
        }
        ComplexSelector complex;
        if (ParseComplex({begin, end}, mode, complex)) {
            items.push_back(static_cast<std::uint32_t>(store_.complexes.size()));
            store_.complexes.push_back(complex);
        } else if (mode != Mode::kForgiving) {
            return kNoList;
        }
        if (end >= range.end) break;
        begin = end + 1;
    }
    if (items.empty() && mode != Mode::kForgiving) return kNoList;
    store_.lists.push_back(std::move(items));
    return static_cast<std::uint32_t>(store_.lists.size() - 1);
}

bool SelectorParser::ParseComplex(TokenRange range, Mode mode, ComplexSelector& out) {
    std::size_t index = syntax_.SkipWhitespace(range.begin, range.end);
    std::size_t end = range.end;
    while (end > index && tokens_[end - 1].type == TokenType::kWhitespace) --end;
    if (index >= end) return false;

    std::vector<Part> parts;  // left to right
    Combinator leading = Combinator::kNone;
    const auto combinatorAt = [&](std::size_t at) {
        if (IsDelim(at, end, '>')) return Combinator::kChild;
        if (IsDelim(at, end, '+')) return Combinator::kNextSibling;
        if (IsDelim(at, end, '~')) return Combinator::kSubsequentSibling;
        return Combinator::kNone;
    };
    if (mode == Mode::kRelative || mode == Mode::kNested) {
        leading = combinatorAt(index);
        if (leading != Combinator::kNone) index = syntax_.SkipWhitespace(index + 1, end);
    }
    if (mode == Mode::kNested) {
        bool hasNesting = false;
        for (std::size_t i = range.begin; i < range.end; ++i) {
            hasNesting = hasNesting || IsDelim(i, range.end, '&');
            hasNesting =
                hasNesting || (scoped_ && tokens_[i].type == TokenType::kColon &&
                               i + 1 < range.end && tokens_[i + 1].type == TokenType::kIdent &&
                               ascii::EqualIgnoringCase(tokens_.Value(tokens_[i + 1]), "scope"));
        }
        if (leading != Combinator::kNone || !hasNesting) {
            Part nesting;
            SimpleSelector& simple = nesting.simples.emplace_back();
            simple.kind = SimpleSelector::Kind::kPseudoClass;
            simple.pseudo = PseudoClass::kNesting;
            simple.list = parent_;
            parts.push_back(std::move(nesting));
            if (leading == Combinator::kNone) leading = Combinator::kDescendant;
        }
    }

    bool pseudoElement = false;
    Combinator right = leading;
    while (true) {
        if (pseudoElement) return false;  // nothing may follow a pseudo-element's compound
        Part part;
        if (!ParseCompound(index, end, part, pseudoElement)) return false;
        if (!parts.empty()) parts.back().right = right;
        parts.push_back(std::move(part));
        if (index >= end) break;
        const std::size_t afterSpace = syntax_.SkipWhitespace(index, end);
        const Combinator combinator = combinatorAt(afterSpace);
        if (combinator != Combinator::kNone) {
            right = combinator;
            index = syntax_.SkipWhitespace(afterSpace + 1, end);
            if (index >= end) return false;
        } else if (afterSpace > index) {
            right = Combinator::kDescendant;
            index = afterSpace;
        } else {
            return false;
        }
        if (mode == Mode::kCompound) return false;
    }
    if (mode == Mode::kCompound && parts.size() != 1) return false;

    out.firstCompound = static_cast<std::uint32_t>(store_.compounds.size());
    out.compoundCount = static_cast<std::uint32_t>(parts.size());
    out.pseudoElement = pseudoElement;
    if (pseudoElement) out.target = TargetOf(parts.back().simples);
    out.specificity = SpecificityOf(parts);
    out.anchor = mode == Mode::kRelative
                     ? (leading == Combinator::kNone ? Combinator::kDescendant : leading)
                     : Combinator::kNone;
    for (std::size_t i = parts.size(); i-- > 0;) {
        Compound compound;
        compound.firstSimple = static_cast<std::uint32_t>(store_.simples.size());
        compound.simpleCount = static_cast<std::uint32_t>(parts[i].simples.size());
        compound.left = i > 0 ? parts[i - 1].right : Combinator::kNone;
        for (SimpleSelector& simple : parts[i].simples) store_.simples.push_back(std::move(simple));
        store_.compounds.push_back(compound);
    }
    return true;
}

bool SelectorParser::ParseTypeSelector(std::size_t& index, std::size_t end, Part& part) {
    // [ns|]name, [ns|]*, *|..., |...
    NamespaceMatch ns = namespaces_.defaultNamespace;
    std::size_t at = index;
    const auto isName = [&](std::size_t i) {
        return i < end && (tokens_[i].type == TokenType::kIdent || IsDelim(i, end, '*'));
    };
    if (IsDelim(at, end, '|') && isName(at + 1)) {
        ns = NamespaceMatch::kNone;
        ++at;
    } else if (isName(at) && IsDelim(at + 1, end, '|') && isName(at + 2)) {
        if (IsDelim(at, end, '*')) {
            ns = NamespaceMatch::kAny;
        } else if (!namespaces_.Find(tokens_.Value(tokens_[at]), ns)) {
            return false;
        }
        at += 2;
    } else if (!isName(at)) {
        return true;  // none here
    }
    SimpleSelector& simple = part.simples.emplace_back();
    simple.ns = ns;
    if (IsDelim(at, end, '*')) {
        simple.kind = SimpleSelector::Kind::kUniversal;
    } else {
        simple.kind = SimpleSelector::Kind::kType;
        simple.name = MatchText(*tokens_.codePage, tokens_.Value(tokens_[at]));
        simple.lowerName = LoweredName(*tokens_.codePage, simple.name);
        simple.tag = html::LookupTag(simple.lowerName);
    }
    index = at + 1;
    return true;
}

bool SelectorParser::ParseCompound(std::size_t& index, std::size_t end, Part& part,
                                   bool& pseudoElement) {
    const std::size_t start = index;
    if (!ParseTypeSelector(index, end, part)) return false;
    // The pseudo-element the compound selects, if any: only some
    // pseudo-classes and pseudo-elements may follow it.
    std::string pseudoElementName;
    while (index < end) {
        const Token& token = tokens_[index];
        if (!pseudoElementName.empty() && token.type != TokenType::kColon) return false;
        if (token.type == TokenType::kHash) {
            if (!token.flag) return false;  // "#1a" names no id
            SimpleSelector& simple = part.simples.emplace_back();
            simple.kind = SimpleSelector::Kind::kId;
            simple.name = MatchText(*tokens_.codePage, tokens_.Value(token));
            ++index;
        } else if (IsDelim(index, end, '.')) {
            if (index + 1 >= end || tokens_[index + 1].type != TokenType::kIdent) return false;
            SimpleSelector& simple = part.simples.emplace_back();
            simple.kind = SimpleSelector::Kind::kClass;
            simple.name = MatchText(*tokens_.codePage, tokens_.Value(tokens_[index + 1]));
            index += 2;
        } else if (token.type == TokenType::kOpenSquare) {
            const std::size_t after = syntax_.SkipComponent(index, end);
            const std::size_t close = syntax_.ClosesBlock(after - 1) ? after - 1 : after;
            SimpleSelector simple;
            if (!ParseAttribute({index + 1, close}, simple)) return false;
            part.simples.push_back(std::move(simple));
            index = after;
        } else if (IsDelim(index, end, '&')) {
            SimpleSelector& simple = part.simples.emplace_back();
            simple.kind = SimpleSelector::Kind::kPseudoClass;
            simple.pseudo = parent_ == kNoList ? PseudoClass::kScope : PseudoClass::kNesting;
            simple.name.push_back('&');  // marks "&", which counts nothing
            simple.list = parent_;
            ++index;
        } else if (token.type == TokenType::kColon) {
            if (index + 1 < end && tokens_[index + 1].type == TokenType::kColon) {
                ++index;
                if (!ParsePseudoElement(index, end, part, pseudoElementName)) return false;
            } else if (!ParsePseudoClass(index, end, part, pseudoElementName)) {
                return false;
            }
            if (part.simples.back().kind == SimpleSelector::Kind::kPseudoElement) {
                pseudoElementName = part.simples.back().name;
            }
        } else {
            break;
        }
    }
    if (!pseudoElementName.empty()) pseudoElement = true;
    return index > start;
}

bool SelectorParser::ParseAttribute(TokenRange inside, SimpleSelector& out) {
    out.kind = SimpleSelector::Kind::kAttribute;
    const std::size_t end = inside.end;
    std::size_t at = syntax_.SkipWhitespace(inside.begin, end);
    // [ns|]name: a "|" before "=" is the dash-match operator.
    out.ns = NamespaceMatch::kAny;  // attributes take no default namespace
    const auto ident = [&](std::size_t i) {
        return i < end && tokens_[i].type == TokenType::kIdent;
    };
    if (IsDelim(at, end, '|') && ident(at + 1)) {
        out.ns = NamespaceMatch::kNone;
        ++at;
    } else if (IsDelim(at, end, '*') && IsDelim(at + 1, end, '|') && ident(at + 2)) {
        at += 2;
    } else if (ident(at) && IsDelim(at + 1, end, '|') && ident(at + 2)) {
        if (!namespaces_.Find(tokens_.Value(tokens_[at]), out.ns)) return false;
        at += 2;
    }
    if (!ident(at)) return false;
    out.name = MatchText(*tokens_.codePage, tokens_.Value(tokens_[at]));
    out.lowerName = LoweredName(*tokens_.codePage, out.name);
    at = syntax_.SkipWhitespace(at + 1, end);
    if (at >= end) return true;

    if (IsDelim(at, end, '=')) {
        out.op = AttributeOperator::kEquals;
        ++at;
    } else if (tokens_[at].type == TokenType::kDelim && IsDelim(at + 1, end, '=')) {
        switch (tokens_[at].delim) {
            case '~': out.op = AttributeOperator::kIncludes; break;
            case '|': out.op = AttributeOperator::kDashMatch; break;
            case '^': out.op = AttributeOperator::kPrefix; break;
            case '$': out.op = AttributeOperator::kSuffix; break;
            case '*': out.op = AttributeOperator::kSubstring; break;
            default: return false;
        }
        at += 2;
    } else {
        return false;
    }
    at = syntax_.SkipWhitespace(at, end);
    if (at >= end ||
        (tokens_[at].type != TokenType::kIdent && tokens_[at].type != TokenType::kString)) {
        return false;
    }
    out.value = MatchText(*tokens_.codePage, tokens_.Value(tokens_[at]));
    at = syntax_.SkipWhitespace(at + 1, end);
    if (at < end && ident(at) && ascii::EqualIgnoringCase(tokens_.Value(tokens_[at]), "i")) {
        out.caseBlindValue = true;
        at = syntax_.SkipWhitespace(at + 1, end);
    }
    return at >= end;
}

bool SelectorParser::ParsePseudoElement(std::size_t& index, std::size_t end, Part& part,
                                        const std::string& previous) {
    // `index` is at the last ":".
    if (index + 1 >= end) return false;
    const Token& token = tokens_[index + 1];
    if (token.type != TokenType::kIdent && token.type != TokenType::kFunction) return false;
    const std::string name = Lowered(tokens_.Value(token));
    const bool function = token.type == TokenType::kFunction;
    if (!IsPseudoElementName(name, function)) return false;
    if (!previous.empty() && !PseudoElementMayFollow(previous, name)) return false;
    if (function && !name.starts_with("-webkit-")) {
        const std::size_t after = syntax_.SkipComponent(index + 1, end);
        const std::size_t close = syntax_.ClosesBlock(after - 1) ? after - 1 : after;
        if (syntax_.SkipWhitespace(index + 2, close) >= close) return false;  // no argument
        index = after;
    } else if (function) {
        return false;
    } else {
        index += 2;
    }
    SimpleSelector& simple = part.simples.emplace_back();
    simple.kind = SimpleSelector::Kind::kPseudoElement;
    simple.name = name;
    return true;
}

bool SelectorParser::ParsePseudoClass(std::size_t& index, std::size_t end, Part& part,
                                      const std::string& pseudoElement) {
    // `index` is at the ":".
    if (index + 1 >= end) return false;
    const Token& token = tokens_[index + 1];
    const std::string name = Lowered(tokens_.Value(token));
    if (token.type == TokenType::kIdent) {
        if (pseudoElement.empty() && IsLegacyPseudoElement(name)) {
            return ParsePseudoElement(index, end, part, pseudoElement);
        }
        PseudoClass pseudo = PseudoClass::kNever;
        if (!FindPseudoClass(name, pseudo)) return false;
        if (!pseudoElement.empty() && !PseudoClassMayFollow(pseudoElement, name)) {
            return false;
        }
        SimpleSelector& simple = part.simples.emplace_back();
        simple.kind = SimpleSelector::Kind::kPseudoClass;
        simple.pseudo = pseudo;
        simple.name = name;
        index += 2;
        return true;
    }
    if (token.type != TokenType::kFunction) return false;
    const std::size_t after = syntax_.SkipComponent(index + 1, end);
    const std::size_t close = syntax_.ClosesBlock(after - 1) ? after - 1 : after;
    // After a pseudo-element only :is() and :where() pass, which forgive.
    if (!pseudoElement.empty() && name != "is" && name != "where") return false;
    SimpleSelector simple;
    simple.kind = SimpleSelector::Kind::kPseudoClass;
    simple.name = name;
    if (functionDepth_ >= kMaxFunctionDepth) return false;
    ++functionDepth_;
    const bool valid = ParseFunctionalPseudoClass(name, {index + 2, close}, simple);
    --functionDepth_;
    if (!valid) return false;
    part.simples.push_back(std::move(simple));
    index = after;
    return true;
}

bool SelectorParser::SingleIdent(TokenRange args, std::string& out) const {
    const std::size_t at = syntax_.SkipWhitespace(args.begin, args.end);
    if (at >= args.end || tokens_[at].type != TokenType::kIdent) return false;
    if (syntax_.SkipWhitespace(at + 1, args.end) < args.end) return false;
    out = MatchText(*tokens_.codePage, tokens_.Value(tokens_[at]));
    return true;
}

bool SelectorParser::ParseFunctionalPseudoClass(std::string_view name, TokenRange args,
                                                SimpleSelector& out) {
    if (name == "not" || name == "is" || name == "where" || name == "-webkit-any") {
        out.pseudo = name == "not" ? PseudoClass::kNot : PseudoClass::kIs;
        const Mode mode = name == "not"           ? Mode::kComplex
                          : name == "-webkit-any" ? Mode::kCompound
                                                  : Mode::kForgiving;
        out.list = ParseList(args, mode);
        if (out.list == kNoList) return false;
        // Selectors of pseudo-elements never stand in these lists.
        std::vector<std::uint32_t>& items = store_.lists[out.list];
        const bool anyPseudoElement = std::any_of(
            items.begin(), items.end(), [&](auto i) { return store_.complexes[i].pseudoElement; });
        if (anyPseudoElement) {
            if (mode != Mode::kForgiving) return false;
            std::erase_if(items, [&](auto i) { return store_.complexes[i].pseudoElement; });
        }
        return true;
    }
    if (name == "has") {
        if (hasDepth_ > 0) return false;
        out.pseudo = PseudoClass::kHas;
        ++hasDepth_;
        out.list = ParseList(args, Mode::kRelative);
        --hasDepth_;
        if (out.list == kNoList) return false;
        for (const std::uint32_t i : store_.lists[out.list]) {
            if (store_.complexes[i].pseudoElement) return false;
        }
        return true;
    }
    if (name == "nth-child" || name == "nth-last-child") {
        out.pseudo = name == "nth-child" ? PseudoClass::kNthChild : PseudoClass::kNthLastChild;
        return ParseNth(args, true, out);
    }
    if (name == "nth-of-type" || name == "nth-last-of-type") {
        out.pseudo = name == "nth-of-type" ? PseudoClass::kNthOfType : PseudoClass::kNthLastOfType;
        return ParseNth(args, false, out);
    }
    if (name == "lang") {
        out.pseudo = PseudoClass::kLang;
        return SingleIdent(args, out.value);
    }
    if (name == "dir") {
        std::string direction;
        if (!SingleIdent(args, direction)) return false;
        out.pseudo = direction == "ltr"   ? PseudoClass::kDirLtr
                     : direction == "rtl" ? PseudoClass::kDirRtl
                                          : PseudoClass::kNever;
        return true;
    }
    if (name == "host" || name == "host-context") {
        // Only in a shadow tree, which a page's HTML does not make.
        out.pseudo = PseudoClass::kNever;
        const std::uint32_t list = ParseList(args, Mode::kCompound);
        return list != kNoList && store_.lists[list].size() == 1;
    }
    if (name == "state" || name == "active-view-transition-type") {
        out.pseudo = PseudoClass::kNever;
        return syntax_.SkipWhitespace(args.begin, args.end) < args.end;
    }
    return false;
}

// The An+B microsyntax (CSS Syntax 3, section 6.2), and "of S".
bool SelectorParser::ParseNth(TokenRange args, bool allowOf, SimpleSelector& out) {
    std::size_t anbEnd = args.end;
    for (std::size_t i = args.begin; i < args.end; i = syntax_.SkipComponent(i, args.end)) {
        if (tokens_[i].type == TokenType::kIdent && tokens_.Value(tokens_[i]) == "of") {
            if (!allowOf) return false;
            anbEnd = i;
            break;
        }
    }
    // The tokens that are not white space, and whether white space preceded.
    std::array<std::size_t, 8> items{};
    std::array<bool, 8> spaceBefore{};
    std::size_t count = 0;
    for (std::size_t i = args.begin; i < anbEnd; ++i) {
        if (tokens_[i].type == TokenType::kWhitespace) continue;
        if (count == items.size()) return false;
        spaceBefore[count] = i > args.begin && tokens_[i - 1].type == TokenType::kWhitespace;
        items[count++] = i;
    }
    if (count == 0) return false;
    const auto token = [&](std::size_t k) -> const Token& { return tokens_[items[k]]; };
    const auto integer = [&](std::size_t k) {
        return k < count && token(k).type == TokenType::kNumber && token(k).flag;
    };
    const auto signedNumber = [&](std::size_t k) {
        const char first = tokens_.Text(token(k))[0];
        return first == '+' || first == '-';
    };

    bool valid = false;
    if (count == 1 && token(0).type == TokenType::kIdent &&
        (ascii::EqualIgnoringCase(tokens_.Value(token(0)), "odd") ||
         ascii::EqualIgnoringCase(tokens_.Value(token(0)), "even"))) {
        out.a = 2;
        out.b = ascii::EqualIgnoringCase(tokens_.Value(token(0)), "odd") ? 1 : 0;
        valid = true;
    } else if (count == 1 && integer(0)) {
        out.a = 0;
        out.b = ClampToInt(token(0).number);
        valid = true;
    } else {
        std::string unit;
        std::size_t k = 0;
        if (token(0).type == TokenType::kDimension && token(0).flag) {
            out.a = ClampToInt(token(0).number);
            unit = Lowered(tokens_.Value(token(0)));
        } else if (token(0).type == TokenType::kIdent) {
            unit = Lowered(tokens_.Value(token(0)));
            out.a = 1;
            if (unit.starts_with('-')) {
                out.a = -1;
                unit.erase(0, 1);
            }
        } else if (token(0).type == TokenType::kDelim && token(0).delim == '+' && count > 1 &&
                   token(1).type == TokenType::kIdent && !spaceBefore[1] &&
                   !tokens_.Value(token(1)).starts_with('-')) {
            out.a = 1;
            unit = Lowered(tokens_.Value(token(1)));
            k = 1;
        }
        ++k;
        if (unit == "n") {
            if (k == count) {
                out.b = 0;
                valid = true;
            } else if (k + 1 == count && integer(k) && signedNumber(k)) {
                out.b = ClampToInt(token(k).number);
                valid = true;
            } else if (k + 2 == count && token(k).type == TokenType::kDelim &&
                       (token(k).delim == '+' || token(k).delim == '-') && integer(k + 1) &&
                       !signedNumber(k + 1)) {
                out.b = ClampToInt(token(k + 1).number) * (token(k).delim == '-' ? -1 : 1);
                valid = true;
            }
        } else if (unit == "n-") {
            if (k + 1 == count && integer(k) && !signedNumber(k)) {
                out.b = -ClampToInt(token(k).number);
                valid = true;
            }
        } else if (unit.size() > 2 && unit.starts_with("n-") && k == count &&
                   std::all_of(unit.begin() + 2, unit.end(),
                               [](char c) { return c >= '0' && c <= '9'; })) {
            double digits = 0;
            for (std::size_t i = 2; i < unit.size(); ++i) digits = digits * 10 + (unit[i] - '0');
            out.b = -ClampToInt(digits);
            valid = true;
        }
    }
    if (!valid) return false;
    if (anbEnd == args.end) return true;
    // "of" and a selector list, which must be there.
    out.list = ParseList({anbEnd + 1, args.end}, Mode::kComplex);
    return out.list != kNoList;
}

Specificity SelectorParser::SpecificityOf(const SimpleSelector& simple) const {
    using Kind = SimpleSelector::Kind;
    switch (simple.kind) {
        case Kind::kUniversal: return 0;
        case Kind::kType:
        case Kind::kPseudoElement: return MakeSpecificity(0, 0, 1);
        case Kind::kId: return MakeSpecificity(1, 0, 0);
        case Kind::kClass:
        case Kind::kAttribute: return MakeSpecificity(0, 1, 0);
        case Kind::kPseudoClass: break;
    }
    switch (simple.pseudo) {
        case PseudoClass::kIs:
            if (simple.name == "where") return 0;
            if (simple.name == "-webkit-any") return MakeSpecificity(0, 1, 0);
            return store_.MaxSpecificity(simple.list);
        case PseudoClass::kNot:
        case PseudoClass::kHas:
        case PseudoClass::kNesting: return store_.MaxSpecificity(simple.list);
        case PseudoClass::kNthChild:
        case PseudoClass::kNthLastChild:
            return AddSpecificity(MakeSpecificity(0, 1, 0), store_.MaxSpecificity(simple.list));
        case PseudoClass::kScope:
            // "&" outside a style rule is :scope, but Chromium counts nothing for it.
            return simple.name == "&" ? 0 : MakeSpecificity(0, 1, 0);
        default: return MakeSpecificity(0, 1, 0);
    }
}

Specificity SelectorParser::SpecificityOf(const std::vector<Part>& parts) const {
    Specificity total = 0;
    for (const Part& part : parts) {
        for (const SimpleSelector& simple : part.simples) {
            total = AddSpecificity(total, SpecificityOf(simple));
        }
    }
    return total;
}

}  // namespace tintframe::css
