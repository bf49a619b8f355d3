// Prints the animated PNG cases of the core tests as JSON, for Chromium to
// decode: [{"name", "png" (base64), "shown" (each frame's canvas, 0xAARRGGBB)}].
#include <cstdio>
#include <string>

#include "apng_cases.h"

namespace {

std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += kDigits[group >> 18 & 63];
        out += kDigits[group >> 12 & 63];
        out += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

}  // namespace

int main() {
    std::string json = "[";
    bool firstCase = true;
    for (const auto& c : tintframe::testing::ApngCases()) {
        json += firstCase ? "\n" : ",\n";
        firstCase = false;
        json += "{\"name\": \"" + std::string(c.name) + "\", \"png\": \"" +
                Base64(tintframe::testing::ApngFile(c.apng)) + "\", \"shown\": [";
        for (std::size_t f = 0; f < c.shown.size(); ++f) {
            json += f == 0 ? "[" : ", [";
            for (std::size_t i = 0; i < c.shown[f].size(); ++i) {
                json += (i == 0 ? "" : ", ") + std::to_string(c.shown[f][i]);
            }
            json += "]";
        }
        json += "]}";
    }
    json += "\n]\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
