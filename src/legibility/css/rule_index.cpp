#include "legibility/css/rule_index.h"

#include "legibility/css/text_match.h"

namespace tintframe::css {

std::size_t RuleIndex::Hash::operator()(std::string_view text) const {
    return static_cast<std::size_t>(HashText(*codePage, text, caseBlind));
}

bool RuleIndex::Equal::operator()(std::string_view a, std::string_view b) const {
    return caseBlind ? EqualText(*codePage, a, b, true) : a == b;
}

RuleIndex::RuleIndex(const CodePage& codePage, bool quirksMode)
    : codePage_(codePage),
      ids_(0, Hash{&codePage, quirksMode}, Equal{&codePage, quirksMode}),
      classes_(0, Hash{&codePage, quirksMode}, Equal{&codePage, quirksMode}),
      types_(0, Hash{&codePage, false}, Equal{&codePage, false}) {}

void RuleIndex::Add(const SelectorStore& store, std::uint32_t rule, std::uint32_t list) {
    for (const std::uint32_t complex : store.lists[list]) {
        const ComplexSelector& selector = store.complexes[complex];
        if (selector.pseudoElement) continue;  // selects no element
        const Compound& subject = store.compounds[selector.firstCompound];
        const SimpleSelector* id = nullptr;
        const SimpleSelector* className = nullptr;
        const SimpleSelector* type = nullptr;
        for (std::uint32_t i = 0; i < subject.simpleCount; ++i) {
            const SimpleSelector& simple = store.simples[subject.firstSimple + i];
            if (simple.kind == SimpleSelector::Kind::kId && id == nullptr) id = &simple;
            if (simple.kind == SimpleSelector::Kind::kClass && className == nullptr) {
                className = &simple;
            }
            if (simple.kind == SimpleSelector::Kind::kType) type = &simple;
        }
        IndexedSelector entry{rule, complex, {}, 0};
        // Every compound left of a descendant or child combinator stands on
        // an ancestor of the subject; ids and classes rule out the most.
        for (const bool typesToo : {false, true}) {
            for (std::uint32_t k = 1; k < selector.compoundCount; ++k) {
                const Combinator right = store.compounds[selector.firstCompound + k - 1].left;
                if (right != Combinator::kDescendant && right != Combinator::kChild) continue;
                const Compound& compound = store.compounds[selector.firstCompound + k];
                for (std::uint32_t i = 0; i < compound.simpleCount; ++i) {
                    const SimpleSelector& simple = store.simples[compound.firstSimple + i];
                    const bool name = simple.kind == SimpleSelector::Kind::kId ||
                                      simple.kind == SimpleSelector::Kind::kClass;
                    const bool type = simple.kind == SimpleSelector::Kind::kType;
                    if ((typesToo ? type : name) &&
                        entry.ancestorNameCount < entry.ancestorNames.size()) {
                        entry.ancestorNames[entry.ancestorNameCount++] =
                            FilterHash(codePage_, simple.name);
                    }
                }
            }
        }
        if (id != nullptr) {
            ids_[id->name].push_back(entry);
        } else if (className != nullptr) {
            classes_[className->name].push_back(entry);
        } else if (type != nullptr) {
            types_[type->lowerName].push_back(entry);
        } else {
            universal_.push_back(entry);
        }
    }
}

}  // namespace tintframe::css
