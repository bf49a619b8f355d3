/*
 * Gathers drawn texts into runs keyed by colour, backing and size class, then works out where each
 * run's colour is written. Add finds or makes the run, going to the hash table only when the key
 * differs from the last one used, and feeds the run's sample and its provenance ids. Finish turns
 * those ids into spellings, finds lines and columns in one sweep and moves the runs out. Samples
 * hold the references the tree kept as decimal ones, which SamplePieces takes apart again.
 */
#include "legibility/page_walk/text_runs.h"

#include <algorithm>
#include <string>

#include "legibility/html/character_references.h"
#include "legibility/html/named_character_references.h"
#include "text/ascii.h"
#include "text/char_walk.h"

namespace tintframe {
namespace {

// How many characters of each run's text make its sample.
constexpr std::size_t kSampleChars = 16;

// Red goes to the top byte and alpha to the lowest: red 255, green 0, blue 0, alpha 255 packs to
// 0xFF0000FF.
std::uint32_t PackRgba(Rgba c) {
    return static_cast<std::uint32_t>(c.red) << 24 | static_cast<std::uint32_t>(c.green) << 16 |
           static_cast<std::uint32_t>(c.blue) << 8 | c.alpha;
}

// A character reference the tree kept as written because the code page
// cannot hold it, decoded as the tokenizer decodes it: what it stands for
// and how many bytes it takes; no length where `pos` starts none.
struct KeptReference {
    std::size_t length = 0;
    char32_t first = 0;
    // Stays 0 unless a named reference stands for two characters.
    char32_t second = 0;
};

// `pos` must lie inside the text, for its byte is read before any length is checked.
KeptReference KeptReferenceAt(std::string_view text, std::size_t pos) {
    if (text[pos] != '&' || pos + 1 >= text.size()) return {};
    if (text[pos + 1] != '#') {
        const html::NamedReferenceMatch match = html::MatchNamedReference(text.substr(pos + 1));
        if (!match.reference) return {};
        // The match was made after the ampersand, so 1 is added to count it.
        return {1 + match.length, match.reference->first, match.reference->second};
    }
    std::size_t i = pos + 2;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const std::size_t digits = i;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char d = ascii::Lower(text[i]);
        int digit = -1;
        if (d >= '0' && d <= '9') digit = d - '0';
        if (hex && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
        if (digit < 0) break;
        // The cap is one past the last code point. It keeps a long row of digits from overflowing
        // 32 bits, as the largest step is 0x110000 * 16 + 15, and a capped value stays out of
        // range however many digits follow.
        value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
    }
    // With no digits, as in "&#;" or "&#x", this is no reference and the ampersand is plain text.
    if (i == digits) return {};
    // The semicolon may be absent but is counted when there: "&#160;" takes 6 bytes, "&#160"
    // before a space takes 5.
    if (i < text.size() && text[i] == ';') ++i;
    return {i - pos, html::NumericReferenceCodePoint(value), 0};
}

// Written in decimal whatever the source form: "&#x20AC;" comes out as "&#8364;".
void AppendReference(std::string& sample, char32_t character) {
    sample += "&#" + std::to_string(static_cast<std::uint32_t>(character)) + ";";
}

}  // namespace

std::uint64_t TextRunBuilder::Hash(const Key& key) {
    const std::uint64_t a = PackRgba(key.colour);
    // The packed colour fills bits 0 to 31, the kind begins at bit 32 and the size class is bit
    // 40, so they do not overlap while the kind fits in eight bits.
    const std::uint64_t b = PackRgba(key.backing.colour) ^
                            static_cast<std::uint64_t>(key.backing.kind) << 32 ^
                            static_cast<std::uint64_t>(key.large) << 40;
    // Every input bit reaches the low bits the table is indexed by: colours
    // that differ only in red or green must not share a probe chain.
    std::uint64_t h = a * 0x9E3779B97F4A7C15ULL ^ b;
    h = (h ^ h >> 33) * 0xFF51AFD7ED558CCDULL;
    h = (h ^ h >> 33) * 0xC4CEB9FE1A85EC53ULL;
    return h ^ h >> 33;
}

// Gives the index of the key's run, appending a new one when the probe meets an empty slot.
// `offset` matters only for a new run, as the place of its first text.
std::size_t TextRunBuilder::FindOrAdd(const Key& key, std::size_t offset) {
    // The test counts the run that may be added. With 64 slots, a call made when 32 runs exist
    // needs 66 and doubles the table to 128, even if the key is then found.
    if (slots_.size() < 2 * (runs_.size() + 1)) {
        // Grow to keep the table at most half full.
        std::vector<std::uint32_t> slots(std::max<std::size_t>(64, slots_.size() * 2), 0);
        // Sizes start at 64 and double, so they are powers of two and size - 1 serves as a bit
        // mask.
        const std::size_t mask = slots.size() - 1;
        // Slots hold only indexes, so each key is rebuilt from its run. The runs already differ
        // from one another, so placing them needs no comparison.
        for (std::size_t r = 0; r < runs_.size(); ++r) {
            const Key k{runs_[r].run.colour, runs_[r].run.backing, runs_[r].run.large};
            std::size_t i = Hash(k) & mask;
            while (slots[i] != 0) i = (i + 1) & mask;
            slots[i] = static_cast<std::uint32_t>(r + 1);
        }
        slots_ = std::move(slots);
    }
    const std::size_t mask = slots_.size() - 1;
    // The loop needs no bound: with at least half the slots empty, a probe meets the key or an
    // empty slot.
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = slots_[i];
        if (slot == 0) {
            slots_[i] = static_cast<std::uint32_t>(runs_.size() + 1);
            Building building;
            building.run.colour = key.colour;
            building.run.backing = key.backing;
            building.run.large = key.large;
            building.firstText = offset;
            runs_.push_back(std::move(building));
            return runs_.size() - 1;
        }
        const TextRun& run = runs_[slot - 1].run;
        if (Key{run.colour, run.backing, run.large} == key) return slot - 1;
    }
}

