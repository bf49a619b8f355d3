#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace tintframe::testing {

// A drop handle as the shell makes it, its names in the zero-ended list
// that follows the header: characters of `Char`, wide or not.
template <typename Char>
HDROP MakeDropOf(const std::vector<std::basic_string<Char>>& names) {
    std::size_t size = sizeof(DROPFILES) + sizeof(Char);
    for (const auto& name : names) size += (name.size() + 1) * sizeof(Char);
    const HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = sizeof(Char) == sizeof(wchar_t) ? TRUE : FALSE;
    auto* next = reinterpret_cast<Char*>(header + 1);
    for (const auto& name : names) {
        name.copy(next, name.size());
        next += name.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// As an older shell makes it, holding ANSI names.
inline HDROP MakeAnsiDrop(const std::vector<std::string>& names) {
    return MakeDropOf(names);
}

// As the shell makes it, holding UTF-16 names.
inline HDROP MakeDrop(const std::vector<std::wstring>& names) {
    return MakeDropOf(names);
}

}  // namespace tintframe::testing
