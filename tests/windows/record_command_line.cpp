// Stands in for a browser: writes the command line it was started with, and
// the arguments as the C runtime splits them, to "received.txt" beside itself
// in the ANSI code page, and the same as UTF-16 splits them, in UTF-8, to
// "received-utf8.txt", for names the code page cannot hold.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

// Renamed when complete, so a reader never sees half a record.
bool Record(const std::wstring& done, const std::string& text) {
    const std::wstring partial = done + L".part";
    std::FILE* out = _wfopen(partial.c_str(), L"wb");
    if (!out) return false;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return MoveFileExW(partial.c_str(), done.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    wchar_t self[MAX_PATH]{};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self);
    folder.erase(folder.find_last_of(L'\\') + 1);

    std::string wide = Utf8(GetCommandLineW()) + "\n";
    int count = 0;
    if (wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        wide += std::to_string(count - 1) + "\n";
        for (int i = 1; i < count; ++i) wide += Utf8(arguments[i]) + "\n";
        LocalFree(arguments);
    }
    if (!Record(folder + L"received-utf8.txt", wide)) return 1;

    std::string ansi = std::string(GetCommandLineA()) + "\n" + std::to_string(argc - 1) + "\n";
    for (int i = 1; i < argc; ++i) ansi += std::string(argv[i]) + "\n";
    return Record(folder + L"received.txt", ansi) ? 0 : 1;
}
