#include "legibility/css/selector.h"

#include <algorithm>

namespace tintframe::css {
namespace {

constexpr unsigned kMax = 1023;

unsigned PartA(Specificity s) {
    return s >> 20 & kMax;
}
unsigned PartB(Specificity s) {
    return s >> 10 & kMax;
}
unsigned PartC(Specificity s) {
    return s & kMax;
}

}  // namespace

Specificity MakeSpecificity(unsigned a, unsigned b, unsigned c) {
    return std::min(a, kMax) << 20 | std::min(b, kMax) << 10 | std::min(c, kMax);
}

Specificity AddSpecificity(Specificity x, Specificity y) {
    return MakeSpecificity(PartA(x) + PartA(y), PartB(x) + PartB(y), PartC(x) + PartC(y));
}

Specificity SelectorStore::MaxSpecificity(std::uint32_t list) const {
    Specificity most = 0;
    if (list == kNoList) return most;
    for (const std::uint32_t complex : lists[list]) {
        most = std::max(most, complexes[complex].specificity);
    }
    return most;
}

}  // namespace tintframe::css
