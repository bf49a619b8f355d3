#include "html_tree_cases.h"

#include <utility>

#include "shift_jis.h"
#include "text/code_page.h"

namespace tintframe::test {
namespace {

using namespace std::string_view_literals;

struct File {
    std::string_view path;
    std::string_view text;
};

constexpr File kFiles[] = {
#include "html_tree_cases.inc"
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes "#data" stands for; false at an escape it does not know.
bool Unescape(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
                   HexDigit(text[i + 3]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

void ReadFile(const File& file, std::vector<TreeCase>& cases, std::vector<std::string>& faults) {
    const std::vector<std::string_view> lines = Lines(file.text);
    const bool editorText = file.path.starts_with("editor_text/");
    std::size_t i = 0;
    const auto fault = [&](std::string_view what) {
        faults.push_back(std::string(file.path) + ":" + std::to_string(i + 1) + ": " +
                         std::string(what));
    };
    while (i < lines.size()) {
        if (lines[i].empty()) {
            ++i;
            continue;
        }
        if (lines[i] != "#data") return fault("a case begins with #data");
        TreeCase c{std::string(file.path), i + 1, editorText, false, {}, {}};
        std::string data;
        for (++i; i < lines.size() && lines[i] != "#errors"; ++i) {
            if (i > c.line) data += '\n';  // between the input's lines, not after the last
            data += lines[i];
        }
        if (!Unescape(data, c.html)) return fault("an escape other than \\xNN or \\\\");
        if (i == lines.size()) return fault("#errors");
        for (++i; i < lines.size() && !lines[i].starts_with('#'); ++i) {
        }
        if (i == lines.size()) return fault("#document or #compat-mode");
        if (lines[i] == "#compat-mode") {
            c.compatMode = true;
            if (++i == lines.size()) return fault("a compat mode");
            c.expected = lines[i++];
        } else if (lines[i] == "#document") {
            for (++i; i < lines.size() && lines[i].starts_with("| "); ++i) {
                c.expected += lines[i].substr(2);
                c.expected += '\n';
            }
        } else {
            return fault("#document or #compat-mode");
        }
        if (i < lines.size() && !lines[i].empty()) return fault("a blank line after a case");
        cases.push_back(std::move(c));
    }
}

}  // namespace

void PrintTo(const TreeCase& c, std::ostream* os) {
    *os << c.file << ':' << c.line << ": " << sjis::Escaped(c.html);
}

TreeCases LoadTreeCases() {
    TreeCases read;
    for (const File& file : kFiles) ReadFile(file, read.cases, read.faults);
    return read;
}

std::string TreeFileForm(std::string_view dump) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    const auto escape = [&](unsigned char byte) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    };
    for (std::size_t i = 0; i < dump.size(); ++i) {
        const auto byte = static_cast<unsigned char>(dump[i]);
        if (ShiftJisCodePage().CharLength(dump, i) == 2) {
            escape(byte);
            escape(static_cast<unsigned char>(dump[++i]));
        } else if ((byte >= 0x20 && byte < 0x7F) || byte == '\n') {
            out += static_cast<char>(byte);
        } else {
            escape(byte);
        }
    }
    return out;
}

}  // namespace tintframe::test
