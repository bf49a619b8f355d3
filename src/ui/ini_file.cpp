/*
 * Reads and writes a settings file through the Windows profile functions. Reads go to the file at
 * path_, while writes collect in a temporary copy in the same folder, so a value just written
 * shows in a read only after Commit. The number and flag methods pass through the string ones, and
 * Commit swaps the copy in.
 */
#include "ui/ini_file.h"

#include <windows.h>

#include <array>

#include "ui/error.h"
#include "ui/files.h"
#include "ui/portable/ini_integer.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

Error CannotWrite(const std::wstring& path) {
    std::wstring message = FromUtf8("%s に書き込めません");
    message.replace(message.find(L"%s"), 2, path);
    return Error(message);
}

}  // namespace

IniFile::~IniFile() {
    if (!copy_.empty()) DeleteFileW(copy_.c_str());
}

std::wstring IniFile::ReadString(const wchar_t* section, const wchar_t* key,
                                 const std::wstring& fallback) const {
    std::array<wchar_t, 2048> value{};
    const DWORD length = GetPrivateProfileStringW(section, key, fallback.c_str(), value.data(),
                                                  value.size(), path_.c_str());
    return std::wstring(value.data(), length);
}

int IniFile::ReadInteger(const wchar_t* section, const wchar_t* key, int fallback) const {
    // The empty fallback makes a missing key look like an empty value, and the parser then picks
    // `fallback`.
    return ParseIniInteger(ToAnsi(ReadString(section, key, L"")), fallback);
}

bool IniFile::ReadBool(const wchar_t* section, const wchar_t* key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(const wchar_t* section, const wchar_t* key, const std::wstring& value) {
    if (copy_.empty()) {
        // The first write makes the copy; later writes up to Commit add to the same one.
        copy_ = NewTemporaryFile(std::wstring(FolderOf(path_)));
        if (copy_.empty()) throw CannotWrite(path_);
        // A settings file that does not exist yet is no error: there is no old content to carry
        // over.
        const bool exists = GetFileAttributesW(path_.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (exists && !CopyFileW(path_.c_str(), copy_.c_str(), FALSE)) throw CannotWrite(path_);
    }
    if (!WritePrivateProfileStringW(section, key, value.c_str(), copy_.c_str())) {
        throw CannotWrite(path_);
    }
}

void IniFile::WriteInteger(const wchar_t* section, const wchar_t* key, int value) {
    WriteString(section, key, std::to_wstring(value));
}

void IniFile::WriteBool(const wchar_t* section, const wchar_t* key, bool value) {
    WriteString(section, key, value ? L"1" : L"0");
}

void IniFile::Commit() {
    if (copy_.empty()) return;
    // The profile functions may hold the copy in a cache: out with it first.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, copy_.c_str());
    if (!ReplaceWithFile(path_, copy_)) throw CannotWrite(path_);
    // With the name forgotten, the destructor deletes nothing and the next write starts a new
    // copy.
    copy_.clear();
}

}  // namespace tintframe::ui
