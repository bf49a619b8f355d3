#pragma once

#include <map>
#include <string>

#include "text/ansi_encoder.h"

namespace tintframe::test {

// Code page 932 for ASCII and the few other characters the tests write,
// exactly as Windows converts them; every other character it cannot hold
// (as code page 932 cannot hold U+00A0, U+00A9 or U+FFFD).
class ShiftJisTestEncoder final : public AnsiEncoder {
public:
    bool TryEncode(WideStringView chars, std::string& out) const override {
        std::string bytes;
        for (const WideChar c : chars) {
            if (c < 0x80) {
                bytes += static_cast<char>(c);
                continue;
            }
            const auto found = kTable.find(static_cast<char16_t>(c));
            if (found == kTable.end()) return false;
            bytes += found->second;
        }
        out += bytes;
        return true;
    }

private:
    inline static const std::map<char16_t, std::string> kTable = {
        {u'表', "\x95\x5C"}, {u'ソ', "\x83\x5C"}, {u'ア', "\x83\x41"}, {u'あ', "\x82\xA0"},
        {u'×', "\x81\x7E"},  {u'÷', "\x81\x80"},  {u'§', "\x81\x98"},  {u'°', "\x81\x8B"},
        {u'α', "\x83\xBF"},  {u'→', "\x81\xA8"},
    };
};

}  // namespace tintframe::test
