#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "legibility/css/provenance.h"
#include "legibility/page_walk/text_run.h"
#include "text/code_page.h"

namespace tintframe {

// Gathers drawn text into runs: one per colour, backing and size class, in
// the order of the first text drawn so, each with a sample of its text and
// every place in the editor's HTML its colour is written.
// A sample (TextRun::sample) in pieces: stretches of bytes in the code page,
// and the characters it cannot hold, each a code point of its own.
struct SamplePiece {
    std::string_view ansi;
    char32_t character = 0;  // when not 0, this piece is that character
};
std::vector<SamplePiece> SamplePieces(std::string_view sample);

class TextRunBuilder {
public:
    // `page` is the whole page read; the editor's HTML is [editorBegin,
    // editorEnd) of it. `blank` is how the code page writes U+00A0, which
    // draws no ink either.
    TextRunBuilder(std::string_view page, std::size_t editorBegin, std::size_t editorEnd,
                   const CodePage& codePage, const css::Provenance& provenance,
                   std::string noBreakSpace);

    // Whether the text holds anything but white space and no-break spaces.
    bool HasInk(std::string_view text) const;

    // Text drawn in `colour` over `backing`; `offset` is where it stands in
    // the page, `where` where its colour is written. The same text may be
    // drawn again (a link in its visited state): a run samples it once.
    // Gives the run's index, its place among Finish's runs.
    std::size_t Add(std::string_view text, std::size_t offset, Rgba colour, const Backing& backing,
                    bool large, css::Provenance::Id where);

    std::vector<TextRun> Finish();

private:
    struct Key {
        Rgba colour;
        Backing backing;
        bool large = false;
        friend bool operator==(const Key&, const Key&) = default;
    };
    static std::uint64_t Hash(const Key& key);
    std::size_t FindOrAdd(const Key& key, std::size_t offset);
    struct Building {
        TextRun run;
        std::size_t sampleChars = 0;
        bool pendingSpace = false;
        std::size_t firstText = 0;
        std::vector<std::size_t> sampled;  // where the sampled texts stand
        std::vector<css::Provenance::Id> provenances;
    };

    void AppendSample(Building& building, std::string_view text) const;
    std::size_t NoBreakSpaceAt(std::string_view text, std::size_t pos) const;

    std::string_view page_;
    std::size_t editorBegin_;
    std::size_t editorEnd_;
    const CodePage& codePage_;
    const css::Provenance& provenance_;
    std::string noBreakSpace_;
    std::vector<Building> runs_;
    // Open addressing over the runs: run index + 1 per slot, 0 for none.
    std::vector<std::uint32_t> slots_;
    std::size_t last_ = 0;  // the run text went to last: the usual next one
};

}  // namespace tintframe