// The page, the code page and the provenance are held by view or reference, so they must outlive
// the builder.
TextRunBuilder::TextRunBuilder(std::string_view page, std::size_t editorBegin,
                               std::size_t editorEnd, const CodePage& codePage,
                               const css::Provenance& provenance, std::string noBreakSpace)
    : page_(page),
      editorBegin_(editorBegin),
      editorEnd_(editorEnd),
      codePage_(codePage),
      provenance_(provenance),
      noBreakSpace_(std::move(noBreakSpace)) {}

std::size_t TextRunBuilder::NoBreakSpaceAt(std::string_view text, std::size_t pos) const {
    const char c = text[pos];
    if (!noBreakSpace_.empty() && c == noBreakSpace_[0] &&
        text.compare(pos, noBreakSpace_.size(), noBreakSpace_) == 0) {
        return noBreakSpace_.size();
    }
    // The tree keeps a reference the code page cannot hold as written:
    // &nbsp; &NonBreakingSpace; &#160; &#xA0; and their other spellings.
    const KeptReference kept = KeptReferenceAt(text, pos);
    // A two-character reference that merely begins with U+00A0 is not a blank, hence the test of
    // `second`.
    return kept.first == 0xA0 && kept.second == 0 ? kept.length : 0;
}

bool TextRunBuilder::HasInk(std::string_view text) const {
    for (std::size_t i = 0; i < text.size();) {
        if (ascii::IsSpace(text[i])) {
            ++i;
        } else if (const std::size_t blank = NoBreakSpaceAt(text, i)) {
            // The whole spelling is stepped over at once; otherwise the letters of "&nbsp;" would
            // count as ink.
            i += blank;
        } else {
            return true;
        }
    }
    return false;
}

// Goes on from where the run's last text stopped. The pending space is kept in the building, so
// "Hi " followed by " you" samples as "Hi you", while white space before the first character is
// dropped.
void TextRunBuilder::AppendSample(Building& building, std::string_view text) const {
    std::string& sample = building.run.sample;
    for (std::size_t i = 0; i < text.size() && building.sampleChars < kSampleChars;) {
        if (ascii::IsSpace(text[i])) {
            building.pendingSpace = true;
            ++i;
            continue;
        }
        if (const std::size_t blank = NoBreakSpaceAt(text, i)) {
            building.pendingSpace = true;
            i += blank;
            continue;
        }
        if (building.pendingSpace && !sample.empty()) {
            sample += ' ';
            // The space itself may be the sixteenth character; without this break one more would
            // be added after it.
            if (++building.sampleChars == kSampleChars) break;
        }
        building.pendingSpace = false;
        // A kept reference is one character of the sample, as the browser
        // draws it, written "&#N;" for SamplePieces.
        if (const KeptReference kept = KeptReferenceAt(text, i); kept.length != 0) {
            AppendReference(sample, kept.first);
            if (kept.second != 0) AppendReference(sample, kept.second);
            ++building.sampleChars;
            i += kept.length;
            continue;
        }
        // A double-byte character is copied whole and counts as one, so the sample may have more
        // bytes than characters.
        const std::size_t length = CharLengthAt(codePage_, text, i);
        sample.append(text.substr(i, length));
        ++building.sampleChars;
        i += length;
    }
}

