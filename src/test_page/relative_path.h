#pragma once

#include <string>
#include <string_view>

#include "text/code_page.h"

namespace tintframe {

// The path of `dest` relative to the folder of `base`, with "\" separators:
// "..\" for each of base's folders past the shared ones, then dest's further
// folders and its file name. Paths on different drives (or shares) give
// `dest` unchanged. Drives and folders compare ignoring case by `cp`'s rules.
std::string MakeRelativePath(std::string_view base, std::string_view dest, const CodePage& cp);

}  // namespace tintframe
