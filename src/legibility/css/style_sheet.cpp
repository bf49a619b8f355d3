#include "legibility/css/style_sheet.h"

#include <algorithm>
#include <deque>

#include "legibility/ascii.h"
#include "legibility/css/ancestor_filter.h"
#include "legibility/css/cascade_layers.h"
#include "legibility/css/declaration_builder.h"
#include "legibility/css/media_query.h"
#include "legibility/css/rule_index.h"
#include "legibility/css/selector_matcher.h"
#include "legibility/css/selector_parser.h"
#include "legibility/css/supports.h"
#include "legibility/css/syntax_parser.h"
#include "legibility/css/tokenizer.h"

namespace tintframe::css {
namespace {

// Deeper blocks than this are dropped: no real sheet nests so far, and
// every level costs stack.
constexpr int kMaxNesting = 128;

std::string LowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = ascii::Lower(c);
    return lower;
}

// What a StyleSheetSet holds.
struct SetData {
    SetData(const html::Document& document, const CodePage& codePage, MediaContext media)
        : document(document),
          codePage(codePage),
          media(media),
          index(codePage, document.quirksMode),
          matcher(document, selectors, codePage),
          filters(document, codePage) {}

    struct Rule {
        std::uint32_t selectors = kNoList;
        std::uint32_t firstDeclaration = 0;  // in `declarations`, which is also the order
        std::uint32_t declarationCount = 0;
        std::uint32_t layer = 0;
        Origin origin = Origin::kAuthor;
    };

    const html::Document& document;
    const CodePage& codePage;
    MediaContext media;
    SelectorStore selectors;
    std::deque<Declaration> declarations;  // stays where it is as more are added
    std::vector<Rule> rules;
    CascadeLayers layers;
    RuleIndex index;
    SelectorMatcher matcher;
    // What one Match call found, kept to reuse its memory.
    struct Found {
        std::uint32_t rule;
        Specificity specificity;
    };
    mutable std::vector<Found> found;
    mutable AncestorFilters filters;
};

// Reads one style sheet into the set.
class SheetReader {
public:
    using Impl = SetData;

    SheetReader(Impl& set, std::string_view css, std::size_t baseOffset, Origin origin)
        : set_(set),
          tokens_(Tokenize(css, set.codePage)),
          syntax_(tokens_),
          selectorParser_(syntax_, namespaces_, set.selectors),
          baseOffset_(baseOffset),
          origin_(origin) {}

    StyleSheetNotes Read() {
        const std::uint32_t root = set_.layers.Root(origin_);
        // @charset, @import and @layer statements may come first, then
        // @namespace; later ones are invalid and ignored.
        bool importsAllowed = true;
        bool namespacesAllowed = true;
        for (const RuleSyntax& rule : syntax_.RuleList(syntax_.All(), true)) {
            const std::string name = rule.atRule ? AtRuleName(rule) : std::string();
            if (name == "import") {
                if (importsAllowed) Import(rule, root);
                continue;
            }
            if (name == "namespace") {
                if (namespacesAllowed) Namespace(rule);
                importsAllowed = false;
                continue;
            }
            const bool layerStatement = name == "layer" && !rule.hasBlock;
            if (name != "charset" && !layerStatement) {
                importsAllowed = false;
                namespacesAllowed = false;
            }
            TopLevelRule(rule, root, 0);
        }
        set_.layers.Rank();
        return notes_;
    }

private:
    std::string AtRuleName(const RuleSyntax& rule) const {
        return LowerName(tokens_.Value(tokens_[rule.nameToken]));
    }

    // The rules of a style sheet or of a conditional rule's block, outside
    // any style rule.
    void TopLevelRule(const RuleSyntax& rule, std::uint32_t layer, int depth) {
        if (depth > kMaxNesting) return;
        if (!rule.atRule) {
            StyleRule(rule, kNoList, layer, depth);
            return;
        }
        const std::string name = AtRuleName(rule);
        std::uint32_t inner = layer;
        if (!GroupRuleApplies(name, rule, layer, inner)) return;
        for (const RuleSyntax& child : syntax_.RuleList(rule.block, false)) {
            TopLevelRule(child, inner, depth + 1);
        }
    }

    // Whether a rule that groups others applies: @media and @supports that
    // hold, and @layer (which declares its layers here, `inner` the one its
    // block is in). Anything else holds no rules that apply.
    bool GroupRuleApplies(const std::string& name, const RuleSyntax& rule, std::uint32_t layer,
                          std::uint32_t& inner) {
        if (name == "media") {
            return rule.hasBlock && MediaQueryListMatches(syntax_, rule.prelude, set_.media);
        }
        if (name == "supports") {
            return rule.hasBlock && SupportsConditionMatches(syntax_, rule.prelude, namespaces_);
        }
        if (name == "layer") return Layer(rule, layer, inner);
        return false;
    }

