#include "text/ansi_text.h"

namespace tintframe {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsAscii(WideChar c) {
    return c < 0x80;
}
bool IsHighSurrogate(WideChar c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(WideChar c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// UTF-16 units taken by the character at `pos`: 2 for a whole surrogate pair.
std::size_t CharLength(WideStringView text, std::size_t pos) {
    return IsHighSurrogate(text[pos]) && pos + 1 < text.size() && IsLowSurrogate(text[pos + 1]) ? 2
                                                                                                : 1;
}

// The code point at `pos`; a lone half of a surrogate pair stands for the
// replacement character, as a browser would show it.
char32_t CodePointAt(WideStringView text, std::size_t pos, std::size_t length) {
    const auto unit = static_cast<char32_t>(text[pos]);
    if (length == 2) {
        return 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[pos + 1]) - 0xDC00);
    }
    return IsHighSurrogate(text[pos]) || IsLowSurrogate(text[pos]) ? kReplacementCharacter : unit;
}

bool HasLoneSurrogate(WideStringView text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = CharLength(text, pos);
        if (length == 1 && (IsHighSurrogate(text[pos]) || IsLowSurrogate(text[pos]))) return true;
        pos += length;
    }
    return false;
}

// Checked a block at a time first: a loop without an early exit, which the
// compiler turns into vector instructions.
std::size_t AsciiRunEnd(WideStringView text, std::size_t from) {
    constexpr std::size_t kBlock = 32;
    std::size_t end = from;
    while (text.size() - end >= kBlock) {
        unsigned any = 0;
        for (std::size_t i = 0; i < kBlock; ++i) any |= static_cast<unsigned>(text[end + i]);
        if (any >= 0x80) break;
        end += kBlock;
    }
    while (end < text.size() && IsAscii(text[end])) ++end;
    return end;
}

void AppendAscii(std::string& out, WideStringView ascii) {
    const std::size_t at = out.size();
    out.resize(at + ascii.size());
    for (std::size_t i = 0; i < ascii.size(); ++i) out[at + i] = static_cast<char>(ascii[i]);
}

void AppendDecimal(std::string& out, char32_t value) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) out += digits[--count];
}

void AppendCharacterReference(std::string& out, char32_t codePoint) {
    out += "&#";
    AppendDecimal(out, codePoint);
    out += ';';
}

void AppendPercentByte(std::string& out, unsigned byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

void AppendPercentUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        AppendPercentByte(out, static_cast<unsigned>(codePoint));
    } else if (codePoint < 0x800) {
        AppendPercentByte(out, 0xC0 | (codePoint >> 6));
        AppendPercentByte(out, 0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        AppendPercentByte(out, 0xE0 | (codePoint >> 12));
        AppendPercentByte(out, 0x80 | ((codePoint >> 6) & 0x3F));
        AppendPercentByte(out, 0x80 | (codePoint & 0x3F));
    } else {
        AppendPercentByte(out, 0xF0 | (codePoint >> 18));
        AppendPercentByte(out, 0x80 | ((codePoint >> 12) & 0x3F));
        AppendPercentByte(out, 0x80 | ((codePoint >> 6) & 0x3F));
        AppendPercentByte(out, 0x80 | (codePoint & 0x3F));
    }
}

// One character at a time: the encoder's bytes where it has them, else
// what `missing` writes for the code point.
template <typename Missing>
void AppendEachCharacter(std::string& out, WideStringView text, const AnsiEncoder& encoder,
                         Missing missing) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = CharLength(text, pos);
        const WideStringView character = text.substr(pos, length);
        const bool lone = length == 1 && (IsHighSurrogate(text[pos]) || IsLowSurrogate(text[pos]));
        if (IsAscii(text[pos])) {
            out += static_cast<char>(text[pos]);
        } else if (lone || !encoder.TryEncode(character, out)) {
            missing(out, CodePointAt(text, pos, length));
        }
        pos += length;
    }
}

// An ASCII run shorter than this goes to the encoder with the text around
// it, so text with little ASCII in it costs few calls of the encoder.
constexpr std::size_t kOwnAsciiRun = 32;

// Where the text that needs the encoder ends: before the next ASCII run long
// enough to copy by ourselves, or at the end.
std::size_t EncodedPartEnd(WideStringView text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size()) {
        while (end < text.size() && !IsAscii(text[end])) ++end;
        const std::size_t runEnd = AsciiRunEnd(text, end);
        if (runEnd - end >= kOwnAsciiRun || runEnd == text.size()) break;
        end = runEnd;
    }
    return end;
}

}  // namespace

std::string ToAnsiText(WideStringView text, const AnsiEncoder& encoder) {
    std::string out;
    ToAnsiText(text, encoder, out);
    return out;
}

void ToAnsiText(WideStringView text, const AnsiEncoder& encoder, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t asciiEnd = AsciiRunEnd(text, start);
        if (asciiEnd - start >= kOwnAsciiRun || asciiEnd == text.size()) {
            AppendAscii(out, text.substr(start, asciiEnd - start));
            start = asciiEnd;
            continue;
        }
        const std::size_t end = EncodedPartEnd(text, start);
        const WideStringView part = text.substr(start, end - start);
        // Whole first, which is the usual case; character by character only
        // where something is missing.
        if (HasLoneSurrogate(part) || !encoder.TryEncode(part, out)) {
            AppendEachCharacter(out, part, encoder, AppendCharacterReference);
        }
        start = end;
    }
}

std::vector<std::size_t> WideIndicesOf(WideStringView text, const AnsiEncoder& encoder,
                                       std::span<const std::size_t> ansiOffsets) {
    std::vector<std::size_t> indices;
    indices.reserve(ansiOffsets.size());
    auto next = ansiOffsets.begin();
    std::size_t bytes = 0;  // of the characters before `pos`
    std::string character;
    for (std::size_t pos = 0; pos < text.size() && next != ansiOffsets.end();) {
        const std::size_t length = CharLength(text, pos);
        character.clear();
        AppendEachCharacter(character, text.substr(pos, length), encoder, AppendCharacterReference);
        bytes += character.size();
        for (; next != ansiOffsets.end() && *next < bytes; ++next) indices.push_back(pos);
        pos += length;
    }
    indices.resize(ansiOffsets.size(), text.size());
    return indices;
}

std::string ToAnsiReference(WideStringView path, const AnsiEncoder& encoder) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t pos = 0; pos < path.size();) {
        const WideChar c = path[pos];
        if (c == u'%' || c == u'#') {
            AppendPercentByte(out, static_cast<unsigned>(c));
            ++pos;
        } else if (IsAscii(c)) {
            out += static_cast<char>(c);
            ++pos;
        } else {
            std::size_t end = pos;
            while (end < path.size() && !IsAscii(path[end])) ++end;
            const WideStringView run = path.substr(pos, end - pos);
            if (HasLoneSurrogate(run) || !encoder.TryEncode(run, out)) {
                AppendEachCharacter(out, run, encoder, AppendPercentUtf8);
            }
            pos = end;
        }
    }
    return out;
}

bool ToAnsiExact(WideStringView text, const AnsiEncoder& encoder, std::string& out) {
    out.clear();
    if (AsciiRunEnd(text, 0) == text.size()) {
        AppendAscii(out, text);
        return true;
    }
    if (HasLoneSurrogate(text) || !encoder.TryEncode(text, out)) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace tintframe
