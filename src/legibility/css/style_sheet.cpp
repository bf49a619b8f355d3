#include "legibility/css/style_sheet.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "legibility/css/ancestor_filter.h"
#include "legibility/css/cascade_layers.h"
#include "legibility/css/declaration_builder.h"
#include "legibility/css/element_tree.h"
#include "legibility/css/media_query.h"
#include "legibility/css/rule_index.h"
#include "legibility/css/selector_matcher.h"
#include "legibility/css/selector_parser.h"
#include "legibility/css/supports.h"
#include "legibility/css/syntax_parser.h"
#include "legibility/css/tokenizer.h"
#include "text/ascii.h"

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
    SetData(const html::Document& document, const CodePage& codePage, MediaContext media,
            const AnsiEncoder* encoder)
        : document(document),
          codePage(codePage),
          encoder(encoder),
          media(media),
          index(document.quirksMode),
          pseudoIndexes(IndexesFor(document.quirksMode)),
          matcher(document, selectors, codePage),
          filters(document) {}

    struct Rule {
        std::uint32_t selectors = kNoList;
        std::uint32_t firstDeclaration = 0;  // in `declarations`, which is also the order
        std::uint32_t declarationCount = 0;
        std::uint32_t layer = 0;
        Origin origin = Origin::kAuthor;
        std::uint32_t scope = kNoScope;  // the innermost @scope around it
    };

    // An @scope: its roots match `start` (or are the owner's parent when it
    // has no prelude), inside the roots of the @scope around it; `end`
    // matches the elements where it stops.
    static constexpr std::uint32_t kNoScope = 0xFFFFFFFF;
    struct Scope {
        std::uint32_t start = kNoList;
        std::uint32_t end = kNoList;
        std::uint32_t outer = kNoScope;
        html::NodeId ownerParent = html::kNoNode;
        std::uint32_t rootList = kNoList;  // what the rules directly inside are relative to
    };

    // Whether `root` is a root of the scope.
    bool IsScopeRoot(std::uint32_t scope, html::NodeId root, LinkState link) const {
        const Scope& s = scopes[scope];
        if (s.start == kNoList) {
            if (root != s.ownerParent) return false;
            if (s.outer == kNoScope) return true;
        }
        if (s.outer == kNoScope) return matcher.MatchesList(s.start, root, link);
        // Inside another @scope: in that one's scope, and matching with its
        // root as :scope.
        for (html::NodeId outer = root; outer != html::kNoNode;
             outer = tree::ParentElement(document, outer)) {
            if (IsScopeRoot(s.outer, outer, link) && !BeyondLimit(s.outer, outer, root, link) &&
                (s.start == kNoList || matcher.MatchesList(s.start, root, link, outer))) {
                return true;
            }
        }
        return false;
    }

    // Whether `element` lies at or below one of the scope's limits under
    // `root`.
    bool BeyondLimit(std::uint32_t scope, html::NodeId root, html::NodeId element,
                     LinkState link) const {
        const Scope& s = scopes[scope];
        if (s.end == kNoList) return false;
        for (html::NodeId at = element; at != root && at != html::kNoNode;
             at = tree::ParentElement(document, at)) {
            if (matcher.MatchesList(s.end, at, link, root)) return true;
        }
        return false;
    }

    const html::Document& document;
    const CodePage& codePage;
    const AnsiEncoder* encoder;
    MediaContext media;
    bool answeredMedia = false;                      // for an author
    bool (*reads)(std::string_view name) = nullptr;  // the properties kept; null keeps all
    SelectorStore selectors;
    std::deque<Declaration> declarations;  // stays where it is as more are added
    std::vector<Rule> rules;
    std::vector<Scope> scopes;
    CascadeLayers layers;
    RuleIndex index;
    // One for each pseudo-element the report draws, kBefore first.
    static constexpr auto kFirstPseudo = static_cast<std::size_t>(PseudoElement::kBefore);
    static std::vector<RuleIndex> IndexesFor(bool quirksMode) {
        std::vector<RuleIndex> indexes;
        for (std::size_t i = kFirstPseudo; i < kPseudoElementCount - 1; ++i) {
            indexes.emplace_back(quirksMode, static_cast<PseudoElement>(i));
        }
        return indexes;
    }
    std::vector<RuleIndex> pseudoIndexes;
    const RuleIndex* IndexOf(PseudoElement target) const {
        if (target == PseudoElement::kNone) return &index;
        if (target == PseudoElement::kOther) return nullptr;
        return &pseudoIndexes[static_cast<std::size_t>(target) - kFirstPseudo];
    }
    SelectorMatcher matcher;
    // What one Match call found, kept to reuse its memory.
    struct Found {
        std::uint32_t rule;
        Specificity specificity;
        std::uint32_t proximity;
    };
    mutable std::vector<Found> found;
    mutable AncestorFilters filters;
};

// Reads one style sheet into the set.
class SheetReader {
public:
    using Impl = SetData;

