#pragma once

#include <windows.h>

#include <string>

#include "ui/desktop_services.h"

namespace tintframe::ui {

// An open or save dialog as a component: its settings live between runs, so
// a run starts on the name and filter entry the last confirmed run left.
class FileDialog {
public:
    enum class Kind { kOpen, kSave };
    // The chosen name is at most this many bytes, its terminating zero included.
    static constexpr std::size_t kNameBufferSize = 260;

    FileDialog(Kind kind, DesktopServices& services) : kind_(kind), services_(&services) {}

    // "description|pattern|..." pairs, UTF-8.
    std::string Filter;
    // 1-based entry of Filter selected when the dialog opens.
    DWORD FilterIndex = 1;
    // Bytes in the ANSI code page.
    std::string FileName;
    // Without the dot; empty for none.
    std::string DefaultExt;
    // OFN_ flags beyond those every run needs.
    DWORD Options = 0;

    // True when the user confirmed; FileName and FilterIndex then hold the choice.
    bool Execute(HWND owner);

private:
    Kind kind_;
    DesktopServices* services_;
};

}  // namespace tintframe::ui
