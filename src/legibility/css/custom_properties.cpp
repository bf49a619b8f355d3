#include "legibility/css/custom_properties.h"

#include <algorithm>
#include <unordered_map>

#include "legibility/css/value_pieces.h"
#include "text/ascii.h"

namespace tintframe::css {
namespace {

// Past this a value is taken as the exponential growth CSS Variables warns
// of, and is invalid.
constexpr std::size_t kMaxSubstitutedSize = 64 * 1024;

// How long a chain of custom properties referring to each other on one
// element may be.
constexpr std::size_t kMaxChain = 256;

bool IsNameChar(char c) {
    const char l = ascii::Lower(c);
    return (l >= 'a' && l <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::size_t SkipQuoted(std::string_view text, std::size_t pos) {
    const char quote = text[pos];
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == quote) {
            return i + 1;
        }
    }
    return text.size();
}

// Where the parenthesised block whose "(" is just before `pos` closes: at
// its ")", or the end.
std::size_t BlockEnd(std::string_view text, std::size_t pos) {
    int depth = 1;
    for (std::size_t i = pos; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = SkipQuoted(text, i);
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else if (c == '\\') {
            i += 2;
        } else {
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) return i;
            ++i;
        }
    }
    return text.size();
}

// A var() starts at `pos`: "var(" not preceded by a name character.
bool VarAt(std::string_view text, std::size_t pos) {
    return ascii::StartsWithIgnoringCase(text.substr(pos), "var(") &&
           (pos == 0 || !IsNameChar(text[pos - 1]));
}

struct VarCall {
    std::string_view name;
    std::optional<std::string_view> fallback;
    std::size_t end = 0;  // after its ")"
};

VarCall ReadVar(std::string_view text, std::size_t pos) {
    const std::size_t open = pos + 4;
    const std::size_t close = BlockEnd(text, open);
    std::string_view inside = text.substr(open, close - open);
    VarCall call;
    call.end = std::min(close + 1, text.size());
    std::size_t i = 0;
    while (i < inside.size() && ascii::IsSpace(inside[i])) ++i;
    const std::size_t nameStart = i;
    while (i < inside.size() && IsNameChar(inside[i])) ++i;
    call.name = inside.substr(nameStart, i - nameStart);
    while (i < inside.size() && ascii::IsSpace(inside[i])) ++i;
    if (i < inside.size() && inside[i] == ',')
        call.fallback = ascii::Trim(inside.substr(i + 1));
    else if (i < inside.size())
        call.name = {};  // junk after the name: not a var() at all
    return call;
}

bool Substitute(std::string_view text, const CustomLookup& lookup, Provenance& provenance,
                Substituted& out, int depth) {
    if (depth > 64) return false;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = SkipQuoted(text, i);
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
            continue;
        }
        if (c == '\\') {
            i += 2;
            continue;
        }
        if (!((c == 'v' || c == 'V') && VarAt(text, i))) {
            ++i;
            continue;
        }
        const VarCall call = ReadVar(text, i);
        if (!call.name.starts_with("--")) return false;
        out.text.append(text.substr(copied, i - copied));
        // Spaces keep the value's tokens from running into their
        // neighbours, as replacing tokens (not characters) would.
        out.text += ' ';
        if (const CustomValue* value = lookup(call.name)) {
            out.text += value->text;
            out.provenance = provenance.Merge(out.provenance, value->provenance);
        } else if (call.fallback) {
            out.usedFallback = true;
            if (!Substitute(*call.fallback, lookup, provenance, out, depth + 1)) return false;
        } else {
            return false;
        }
        out.text += ' ';
        if (out.text.size() > kMaxSubstitutedSize) return false;
        i = copied = call.end;
    }
    if (copied < text.size()) out.text.append(text.substr(copied));
    return out.text.size() <= kMaxSubstitutedSize;
}

}  // namespace

namespace {

template <typename Entries>
auto LowerBound(Entries& entries, std::string_view name) {
    return std::lower_bound(entries.begin(), entries.end(), name,
                            [](const auto& e, std::string_view n) { return e->name < n; });
}

}  // namespace

const CustomValue* CustomProperties::Find(std::string_view name) const {
    const auto it = LowerBound(entries_, name);
    return it != entries_.end() && (*it)->name == name ? &(*it)->value : nullptr;
}

