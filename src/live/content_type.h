#pragma once

#include <string_view>

namespace tintframe::live {

// The type a served file is sent as, by its name's extension (ASCII case
// ignored), as a web server sends the page maker's own files; nothing known
// is "application/octet-stream". HTML and text go without a charset, so the
// browser decides as it does for the file on disk.
std::string_view ContentTypeOf(std::string_view fileName);

}  // namespace tintframe::live
