// Fuzzes the relative image reference under Shift-JIS rules and under
// single-byte rules (no lead bytes, ASCII case folding: the portable system
// code page). Input: the page path, a line feed, the image path; without a
// line feed, the one path is both.
//
// The path pieces used to judge the results are found here on their own,
// from the path rules, not with the program's path code.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "test_page/page.h"
#include "test_page/relative_path.h"
#include "text/code_page.h"

namespace tintframe {
namespace {

struct Rules {
    const CodePage& cp;
    bool (*isTrailByte)(unsigned char);
};

bool ShiftJisTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

bool NoTrailByte(unsigned char) {
    return false;
}

// Calls `visit` with each character of `text` as the code page walks it.
template <typename Visit>
void ForEachCharacter(std::string_view text, const CodePage& cp, Visit visit) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = cp.CharLength(text, i);
        visit(text.substr(i, length));
        i += length;
    }
}

// Every lead byte is followed by a byte that may follow it: no character is
// cut in two.
bool IsWholeCharacters(std::string_view text, const Rules& rules) {
    bool whole = true;
    ForEachCharacter(text, rules.cp, [&](std::string_view c) {
        whole = whole && (!rules.cp.IsLeadByte(static_cast<unsigned char>(c[0])) ||
                          (c.size() == 2 && rules.isTrailByte(static_cast<unsigned char>(c[1]))));
    });
    return whole;
}

// The text between single-byte "\" characters, the first and last piece too.
std::vector<std::string_view> SplitAtBackslashes(std::string_view text, const CodePage& cp) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t pos = 0;
    ForEachCharacter(text, cp, [&](std::string_view c) {
        if (c == "\\") {
            pieces.push_back(text.substr(start, pos - start));
            start = pos + 1;
        }
        pos += c.size();
    });
    pieces.push_back(text.substr(start));
    return pieces;
}

// A name Windows would take for a file or folder, which means the same
// wherever it stands in a path.
bool IsName(std::string_view piece, const CodePage& cp) {
    if (piece.empty() || piece == "." || piece == "..") return false;
    constexpr std::string_view kForbidden = "<>:\"/\\|?*";
    bool name = true;
    ForEachCharacter(piece, cp, [&](std::string_view c) {
        name = name && (c.size() == 2 || (static_cast<unsigned char>(c[0]) >= 0x20 &&
                                          kForbidden.find(c[0]) == std::string_view::npos));
    });
    return name;
}

struct FullPath {
    std::string_view drive;
    std::vector<std::string_view> folders;
    std::string_view name;
};

// A full path as the dialogs and the shell hand it over: "X:\" or
// "\\server\share\", then names each after one "\", the file name last.
std::optional<FullPath> AsFullPath(std::string_view path, const Rules& rules) {
    if (!IsWholeCharacters(path, rules)) return std::nullopt;
    const auto pieces = SplitAtBackslashes(path, rules.cp);
    FullPath full;
    std::size_t first = 0;
    const std::string_view head = pieces[0];
    if (pieces.size() >= 2 && head.size() == 2 && head[1] == ':' &&
        ((head[0] >= 'A' && head[0] <= 'Z') || (head[0] >= 'a' && head[0] <= 'z'))) {
        full.drive = head;
        first = 1;
    } else if (pieces.size() >= 5 && head.empty() && pieces[1].empty() &&
               IsName(pieces[2], rules.cp) && IsName(pieces[3], rules.cp)) {
        full.drive = path.substr(0, 2 + pieces[2].size() + 1 + pieces[3].size());
        first = 4;
    } else {
        return std::nullopt;
    }
    for (std::size_t i = first; i < pieces.size(); ++i) {
        if (!IsName(pieces[i], rules.cp)) return std::nullopt;
    }
    full.folders.assign(pieces.begin() + first, pieces.end() - 1);
    full.name = pieces.back();
    return full;
}

// A folder on the way a reference leads, and whether the reference named it
// (else it is one of the page's own folders).
struct Folder {
    std::string_view name;
    bool named;
};

struct Reached {
    std::vector<Folder> folders;
    std::string_view name;
    std::size_t fewestKept;  // the fewest of the page's folders left on the way
};