void CustomProperties::Set(std::string_view name, CustomValue value) {
    auto entry = std::make_shared<const Entry>(Entry{std::string(name), std::move(value)});
    const auto it = LowerBound(entries_, name);
    if (it != entries_.end() && (*it)->name == name) {
        *it = std::move(entry);
    } else {
        entries_.insert(it, std::move(entry));
    }
}

void CustomProperties::Remove(std::string_view name) {
    const auto it = LowerBound(entries_, name);
    if (it != entries_.end() && (*it)->name == name) entries_.erase(it);
}

std::optional<Substituted> SubstituteVars(std::string_view text, const CustomLookup& lookup,
                                          Provenance& provenance) {
    Substituted out;
    if (!Substitute(text, lookup, provenance, out, 0)) return std::nullopt;
    return out;
}

std::vector<std::string_view> VarReferences(std::string_view text) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = SkipQuoted(text, i);
        } else if ((c == 'v' || c == 'V') && VarAt(text, i)) {
            const VarCall call = ReadVar(text, i);
            if (!call.name.empty()) names.push_back(call.name);
            i += 4;  // fallbacks are searched too
        } else {
            ++i;
        }
    }
    return names;
}

std::unique_ptr<const CustomProperties> ComputeCustomProperties(
    const CustomProperties* parent, const std::vector<DeclaredCustom>& declared,
    Provenance& provenance) {
    auto computed =
        parent ? std::make_unique<CustomProperties>(*parent) : std::make_unique<CustomProperties>();

    // Declared values that refer to others are computed in dependency
    // order; a walk that meets a property still in progress has found a
    // cycle, and every property on it is invalid.
    enum class State : unsigned char { kNew, kInProgress, kDone };
    std::vector<State> state(declared.size(), State::kNew);
    std::vector<bool> cyclic(declared.size(), false);
    std::vector<std::size_t> stack;
    // The last declaration of each name counts.
    std::unordered_map<std::string_view, std::size_t> last;
    last.reserve(declared.size());
    for (std::size_t k = 0; k < declared.size(); ++k) last[declared[k].name] = k;
    const auto indexOf = [&](std::string_view name) -> std::optional<std::size_t> {
        const auto it = last.find(name);
        if (it == last.end()) return std::nullopt;
        return it->second;
    };

    std::function<void(std::size_t)> compute = [&](std::size_t k) {
        state[k] = State::kInProgress;
        stack.push_back(k);
        const DeclaredCustom& d = declared[k];
        const value::WideKeyword wide = value::WideKeywordOf(d.value);
        if (wide == value::WideKeyword::kInitial) {
            computed->Remove(d.name);
        } else if (wide != value::WideKeyword::kNone) {
            // inherit, unset, revert, revert-layer: the parent's value stays.
            const CustomValue* inherited = parent ? parent->Find(d.name) : nullptr;
            if (inherited)
                computed->Set(d.name, *inherited);
            else
                computed->Remove(d.name);
        } else {
            for (const std::string_view name : VarReferences(d.value)) {
                const auto other = indexOf(name);
                if (!other) continue;
                if (state[*other] == State::kNew && stack.size() >= kMaxChain) {
                    // A chain this long is refused before it costs the stack.
                    cyclic[k] = true;
                } else if (state[*other] == State::kNew) {
                    compute(*other);
                } else if (state[*other] == State::kInProgress) {
                    const auto from = std::find(stack.begin(), stack.end(), *other);
                    for (auto it = from; it != stack.end(); ++it) cyclic[*it] = true;
                }
            }
            std::optional<Substituted> value;
            if (!cyclic[k]) {
                const CustomLookup lookup = [&](std::string_view name) -> const CustomValue* {
                    const auto other = indexOf(name);
                    if (other && cyclic[*other]) return nullptr;
                    return computed->Find(name);
                };
                value = SubstituteVars(d.value, lookup, provenance);
            }
            if (value) {
                computed->Set(d.name, {std::move(value->text),
                                       provenance.Merge(d.provenance, value->provenance)});
            } else {
                computed->Remove(d.name);
            }
        }
        stack.pop_back();
        state[k] = State::kDone;
    };
    // Only the last declaration of a name counts; the cascade hands over
    // one per name, but a repeat would be harmless.
    for (std::size_t k = 0; k < declared.size(); ++k) {
        if (state[k] == State::kNew && indexOf(declared[k].name) == k) compute(k);
    }
    return std::unique_ptr<const CustomProperties>(std::move(computed));
}

}  // namespace tintframe::css
