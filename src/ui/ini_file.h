#pragma once

#include <string>
#include <utility>

namespace tintframe::ui {

// A settings file in the Windows profile format, read and written through the
// system's profile functions, which leave other sections and keys as they
// are. The file's path may be any name; keys and values reach the file in
// the ANSI code page, so a value must be one the code page holds.
//
// Writes go to a copy beside the file, and Commit puts the copy in its place
// in one step: a write that fails half-way never leaves a cut settings file.
class IniFile {
public:
    explicit IniFile(std::wstring path) : path_(std::move(path)) {}
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    // An uncommitted copy is thrown away.
    ~IniFile();

    const std::wstring& FileName() const { return path_; }

    // The value, at most 2,047 characters of it, or `fallback` when the key is missing.
    std::wstring ReadString(const wchar_t* section, const wchar_t* key,
                            const std::wstring& fallback) const;
    // Whole numbers as the settings file has always read them; `fallback`
    // when the value is missing or no number.
    int ReadInteger(const wchar_t* section, const wchar_t* key, int fallback) const;
    // Any number other than 0 is true.
    bool ReadBool(const wchar_t* section, const wchar_t* key, bool fallback) const;

    // These and Commit raise Error "<file> に書き込めません" when the system refuses.
    void WriteString(const wchar_t* section, const wchar_t* key, const std::wstring& value);
    void WriteInteger(const wchar_t* section, const wchar_t* key, int value);
    void WriteBool(const wchar_t* section, const wchar_t* key, bool value);
    void Commit();

private:
    std::wstring path_;
    // The copy being written; empty before the first write and after Commit.
    std::wstring copy_;
};

}  // namespace tintframe::ui
