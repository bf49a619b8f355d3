#include "live/content_type.h"

#include <array>
#include <utility>

#include "text/ascii.h"

namespace tintframe::live {

std::string_view ContentTypeOf(std::string_view fileName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kTypes = {{
        {"htm", "text/html"},      {"html", "text/html"},      {"css", "text/css"},
        {"js", "text/javascript"}, {"mjs", "text/javascript"}, {"json", "application/json"},
        {"txt", "text/plain"},     {"png", "image/png"},       {"apng", "image/apng"},
        {"jpg", "image/jpeg"},     {"jpeg", "image/jpeg"},     {"jfif", "image/jpeg"},
        {"gif", "image/gif"},      {"bmp", "image/bmp"},       {"ico", "image/x-icon"},
        {"cur", "image/x-icon"},   {"webp", "image/webp"},     {"avif", "image/avif"},
        {"svg", "image/svg+xml"},  {"woff", "font/woff"},      {"woff2", "font/woff2"},
        {"ttf", "font/ttf"},       {"otf", "font/otf"},        {"xml", "application/xml"},
    }};
    const std::size_t slash = fileName.rfind('/');
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return "application/octet-stream";
    const std::string_view extension = fileName.substr(dot + 1);
    for (const auto& [name, type] : kTypes) {
        if (ascii::EqualIgnoringCase(extension, name)) return type;
    }
    return "application/octet-stream";
}

}  // namespace tintframe::live