    SheetReader(Impl& set, std::string_view css, std::size_t baseOffset, Origin origin,
                html::NodeId owner)
        : set_(set),
          owner_(owner),
          tokens_(Tokenize(css, set.codePage, set.encoder)),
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
            StyleRule(rule, kNoList, layer, depth, Impl::kNoScope);
            return;
        }
        const std::string name = AtRuleName(rule);
        if (name == "scope") {
            Scope(rule, layer, depth, Impl::kNoScope);
            return;
        }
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
            if (origin_ == Origin::kAuthor) set_.answeredMedia = true;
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

    // @scope [(start)] [to (end)]: its block holds declarations for the
    // scope's root and rules relative to it.
    void Scope(const RuleSyntax& rule, std::uint32_t layer, int depth, std::uint32_t outer) {
        if (!rule.hasBlock || depth > kMaxNesting) return;
        Impl::Scope scope;
        scope.outer = outer;
        scope.ownerParent =
            owner_ == html::kNoNode ? html::kNoNode : tree::ParentElement(set_.document, owner_);
        const std::uint32_t outerRoots =
            outer == Impl::kNoScope ? kNoList : set_.scopes[outer].rootList;
        // ( selectors ) twice at most, the second after "to".
        std::size_t i = syntax_.SkipWhitespace(rule.prelude.begin, rule.prelude.end);
        const auto selectors = [&](std::uint32_t parent, std::uint32_t& out) {
            if (i >= rule.prelude.end || tokens_[i].type != TokenType::kOpenParen) return false;
            const std::size_t after = syntax_.SkipComponent(i, rule.prelude.end);
            const std::size_t close = syntax_.ClosesBlock(after - 1) ? after - 1 : after;
            out = selectorParser_.ParseStyleRule({i + 1, close}, parent, parent != kNoList);
            i = syntax_.SkipWhitespace(after, rule.prelude.end);
            return out != kNoList;
        };
        if (i < rule.prelude.end && tokens_[i].type == TokenType::kOpenParen &&
            !selectors(outerRoots, scope.start)) {
            return;
        }
        const auto isTo = [&] {
            return i < rule.prelude.end && tokens_[i].type == TokenType::kIdent &&
                   ascii::EqualIgnoringCase(tokens_.Value(tokens_[i]), "to");
        };
        if (isTo()) {
            i = syntax_.SkipWhitespace(i + 1, rule.prelude.end);
            scope.rootList = selectorParser_.ScopeRootList();
            if (!selectors(scope.rootList, scope.end)) return;
        }
        if (i < rule.prelude.end) return;  // anything else makes the rule invalid
        if (scope.rootList == kNoList) scope.rootList = selectorParser_.ScopeRootList();
        const auto id = static_cast<std::uint32_t>(set_.scopes.size());
        set_.scopes.push_back(scope);
        BlockContents(rule.block, scope.rootList, layer, depth, id);
    }

    // A style rule, at the top or nested in another (`parent` that one's
    // selectors).
    void StyleRule(const RuleSyntax& rule, std::uint32_t parent, std::uint32_t layer, int depth,
                   std::uint32_t scope) {
        if (!rule.hasBlock || depth > kMaxNesting) return;
        const bool scoped = scope != Impl::kNoScope && parent == set_.scopes[scope].rootList;
        const std::uint32_t list = selectorParser_.ParseStyleRule(rule.prelude, parent, scoped);
        if (list == kNoList) return;
        BlockContents(rule.block, list, layer, depth, scope);
    }

    // A style rule's block, or a group rule's block inside one: runs of
    // declarations apply with `list`'s selectors, each run a rule of its
    // own, in order with the nested rules between them.
    void BlockContents(TokenRange block, std::uint32_t list, std::uint32_t layer, int depth,
                       std::uint32_t scope) {
        const std::vector<BlockItem> items = syntax_.BlockContents(block);
        std::size_t i = 0;
        while (i < items.size()) {
            if (items[i].isDeclaration) {
                Impl::Rule rule;
                rule.selectors = list;
                rule.layer = layer;
                rule.origin = origin_;
                rule.scope = scope;
                rule.firstDeclaration = static_cast<std::uint32_t>(set_.declarations.size());
                for (; i < items.size() && items[i].isDeclaration; ++i) {
                    Declaration declaration =
                        MakeDeclaration(tokens_, items[i].declaration, baseOffset_, set_.codePage);
                    if (set_.reads != nullptr && !set_.reads(declaration.name)) continue;
                    set_.declarations.push_back(std::move(declaration));
                }
                rule.declarationCount =
                    static_cast<std::uint32_t>(set_.declarations.size()) - rule.firstDeclaration;
                if (rule.declarationCount == 0) continue;  // nothing to apply
                const auto index = static_cast<std::uint32_t>(set_.rules.size());
                set_.rules.push_back(rule);
                set_.index.Add(set_.selectors, index, list);
                for (RuleIndex& pseudo : set_.pseudoIndexes)
                    pseudo.Add(set_.selectors, index, list);
                continue;
            }
            NestedRule(items[i].rule, list, layer, depth + 1, scope);
            ++i;
        }
    }

    void NestedRule(const RuleSyntax& rule, std::uint32_t parent, std::uint32_t layer, int depth,
                    std::uint32_t scope) {
        if (depth > kMaxNesting) return;
        if (!rule.atRule) {
            StyleRule(rule, parent, layer, depth, scope);
            return;
        }
        const std::string name = AtRuleName(rule);
        if (name == "scope") {
            // Inside another @scope's block; inside a style rule it is not read.
            if (scope != Impl::kNoScope && parent == set_.scopes[scope].rootList) {
                Scope(rule, layer, depth, scope);
            }
            return;
        }
        std::uint32_t inner = layer;
        if (!GroupRuleApplies(name, rule, layer, inner)) return;
        BlockContents(rule.block, parent, inner, depth, scope);
    }

    Impl& set_;
    html::NodeId owner_;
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
                             MediaContext media, const AnsiEncoder* encoder)
    : impl_(std::make_unique<Impl>(document, codePage, media, encoder)) {}

