// Writes the page the program makes around each fragment, made by the core's
// own function, for Chromium to open: OUTDIR/NAME.htm for each corpus file,
// then OUTDIR/default-body.htm for the editor's first text.
//   write_pages IMAGE_REFERENCE OUTDIR FRAGMENT...
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "fragments.h"
#include "test_page/page.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: write_pages IMAGE_REFERENCE OUTDIR FRAGMENT...\n", stderr);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[2];
        for (const auto& fragment : tintframe::differential::ReadFragments(argc - 3, argv + 3)) {
            const std::string page = tintframe::PageTextForEditor(argv[1], fragment.editorText);
            std::ofstream file(folder / (fragment.name + ".htm"), std::ios::binary);
            file.write(page.data(), static_cast<std::streamsize>(page.size()));
            if (!file.flush()) throw std::runtime_error("cannot write " + fragment.name + ".htm");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "write_pages: %s\n", error.what());
        return 1;
    }
    return 0;
}
