// Stands in for a browser: writes the command line it was started with, and
// the arguments as the C runtime splits them, to "received.txt" beside itself.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    char self[MAX_PATH]{};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string folder(self);
    folder.erase(folder.find_last_of('\\') + 1);
    const std::string done = folder + "received.txt";
    const std::string partial = done + ".part";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out) return 1;
    std::fprintf(out, "%s\n%d\n", GetCommandLineA(), argc - 1);
    for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    // Renamed when complete, so a reader never sees half a record.
    MoveFileExA(partial.c_str(), done.c_str(), MOVEFILE_REPLACE_EXISTING);
    return 0;
}
