#pragma once

#include <cstdint>

namespace tintframe {

// What the page asks for that the report cannot read, each named once.
enum class Unread : std::uint8_t {
    kImportedStyleSheet,  // @import
    kLinkedStyleSheet,    // <link rel=stylesheet>
    kScript,              // a script that may write text or styles
};

}  // namespace tintframe