    // @layer: a statement declares its names; a block declares its one name,
    // or an anonymous layer.
    bool Layer(const RuleSyntax& rule, std::uint32_t layer, std::uint32_t& inner) {
        std::vector<std::vector<std::string_view>> names;
        if (!LayerNames(rule.prelude, names)) return false;
        if (!rule.hasBlock) {
            if (names.empty()) return false;
            for (const auto& name : names) DeclareLayer(layer, name);
            return false;
        }
        if (names.size() > 1) return false;
        inner = names.empty() ? set_.layers.DeclareAnonymous(layer) : DeclareLayer(layer, names[0]);
        return true;
    }

    std::uint32_t DeclareLayer(std::uint32_t layer, const std::vector<std::string_view>& name) {
        for (const std::string_view part : name) layer = set_.layers.Declare(layer, part);
        return layer;
    }

    // A comma list of layer names, each idents joined by "." with nothing
    // between.
    bool LayerNames(TokenRange range, std::vector<std::vector<std::string_view>>& names) const {
        std::size_t i = syntax_.SkipWhitespace(range.begin, range.end);
        while (i < range.end) {
            std::vector<std::string_view> name;
            while (true) {
                if (i >= range.end || tokens_[i].type != TokenType::kIdent) return false;
                name.push_back(tokens_.Value(tokens_[i]));
                ++i;
                if (i + 1 < range.end && tokens_[i].type == TokenType::kDelim &&
                    tokens_[i].delim == '.' && tokens_[i + 1].type == TokenType::kIdent) {
                    ++i;
                    continue;
                }
                break;
            }
            // CSS-wide keywords name no layer.
            if (name.size() == 1) {
                const std::string lower = LowerName(name[0]);
                if (lower == "initial" || lower == "inherit" || lower == "unset" ||
                    lower == "revert" || lower == "revert-layer" || lower == "default") {
                    return false;
                }
            }
            names.push_back(std::move(name));
            i = syntax_.SkipWhitespace(i, range.end);
            if (i >= range.end) break;
            if (tokens_[i].type != TokenType::kComma) return false;
            i = syntax_.SkipWhitespace(i + 1, range.end);
            if (i >= range.end) return false;
        }
        return true;
    }

    // @import cannot be read; a layer it names is declared all the same.
    void Import(const RuleSyntax& rule, std::uint32_t root) {
        std::size_t i = syntax_.SkipWhitespace(rule.prelude.begin, rule.prelude.end);
        if (i >= rule.prelude.end) return;
        const Token& target = tokens_[i];
        const bool urlFunction = target.type == TokenType::kFunction &&
                                 ascii::EqualIgnoringCase(tokens_.Value(target), "url");
        if (target.type != TokenType::kString && target.type != TokenType::kUrl && !urlFunction) {
            return;
        }
        notes_.hasImport = true;
        i = syntax_.SkipWhitespace(syntax_.SkipComponent(i, rule.prelude.end), rule.prelude.end);
        if (i >= rule.prelude.end) return;
        const Token& layer = tokens_[i];
        if (layer.type == TokenType::kIdent &&
            ascii::EqualIgnoringCase(tokens_.Value(layer), "layer")) {
            set_.layers.DeclareAnonymous(root);
        } else if (layer.type == TokenType::kFunction &&
                   ascii::EqualIgnoringCase(tokens_.Value(layer), "layer")) {
            const std::size_t after = syntax_.SkipComponent(i, rule.prelude.end);
            const std::size_t close = syntax_.ClosesBlock(after - 1) ? after - 1 : after;
            std::vector<std::vector<std::string_view>> names;
            if (LayerNames({i + 1, close}, names) && names.size() == 1) {
                DeclareLayer(root, names[0]);
            }
        }
    }

    // @namespace [prefix] <string> | <url>.
    void Namespace(const RuleSyntax& rule) {
        std::size_t i = syntax_.SkipWhitespace(rule.prelude.begin, rule.prelude.end);
        std::string_view prefix;
        bool hasPrefix = false;
        if (i < rule.prelude.end && tokens_[i].type == TokenType::kIdent) {
            prefix = tokens_.Value(tokens_[i]);
            hasPrefix = true;
            i = syntax_.SkipWhitespace(i + 1, rule.prelude.end);
        }
        if (i >= rule.prelude.end) return;
        const Token& target = tokens_[i];
        std::string_view url;
        if (target.type == TokenType::kString || target.type == TokenType::kUrl) {
            url = tokens_.Value(target);
        } else if (target.type == TokenType::kFunction &&
                   ascii::EqualIgnoringCase(tokens_.Value(target), "url")) {
            const std::size_t inside = syntax_.SkipWhitespace(i + 1, rule.prelude.end);
            if (inside >= rule.prelude.end || tokens_[inside].type != TokenType::kString) return;
            url = tokens_.Value(tokens_[inside]);
        } else {
            return;
        }
        if (syntax_.SkipWhitespace(syntax_.SkipComponent(i, rule.prelude.end), rule.prelude.end) <
            rule.prelude.end) {
            return;
        }
        const NamespaceMatch ns = NamespaceOfUrl(url);
        if (hasPrefix) {
            namespaces_.prefixes.emplace_back(std::string(prefix), ns);
        } else {
            namespaces_.defaultNamespace = ns;
        }
    }