// Follows `relative` from the page's folder as a browser would: ".." climbs
// one folder, a name enters one, the last piece names the file. Nothing when
// it is no plain relative path (a drive, a leading "\", an empty or odd
// piece) or when it climbs above the root.
std::optional<Reached> Follow(const FullPath& page, std::string_view relative, const CodePage& cp) {
    Reached at;
    for (const std::string_view folder : page.folders) at.folders.push_back({folder, false});
    at.fewestKept = at.folders.size();
    const auto pieces = SplitAtBackslashes(relative, cp);
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        if (pieces[i] == "..") {
            if (at.folders.empty()) return std::nullopt;
            at.folders.pop_back();
            at.fewestKept = std::min(at.fewestKept, at.folders.size());
        } else if (IsName(pieces[i], cp)) {
            at.folders.push_back({pieces[i], true});
        } else {
            return std::nullopt;
        }
    }
    if (!IsName(pieces.back(), cp)) return std::nullopt;
    at.name = pieces.back();
    return at;
}

// Two full paths on the same drive: the reference, followed from the page's
// folder, reaches the destination's folder (case-blind, as the file system
// finds it) and its file; the folders it names are spelt as the destination
// spells them; and it climbs no higher than it must.
void CheckLeadsToDestination(const FullPath& page, const FullPath& dest, std::string_view relative,
                             const CodePage& cp) {
    const std::optional<Reached> reached = Follow(page, relative, cp);
    FUZZ_CHECK(reached.has_value());
    FUZZ_CHECK(reached->folders.size() == dest.folders.size());
    for (std::size_t i = 0; i < dest.folders.size(); ++i) {
        const Folder& folder = reached->folders[i];
        FUZZ_CHECK(cp.EqualIgnoreCase(folder.name, dest.folders[i]));
        if (folder.named) FUZZ_CHECK(folder.name == dest.folders[i]);
    }
    FUZZ_CHECK(reached->name == dest.name);
    // Above the page's folder it climbed to, the next one down was no shared folder.
    const std::size_t kept = reached->fewestKept;
    if (kept < page.folders.size() && kept < dest.folders.size()) {
        FUZZ_CHECK(!cp.EqualIgnoreCase(page.folders[kept], dest.folders[kept]));
    }
}

std::string WithSlashes(std::string_view path, const CodePage& cp) {
    std::string out;
    ForEachCharacter(path, cp, [&](std::string_view c) { out += c == "\\" ? "/" : c; });
    return out;
}

std::string Check(std::string_view base, std::string_view dest, const Rules& rules) {
    const CodePage& cp = rules.cp;
    const std::string relative = MakeRelativePath(base, dest, cp);

    // At most one "..\" per "\" of the base, the rest taken from the destination.
    const auto backslashes = static_cast<std::size_t>(std::count(base.begin(), base.end(), '\\'));
    FUZZ_CHECK(relative.size() <= dest.size() + 3 * backslashes);
    if (IsWholeCharacters(dest, rules)) FUZZ_CHECK(IsWholeCharacters(relative, rules));

    // Full paths: on one drive the reference leads from the page to the
    // image; across drives (or shares) only the full path can.
    const auto fullBase = AsFullPath(base, rules);
    const auto fullDest = AsFullPath(dest, rules);
    if (fullBase && fullDest) {
        if (cp.EqualIgnoreCase(fullBase->drive, fullDest->drive)) {
            CheckLeadsToDestination(*fullBase, *fullDest, relative, cp);
        } else {
            FUZZ_CHECK(relative == dest);
        }
    }

    FUZZ_CHECK(ImageReference(base, dest, false, cp) == dest);
    FUZZ_CHECK(ImageReference(base, dest, true, cp) == WithSlashes(relative, cp));
    return relative;
}

}  // namespace
}  // namespace tintframe

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tintframe;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t feed = input.find('\n');
    const std::string_view base = input.substr(0, feed);
    const std::string_view dest = feed == std::string_view::npos ? base : input.substr(feed + 1);

    const std::string shiftJis = Check(base, dest, {ShiftJisCodePage(), ShiftJisTrailByte});
    const std::string singleByte = Check(base, dest, {SystemCodePage(), NoTrailByte});

    // Without bytes from 0x80 up the two code pages read the paths alike.
    if (std::all_of(input.begin(), input.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        FUZZ_CHECK(shiftJis == singleByte);
    }
    return 0;
}