StyleSheetSet::~StyleSheetSet() = default;

StyleSheetNotes StyleSheetSet::Add(std::string_view css, std::size_t baseOffset, Origin origin,
                                   html::NodeId owner) {
    return SheetReader(*impl_, css, baseOffset, origin, owner).Read();
}

bool StyleSheetSet::MediaMatches(std::string_view mediaQueryList) const {
    const TokenList tokens = Tokenize(mediaQueryList, impl_->codePage, impl_->encoder);
    const SyntaxParser syntax(tokens);
    impl_->answeredMedia = true;
    return MediaQueryListMatches(syntax, syntax.All(), impl_->media);
}

bool StyleSheetSet::AnsweredMedia() const {
    return impl_->answeredMedia;
}

void StyleSheetSet::KeepOnly(bool (*reads)(std::string_view name)) {
    impl_->reads = reads;
}

bool StyleSheetSet::MayMatch(PseudoElement pseudoElement) const {
    const RuleIndex* index = impl_->IndexOf(pseudoElement);
    return index != nullptr && !index->Empty();
}

bool StyleSheetSet::MayMatch(PseudoElement pseudoElement, html::NodeId element) const {
    const RuleIndex* index = impl_->IndexOf(pseudoElement);
    return index != nullptr && index->MayHaveCandidate(impl_->document[element]);
}

bool StyleSheetSet::Match(html::NodeId element, LinkState state,
                          std::vector<MatchedDeclaration>& out, PseudoElement pseudoElement) const {
    const html::Node& node = impl_->document[element];
    if (node.kind != html::Node::Kind::kElement || node.inTemplateContents) return false;
    const RuleIndex* index = impl_->IndexOf(pseudoElement);
    if (index == nullptr || !index->MayHaveCandidate(node)) return false;
    const bool pseudo = pseudoElement != PseudoElement::kNone;
    impl_->matcher.ForgetLinkStateRead();
    std::vector<SetData::Found>& found = impl_->found;
    found.clear();
    const AncestorFilter& ancestors = impl_->filters.Of(element);
    index->ForEachCandidate(node, [&](const IndexedSelector& selector) {
        if (!selector.MayMatchBelow(ancestors)) return;
        const Specificity specificity = impl_->selectors.complexes[selector.complex].specificity;
        const std::uint32_t scope = impl_->rules[selector.rule].scope;
        if (scope == SetData::kNoScope) {
            if (impl_->matcher.Matches(selector.complex, element, state, html::kNoNode, pseudo)) {
                found.push_back({selector.rule, specificity, kUnscoped});
            }
            return;
        }
        // The nearest root it matches from, not beyond the scope's limits.
        std::uint32_t proximity = 0;
        for (html::NodeId root = element; root != html::kNoNode;
             root = tree::ParentElement(impl_->document, root), ++proximity) {
            if (impl_->IsScopeRoot(scope, root, state) &&
                !impl_->BeyondLimit(scope, root, element, state) &&
                impl_->matcher.Matches(selector.complex, element, state, root, pseudo)) {
                found.push_back({selector.rule, specificity, proximity});
                return;
            }
        }
    });
    if (found.empty()) return impl_->matcher.LinkStateRead();
    // A rule applies once, with the most specific of its selectors that
    // match; rules in the order they were read.
    std::sort(found.begin(), found.end(), [](const SetData::Found& a, const SetData::Found& b) {
        if (a.rule != b.rule) return a.rule < b.rule;
        if (a.specificity != b.specificity) return a.specificity > b.specificity;
        return a.proximity < b.proximity;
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
            matched.scopeProximity = match.proximity;
            out.push_back(matched);
        }
    }
    return impl_->matcher.LinkStateRead();
}

std::vector<Declaration> ParseStyleAttribute(std::string_view css, std::size_t baseOffset,
                                             const CodePage& codePage, const AnsiEncoder* encoder) {
    const TokenList tokens = Tokenize(css, codePage, encoder);
    const SyntaxParser syntax(tokens);
    std::vector<Declaration> declarations;
    for (const DeclarationSyntax& declaration : syntax.DeclarationList(syntax.All())) {
        declarations.push_back(MakeDeclaration(tokens, declaration, baseOffset, codePage));
    }
    return declarations;
}

}  // namespace tintframe::css
