#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_page/default_body.h"

namespace tintframe::differential {

// One editor text of the comparison: a corpus file's bytes as they stand,
// or the editor's own first text.
struct Fragment {
    std::string name;
    std::string editorText;
};

// The files named, in the order given, then the default body.
inline std::vector<Fragment> ReadFragments(int count, char** paths) {
    std::vector<Fragment> fragments;
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path path = paths[i];
        std::ifstream file(path, std::ios::binary);
        if (!file) throw std::runtime_error("cannot read " + path.string());
        fragments.push_back({path.stem().string(), std::string(std::istreambuf_iterator<char>(file),
                                                               std::istreambuf_iterator<char>())});
    }
    fragments.push_back({"default-body", DefaultEditorText()});
    return fragments;
}

}  // namespace tintframe::differential
