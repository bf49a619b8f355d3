// Prints, for each fragment, the rows the report's reader finds, in the
// format chromium_rows.mjs prints from the browser (see there): the canvas
// colour, one line per run, and what the page asks for that was not read.
//   reader_rows FRAGMENT... >rows.txt   (the default body comes last)
#include <cstdio>
#include <exception>
#include <string>

#include "fragments.h"
#include "legibility/colour/rgb.h"
#include "legibility/page_walk/page_colours.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace {

using namespace tintframe;

std::string Hex(unsigned value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(value >> 4) & 15], kDigits[value & 15]};
}

std::string HexRgba(Rgba colour) {
    return HexText(colour.Channels()) + Hex(colour.alpha);
}

std::string BackingText(const Backing& backing) {
    switch (backing.kind) {
        case Backing::Kind::kImage: return "image";
        case Backing::Kind::kTranslucentOverImage: return "image+" + HexRgba(backing.colour);
        case Backing::Kind::kOpaque: return HexText(backing.colour.Channels());
        case Backing::Kind::kUnmeasured: return "unmeasured";
    }
    return "?";
}

std::string UnreadText(Unread unread) {
    switch (unread) {
        case Unread::kImportedStyleSheet: return "import";
        case Unread::kLinkedStyleSheet: return "link";
        case Unread::kScript: return "script";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::string out;
        for (const auto& fragment : differential::ReadFragments(argc - 1, argv + 1)) {
            // The corpus is Shift-JIS, as the editor's text is on a Japanese
            // system; the samples are not compared, so any encoder will do.
            const PageColours page =
                ReadPageColours(fragment.editorText, ShiftJisCodePage(), SystemAnsiEncoder());
            out += "== " + fragment.name + "\n";
            out += "canvas " + HexText(page.pageBackground) + "\n";
            for (const TextRun& run : page.runs) {
                out += HexRgba(run.colour) + "\t" + BackingText(run.backing) + "\t" +
                       (run.large ? "large" : "body") + "\n";
            }
            if (!page.unread.empty()) {
                out += "unread";
                for (const Unread unread : page.unread) out += " " + UnreadText(unread);
                out += "\n";
            }
        }
        return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "reader_rows: %s\n", error.what());
        return 1;
    }
}