std::size_t TextRunBuilder::Add(std::string_view text, std::size_t offset, Rgba colour,
                                const Backing& backing, bool large, css::Provenance::Id where) {
    const Key key{colour, backing, large};
    std::size_t index = last_;
    // The bound covers the first call, and calls after Finish, when `last_` may point past the
    // emptied list.
    if (index >= runs_.size() ||
        !(Key{runs_[index].run.colour, runs_[index].run.backing, runs_[index].run.large} == key)) {
        index = FindOrAdd(key, offset);
    }
    last_ = index;
    Building& building = runs_[index];
    // A text is known by its offset, so one drawn twice in the same run is sampled once. The
    // search is skipped once the sample is full.
    if (building.sampleChars < kSampleChars && !text.empty() &&
        std::find(building.sampled.begin(), building.sampled.end(), offset) ==
            building.sampled.end()) {
        building.sampled.push_back(offset);
        AppendSample(building, text);
    }
    // Drops only repeats in a row, which is cheap; Finish sorts the ids and removes the rest.
    if (where != css::Provenance::kNone &&
        (building.provenances.empty() || building.provenances.back() != where)) {
        building.provenances.push_back(where);
    }
    return index;
}

// Empties the builder: the finished runs are moved out, in the same order as the indexes Add gave.
std::vector<TextRun> TextRunBuilder::Finish() {
    // Each run's spellings, and the one offset its line and column come from.
    struct Query {
        std::size_t offset;
        std::size_t run;
    };
    std::vector<Query> queries;
    std::vector<TextRun> runs;
    runs.reserve(runs_.size());
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        Building& building = runs_[r];
        std::vector<SourceSpan>& spellings = building.run.spellings;
        std::sort(building.provenances.begin(), building.provenances.end());
        building.provenances.erase(
            std::unique(building.provenances.begin(), building.provenances.end()),
            building.provenances.end());
        for (const css::Provenance::Id id : building.provenances) {
            for (auto it = provenance_.begin(id); it != provenance_.end(id); ++it) {
                // Provenance counts from the start of the page, spellings from the start of the
                // editor's HTML. The subtraction is unsigned, so an offset must not lie before
                // `editorBegin_`.
                spellings.push_back({it->offset - editorBegin_, it->length});
            }
        }
        std::sort(spellings.begin(), spellings.end(), [](const SourceSpan& a, const SourceSpan& b) {
            return a.offset != b.offset ? a.offset < b.offset : a.length < b.length;
        });
        spellings.erase(std::unique(spellings.begin(), spellings.end()), spellings.end());
        std::size_t place = building.firstText;
        // The spellings are sorted by now, so the front one is the earliest in the source.
        if (!spellings.empty()) place = spellings.front().offset + editorBegin_;
        // A text that begins with the line breaks the program writes before
        // the editor's HTML has its letters in the editor's HTML.
        queries.push_back({std::clamp(place, editorBegin_, editorEnd_), r});
        runs.push_back(std::move(building.run));
    }

    // One pass over the editor's HTML answers every line and column.
    std::sort(queries.begin(), queries.end(),
              [](const Query& a, const Query& b) { return a.offset < b.offset; });
    std::size_t line = 1;
    std::size_t column = 1;
    std::size_t pos = editorBegin_;
    for (const Query& query : queries) {
        while (pos < query.offset && pos < editorEnd_) {
            const char c = page_[pos];
            if (c == '\r' || c == '\n') {
                pos += c == '\r' && pos + 1 < editorEnd_ && page_[pos + 1] == '\n' ? 2 : 1;
                ++line;
                column = 1;
            } else {
                // Columns count characters, not bytes. The view is cut at the editor's end so that
                // no later byte is read as part of a character.
                pos += CharLengthAt(codePage_, page_.substr(0, editorEnd_), pos);
                ++column;
            }
        }
        runs[query.run].line = line;
        runs[query.run].column = column;
    }
    runs_.clear();
    slots_.clear();
    return runs;
}

// The byte pieces are views into `sample`, which must outlive them. "a&#8364;b" gives "a", then
// the character U+20AC, then "b".
std::vector<SamplePiece> SamplePieces(std::string_view sample) {
    std::vector<SamplePiece> pieces;
    std::size_t from = 0;
    for (std::size_t i = 0; i < sample.size();) {
        // Named forms stay plain bytes here, since AppendReference writes only numeric ones.
        const KeptReference kept = sample[i] == '&' && i + 1 < sample.size() && sample[i + 1] == '#'
                                       ? KeptReferenceAt(sample, i)
                                       : KeptReference{};
        if (kept.length == 0) {
            ++i;
            continue;
        }
        if (i > from) pieces.push_back({sample.substr(from, i - from), 0});
        pieces.push_back({{}, kept.first});
        i += kept.length;
        from = i;
    }
    if (from < sample.size()) pieces.push_back({sample.substr(from), 0});
    return pieces;
}

}  // namespace tintframe
