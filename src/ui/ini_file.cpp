#include "ui/ini_file.h"

#include <windows.h>

#include <array>

#include "main_window/ini_integer.h"
#include "ui/error.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

std::wstring CannotWriteMessage(const std::string& path) {
    std::wstring message = FromUtf8("%s に書き込めません");
    message.replace(message.find(L"%s"), 2, FromAnsi(path));
    return message;
}

}  // namespace

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
    std::array<char, 2048> value{};
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(),
                                                  value.data(), value.size(), path_.c_str());
    return std::string(value.data(), length);
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
    return ParseIniInteger(ReadString(section, key, ""), fallback);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
    if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path_.c_str())) {
        throw Error(CannotWriteMessage(path_));
    }
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace tintframe::ui
