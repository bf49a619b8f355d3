// Prints the page the program writes for an image reference while its editor
// holds its first text, made by the core's own function, so the end-to-end
// run compares the program's file with it whole. TEXT, when given, is what
// the user typed after the end of that first text.
//   expected_page REFERENCE [TEXT] >page.htm
#include <cstdio>
#include <string>

#include "test_page/default_body.h"
#include "test_page/page.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: expected_page REFERENCE [TEXT]\n", stderr);
        return 2;
    }
    std::string editor = tintframe::DefaultEditorText();
    if (argc == 3) editor += argv[2];
    const std::string page = tintframe::PageTextForEditor(argv[1], editor);
    const bool written = std::fwrite(page.data(), 1, page.size(), stdout) == page.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
