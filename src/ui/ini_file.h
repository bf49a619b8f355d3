#pragma once

#include <string>
#include <utility>

namespace tintframe::ui {

// A settings file in the Windows profile format, read and written through the
// system's profile functions. They create the file and the section on the
// first write and leave other sections and keys as they are. Paths, keys and
// values are bytes in the ANSI code page.
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& FileName() const { return path_; }

    // The value, at most 2,047 bytes of it, or `fallback` when the key is missing.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    // Whole numbers as the settings file has always read them; `fallback`
    // when the value is missing or no number.
    int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
    // Any number other than 0 is true.
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;

    // These raise Error "<file> に書き込めません" when the system refuses the write.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

private:
    std::string path_;
};

}  // namespace tintframe::ui
