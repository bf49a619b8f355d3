#include "test_page/relative_path.h"

#include "test_page/path_parts.h"

namespace tintframe {

std::string MakeRelativePath(std::string_view base, std::string_view dest, const CodePage& cp,
                             char separator) {
    if (!cp.EqualIgnoreCase(DrivePart(base, cp), DrivePart(dest, cp))) {
        std::string whole(dest);
        if (separator == '\\') return whole;
        for (std::size_t i = FindSeparator(whole, 0, "\\", cp); i != std::string::npos;
             i = FindSeparator(whole, i + 1, "\\", cp)) {
            whole[i] = separator;
        }
        return whole;
    }

    const auto baseFolders = FolderList(base, cp);
    const auto destFolders = FolderList(dest, cp);

    std::size_t shared = 0;
    while (shared < baseFolders.size() && shared < destFolders.size() &&
           cp.EqualIgnoreCase(baseFolders[shared], destFolders[shared])) {
        ++shared;
    }

    std::string result;
    for (std::size_t i = shared; i < baseFolders.size(); ++i) {
        result += "..";
        result += separator;
    }
    for (std::size_t i = shared; i < destFolders.size(); ++i) {
        result += destFolders[i];
        result += separator;
    }
    result += FileNamePart(dest, cp);
    return result;
}

}  // namespace tintframe
