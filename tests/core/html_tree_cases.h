#pragma once

// The HTML tree cases of tests/core/html_tree/, in the tree-construction form
// of html5lib-tests: "#data", the input; "#errors", left empty (the parse
// errors are not checked); then "#document", the tree Chromium builds, one
// "| " line per node as DumpTree writes it, or "#compat-mode", the page's
// document.compatMode. A blank line ends a case. The files are ASCII: in
// "#data", \xNN is the byte NN and \\ a backslash; in "#document" every byte
// of a double-byte character and every byte outside printable ASCII is \xNN
// (TreeFileForm). Under editor_text/ an input is the editor's text, written
// into the program's page; under whole_input/ it is the page itself.
// tools/chromium_tree_dump.py checks the files against Chromium (and, with
// --update, writes "#document" and "#compat-mode").

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tintframe::test {

struct TreeCase {
    std::string file;  // under tests/core/html_tree/
    std::size_t line;  // of "#data"
    bool editorText;
    bool compatMode;       // expected is "BackCompat" or "CSS1Compat"
    std::string html;      // the bytes of the input
    std::string expected;  // the dump as the file writes it, or the compat mode
};

// How a failing case is named: its file, line and input.
void PrintTo(const TreeCase& c, std::ostream* os);

struct TreeCases {
    std::vector<TreeCase> cases;
    // What is wrong with the files: a section out of place, a case without
    // an expectation, an unknown escape.
    std::vector<std::string> faults;
};

// Every case of the files built into the tests.
TreeCases LoadTreeCases();

// A dump as the files write it.
std::string TreeFileForm(std::string_view dump);

}  // namespace tintframe::test
