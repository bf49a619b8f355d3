// Prints the page the program writes for an image reference while its editor
// holds its first text, made by the core's own function, so the end-to-end
// run compares the program's file with it whole.
//   expected_page REFERENCE >page.htm
#include <cstdio>
#include <string>

#include "test_page/default_body.h"
#include "test_page/page.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: expected_page REFERENCE\n", stderr);
        return 2;
    }
    const std::string page = tintframe::PageTextForEditor(argv[1], tintframe::DefaultEditorText());
    const bool written = std::fwrite(page.data(), 1, page.size(), stdout) == page.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
