#include "test_page/path_parts.h"

#include <algorithm>

namespace tintframe {
namespace {

constexpr std::string_view::size_type npos = std::string_view::npos;

// Position just after the last "\" or ":", or 0 when there is none.
std::size_t FileNameStart(std::string_view path, const CodePage& cp) {
    std::size_t start = 0;
    for (std::size_t i = FindSeparator(path, 0, "\\:", cp); i != npos;
         i = FindSeparator(path, i + 1, "\\:", cp)) {
        start = i + 1;
    }
    return start;
}

}  // namespace

std::string_view DrivePart(std::string_view path, const CodePage& cp) {
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    if (path.substr(0, 2) != "\\\\") return {};
    const std::size_t serverEnd = FindSeparator(path, 2, "\\", cp);
    if (serverEnd == npos) return path;
    const std::size_t shareEnd = FindSeparator(path, serverEnd + 1, "\\", cp);
    return shareEnd == npos ? path : path.substr(0, shareEnd);
}

std::string_view FolderPart(std::string_view path, const CodePage& cp) {
    return path.substr(0, FileNameStart(path, cp));
}

std::string_view FileNamePart(std::string_view path, const CodePage& cp) {
    return path.substr(FileNameStart(path, cp));
}

std::vector<std::string_view> FolderList(std::string_view path, const CodePage& cp) {
    const std::string_view folder = FolderPart(path, cp);
    // The drive part is a prefix of the path, so when the folder part is
    // longer it begins with the drive part's whole characters.
    const std::string_view rest =
        folder.substr(std::min(DrivePart(path, cp).size(), folder.size()));

    std::vector<std::string_view> entries;
    std::size_t separator = FindSeparator(rest, 0, "\\", cp);
    while (separator != npos) {
        const std::size_t next = FindSeparator(rest, separator + 1, "\\", cp);
        if (next == npos) break;
        entries.push_back(rest.substr(separator + 1, next - separator - 1));
        separator = next;
    }
    return entries;
}

}  // namespace tintframe
