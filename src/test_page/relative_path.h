#pragma once

#include <string>
#include <string_view>

#include "text/code_page.h"

namespace tintframe {

// The path of `dest` relative to the folder of `base`: "..\" for each of
// base's folders past the shared ones, then dest's further folders and its
// file name. Paths on different drives (or shares) give `dest` itself. Drives
// and folders compare ignoring case by `cp`'s rules. The result's separators
// are `separator`: "\" gives `dest` unchanged in the other-drive case, "/"
// turns every one of its "\" (never a trail byte) into "/".
std::string MakeRelativePath(std::string_view base, std::string_view dest, const CodePage& cp,
                             char separator = '\\');

}  // namespace tintframe
