#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Shift-JIS characters used as test data, as bytes. Several end in 0x5C,
// the byte of "\", which a byte-wise scan would take for a separator.
namespace tintframe::sjis {

inline const std::string kHyo = "\x95\x5C";    // 表 (trail byte "\")
inline const std::string kSo = "\x83\x5C";     // ソ (trail byte "\")
inline const std::string kA = "\x83\x41";      // ア (trail byte "A")
inline const std::string kTsu = "\x83\x61";    // ツ (trail byte "a")
inline const std::string kColon = "\x81\x46";  // ： full-width colon

// Bytes as readable ASCII for test names and failure messages: "\x95\x5C".
inline std::string Escaped(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out;
}

}  // namespace tintframe::sjis
