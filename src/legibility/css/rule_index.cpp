#include "legibility/css/rule_index.h"

#include <algorithm>

#include "legibility/css/text_match.h"

namespace tintframe::css {

RuleIndex::RuleIndex(bool quirksMode, PseudoElement target)
    : quirksMode_(quirksMode), target_(target) {}

void RuleIndex::Add(const SelectorStore& store, std::uint32_t rule, std::uint32_t list) {
    for (const std::uint32_t complex : store.lists[list]) {
        const ComplexSelector& selector = store.complexes[complex];
        if (selector.target != target_) continue;
        empty_ = false;
        const Compound& subject = store.compounds[selector.firstCompound];
        const SimpleSelector* id = nullptr;
        const SimpleSelector* className = nullptr;
        const SimpleSelector* type = nullptr;
        const SimpleSelector* attribute = nullptr;
        bool root = false;
        for (std::uint32_t i = 0; i < subject.simpleCount; ++i) {
            const SimpleSelector& simple = store.simples[subject.firstSimple + i];
            if (simple.kind == SimpleSelector::Kind::kId && id == nullptr) id = &simple;
            if (simple.kind == SimpleSelector::Kind::kClass && className == nullptr) {
                className = &simple;
            }
            if (simple.kind == SimpleSelector::Kind::kType) type = &simple;
            if (simple.kind == SimpleSelector::Kind::kAttribute && attribute == nullptr) {
                attribute = &simple;
            }
            if (simple.kind == SimpleSelector::Kind::kPseudoClass &&
                simple.pseudo == PseudoClass::kRoot) {
                root = true;
            }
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
                        entry.ancestorNames[entry.ancestorNameCount++] = FilterHash(simple.name);
                    }
                }
            }
        }
        if (id != nullptr) {
            ids_[Key(id->name, quirksMode_)].push_back(entry);
        } else if (className != nullptr) {
            classes_[Key(className->name, quirksMode_)].push_back(entry);
        } else if (type != nullptr) {
            types_[Key(type->lowerName, false)].push_back(entry);
            if (type->tag != html::Tag::kUnknown) tags_.set(static_cast<std::size_t>(type->tag));
        } else if (attribute != nullptr) {
            // Names as written: HTML's are matched case-blind, the others
            // exactly, and a folded key serves both.
            const std::uint64_t key = Key(attribute->name, true);
            auto bucket = std::find_if(attributes_.begin(), attributes_.end(),
                                       [&](const auto& b) { return b.first == key; });
            if (bucket == attributes_.end()) {
                bucket = attributes_.insert(attributes_.end(), {key, {}});
            }
            bucket->second.push_back(entry);
        } else if (root) {
            root_.push_back(entry);
        } else {
            universal_.push_back(entry);
        }
    }
}

}  // namespace tintframe::css
