#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tintframe::live {

// Whether the page's image reference, as written for the file, reaches the
// image from the served page too: a relative one that stays under the
// page's folder. An absolute path (a drive, a share) or one that climbs out
// with ".." does not: an http page cannot load a file by its path, and the
// server serves nothing outside the folder.
bool ReachesFromServedPage(std::string_view imageReference);

// The server's address for the image: "/<prefix>/*image/<name>", the name
// (UTF-8) percent-encoded.
std::string ServedImageAddress(std::string_view prefix, std::string_view imageNameUtf8);

// The charset name a browser knows the ANSI code page by ("Shift_JIS" for
// 932); empty for one it may not, where the browser then guesses as it does
// for the file.
std::string_view CharsetOf(unsigned codePage);

// The script the served page ends with (live_script.js, called with the
// base address and `version`): it keeps an event stream open to the server,
// loads the page again when told and outlines the texts it is told to; after
// each load it reports the time of its load event, and after each load,
// resize and change of zoom the page's layout. Its addresses are absolute,
// so a <base> in the page does not move them.
std::string LiveScript(std::string_view prefix, std::uint64_t version);

// The page as served: the page as it would be written for `imageReference`,
// then the script.
std::string ServedPageText(std::string_view imageReference, std::string_view editorText,
                           std::string_view script);

}  // namespace tintframe::live