    // A style rule, at the top or nested in another (`parent` that one's
    // selectors).
    void StyleRule(const RuleSyntax& rule, std::uint32_t parent, std::uint32_t layer, int depth) {
        if (!rule.hasBlock || depth > kMaxNesting) return;
        const std::uint32_t list = selectorParser_.ParseStyleRule(rule.prelude, parent);
        if (list == kNoList) return;
        BlockContents(rule.block, list, layer, depth);
    }

    // A style rule's block, or a group rule's block inside one: runs of
    // declarations apply with `list`'s selectors, each run a rule of its
    // own, in order with the nested rules between them.
    void BlockContents(TokenRange block, std::uint32_t list, std::uint32_t layer, int depth) {
        const std::vector<BlockItem> items = syntax_.BlockContents(block);
        std::size_t i = 0;
        while (i < items.size()) {
            if (items[i].isDeclaration) {
                Impl::Rule rule;
                rule.selectors = list;
                rule.layer = layer;
                rule.origin = origin_;
                rule.firstDeclaration = static_cast<std::uint32_t>(set_.declarations.size());
                for (; i < items.size() && items[i].isDeclaration; ++i) {
                    set_.declarations.push_back(
                        MakeDeclaration(tokens_, items[i].declaration, baseOffset_, set_.codePage));
                }
                rule.declarationCount =
                    static_cast<std::uint32_t>(set_.declarations.size()) - rule.firstDeclaration;
                const auto index = static_cast<std::uint32_t>(set_.rules.size());
                set_.rules.push_back(rule);
                set_.index.Add(set_.selectors, index, list);
                continue;
            }
            NestedRule(items[i].rule, list, layer, depth + 1);
            ++i;
        }
    }

    void NestedRule(const RuleSyntax& rule, std::uint32_t parent, std::uint32_t layer, int depth) {
        if (depth > kMaxNesting) return;
        if (!rule.atRule) {
            StyleRule(rule, parent, layer, depth);
            return;
        }
        const std::string name = AtRuleName(rule);
        std::uint32_t inner = layer;
        if (!GroupRuleApplies(name, rule, layer, inner)) return;
        BlockContents(rule.block, parent, inner, depth);
    }

    Impl& set_;
    TokenList tokens_;
    SyntaxParser syntax_;
    Namespaces namespaces_;
    SelectorParser selectorParser_;
    std::size_t baseOffset_;
    Origin origin_;
    StyleSheetNotes notes_;
};

}  // namespace

struct StyleSheetSet::Impl : SetData {
    using SetData::SetData;
};

StyleSheetSet::StyleSheetSet(const html::Document& document, const CodePage& codePage,
                             MediaContext media)
    : impl_(std::make_unique<Impl>(document, codePage, media)) {}

StyleSheetSet::~StyleSheetSet() = default;

StyleSheetNotes StyleSheetSet::Add(std::string_view css, std::size_t baseOffset, Origin origin) {
    return SheetReader(*impl_, css, baseOffset, origin).Read();
}

void StyleSheetSet::Match(html::NodeId element, LinkState state,
                          std::vector<MatchedDeclaration>& out) const {
    const html::Node& node = impl_->document[element];
    if (node.kind != html::Node::Kind::kElement || node.inTemplateContents) return;
    std::vector<SetData::Found>& found = impl_->found;
    found.clear();
    const AncestorFilter& ancestors = impl_->filters.Of(element);
    impl_->index.ForEachCandidate(node, [&](const IndexedSelector& selector) {
        if (selector.MayMatchBelow(ancestors) &&
            impl_->matcher.Matches(selector.complex, element, state)) {
            found.push_back(
                {selector.rule, impl_->selectors.complexes[selector.complex].specificity});
        }
    });
    if (found.empty()) return;
    // A rule applies once, with the most specific of its selectors that
    // match; rules in the order they were read.
    std::sort(found.begin(), found.end(), [](const SetData::Found& a, const SetData::Found& b) {
        return a.rule != b.rule ? a.rule < b.rule : a.specificity > b.specificity;
    });
    std::uint32_t previous = 0xFFFFFFFF;
    for (const SetData::Found& match : found) {
        if (match.rule == previous) continue;
        previous = match.rule;
        const SetData::Rule& rule = impl_->rules[match.rule];
        const std::uint32_t rank = impl_->layers.RankOf(rule.layer);
        for (std::uint32_t i = 0; i < rule.declarationCount; ++i) {
            MatchedDeclaration matched;
            matched.declaration = &impl_->declarations[rule.firstDeclaration + i];
            matched.origin = rule.origin;
            matched.layerRank = rank;
            matched.specificity = match.specificity;
            matched.order = rule.firstDeclaration + i;
            out.push_back(matched);
        }
    }
}

std::vector<Declaration> ParseStyleAttribute(std::string_view css, std::size_t baseOffset,
                                             const CodePage& codePage) {
    const TokenList tokens = Tokenize(css, codePage);
    const SyntaxParser syntax(tokens);
    std::vector<Declaration> declarations;
    for (const DeclarationSyntax& declaration : syntax.DeclarationList(syntax.All())) {
        declarations.push_back(MakeDeclaration(tokens, declaration, baseOffset, codePage));
    }
    return declarations;
}

}  // namespace tintframe::css
