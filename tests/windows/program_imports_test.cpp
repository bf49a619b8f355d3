// The libraries the program names in its import table, which Windows loads
// before the program's first line runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "ui/files.h"

namespace tintframe::testing {
namespace {

// The program sits at the top of the build tree, two folders above us.
std::wstring ProgramPath() {
    std::wstring path = ui::ExecutablePath();
    for (int i = 0; i < 3; ++i) path.erase(path.find_last_of(L'\\'));
    return path + L"\\tintframe.exe";
}

// Names of the imported libraries, in lower case, read from the file itself.
std::vector<std::string> ImportedLibraries(const std::wstring& path) {
    const std::string image = ReadFileBytes(path);
    const auto at = [&](std::size_t offset, std::size_t size) {
        if (offset + size > image.size()) throw std::out_of_range("outside the file");
        return image.data() + offset;
    };
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0, sizeof(IMAGE_DOS_HEADER)));
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(
        at(static_cast<std::size_t>(dos->e_lfanew), sizeof(IMAGE_NT_HEADERS64)));
    const auto* sections = IMAGE_FIRST_SECTION(nt);
    // File offset of an address in the loaded image.
    const auto offset = [&](DWORD address) -> std::size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& section = sections[i];
            if (address >= section.VirtualAddress &&
                address < section.VirtualAddress + section.SizeOfRawData) {
                return address - section.VirtualAddress + section.PointerToRawData;
            }
        }
        throw std::out_of_range("address in no section");
    };
    std::vector<std::string> names;
    const DWORD imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (std::size_t entry = offset(imports);; entry += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
            at(entry, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
        if (descriptor->Name == 0) break;
        std::string name = at(offset(descriptor->Name), 1);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        names.push_back(name);
    }
    return names;
}

// The common dialog library and what it pulls in cost start-up time and
// working set; the file dialogs load it when first run.
TEST(ProgramImportsTest, TheCommonDialogLibraryIsNotLoadedAtStart) {
    const std::vector<std::string> names = ImportedLibraries(ProgramPath());
    std::string list;
    for (const std::string& name : names) list += name + " ";
    const auto imports = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(imports("user32.dll")) << list;
    EXPECT_TRUE(imports("shell32.dll")) << list;
    EXPECT_FALSE(imports("comdlg32.dll")) << list;
}

// The imaging component comes as a COM class with the first image the
// report reads, not with every start.
TEST(ProgramImportsTest, TheImagingComponentIsNotLoadedAtStart) {
    const std::vector<std::string> names = ImportedLibraries(ProgramPath());
    EXPECT_EQ(std::find(names.begin(), names.end(), "windowscodecs.dll"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "ole32.dll"), names.end());
}

}  // namespace
}  // namespace tintframe::testing
