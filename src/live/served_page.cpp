#include "live/served_page.h"

#include "live/server.h"
#include "test_page/page.h"

namespace tintframe::live {
namespace {

using namespace std::string_view_literals;

struct EmbeddedFile {
    std::string_view path;
    std::string_view bytes;
};
constexpr EmbeddedFile kEmbedded[] = {
#include "live_script.inc"
};
constexpr std::string_view kLiveScript = kEmbedded[0].bytes;

}  // namespace

bool ReachesFromServedPage(std::string_view reference) {
    // A colon cannot be a Shift-JIS trail byte, nor can a first byte be one:
    // a drive ("C:\"), a scheme or a share ("\\server") shows as it is.
    if (reference.empty() || reference.find(':') != std::string_view::npos ||
        reference.front() == '/' || reference.front() == '\\') {
        return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = reference.find('/', start);
        // For the last part end is npos, and substr cuts the length at the end of the text.
        // "img/a.png" gives "img", then "a.png", and returns true; "a//b" and "a/" both yield an
        // empty part and return false.
        const std::string_view part = reference.substr(start, end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::string_view CharsetOf(unsigned codePage) {
    switch (codePage) {
        case 932: return "Shift_JIS";
        case 936: return "GBK";
        case 949: return "EUC-KR";
        case 950: return "Big5";
        case 874: return "windows-874";
        case 1250: return "windows-1250";
        case 1251: return "windows-1251";
        case 1252: return "windows-1252";
        case 1253: return "windows-1253";
        case 1254: return "windows-1254";
        case 1255: return "windows-1255";
        case 1256: return "windows-1256";
        case 1257: return "windows-1257";
        case 1258: return "windows-1258";
        // Route sends a plain "text/html" when the charset is empty.
        default: return {};
    }
}

std::string ServedImageAddress(std::string_view prefix, std::string_view imageNameUtf8) {
    // Only the name is encoded: PercentEncoded would turn the asterisk into "%2A", which Route's
    // comparison does not expect. "my bg.png" becomes "my%20bg.png".
    return "/" + std::string(prefix) + "/*image/" + PercentEncoded(std::string(imageNameUtf8));
}

std::string LiveScript(std::string_view prefix, std::uint64_t version) {
    // The script is a function of the base address and the version, called
    // where it is served.
    const std::string base = "/" + std::string(prefix) + "/";
    return "<script>\r\n(" + std::string(kLiveScript) + ")(\"" + base + "\", " +
           std::to_string(version) + ");\r\n</script>\r\n";
}

std::string ServedPageText(std::string_view imageReference, std::string_view editorText,
                           std::string_view script) {
    std::string page = PageTextForEditor(imageReference, editorText);
    page += script;
    return page;
}

}  // namespace tintframe::live
