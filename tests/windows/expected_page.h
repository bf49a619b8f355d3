#pragma once

#include <string>

namespace tintframe::testing {

// The page the program writes for `reference` around `bodyLines` (CR LF
// each), spelt out here rather than built by the code under test.
inline std::string ExpectedPage(const std::string& reference, const std::string& bodyLines) {
    return "<HTML>\r\n\r\n<BODY BACKGROUND=\"" + reference + "\" >\r\n\r\n" + bodyLines +
           "</BODY>\r\n</HTML>\r\n";
}

}  // namespace tintframe::testing
