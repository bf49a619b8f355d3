#include "legibility/css/rule_index.h"

#include "legibility/css/text_match.h"

namespace tintframe::css {

std::size_t RuleIndex::Hash::operator()(std::string_view text) const {
    return static_cast<std::size_t>(HashText(*codePage, text, caseBlind));
}

bool RuleIndex::Equal::operator()(std::string_view a, std::string_view b) const {
    return EqualText(*codePage, a, b, caseBlind);
}

RuleIndex::RuleIndex(const CodePage& codePage, bool quirksMode)
    : ids_(0, Hash{&codePage, quirksMode}, Equal{&codePage, quirksMode}),
      classes_(0, Hash{&codePage, quirksMode}, Equal{&codePage, quirksMode}),
      types_(0, Hash{&codePage, true}, Equal{&codePage, true}) {}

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
        const IndexedSelector entry{rule, complex};
        if (id != nullptr) {
            ids_[id->name].push_back(entry);
        } else if (className != nullptr) {
            classes_[className->name].push_back(entry);
        } else if (type != nullptr) {
            types_[type->name].push_back(entry);
        } else {
            universal_.push_back(entry);
        }
    }
}

}  // namespace tintframe::css
