#include <array>
#include <string>

#include "live/folder_files.h"

namespace tintframe::live {

std::string RandomPrefix() {
    std::array<unsigned char, 16> bytes{};
    SystemRandomBytes(bytes);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string prefix;
    for (const unsigned char byte : bytes) {
        prefix += kHex[byte >> 4];
        prefix += kHex[byte & 15];
    }
    return prefix;
}

}  // namespace tintframe::live
