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
    // The chosen name is at most this many characters, its terminating zero included.
    static constexpr std::size_t kNameBufferSize = 260;

    FileDialog(Kind kind, DesktopServices& services) : kind_(kind), services_(&services) {}

    // "description|pattern|..." pairs, UTF-8.
    std::string Filter;
    // 1-based entry of Filter selected when the dialog opens.
    DWORD FilterIndex = 1;
    std::wstring FileName;
    // Without the dot; empty for none.
    std::wstring DefaultExt;
    // OFN_ flags beyond those every run needs.
    DWORD Options = 0;

    // True when the user confirmed; FileName and FilterIndex then hold the
    // choice. False for a cancel. A dialog that fails raises Error with the
    // reason, except for a start name it refuses: it then opens on that
    // name's folder instead.
    bool Execute(HWND owner);

private:
    // The dialog's own answer, with its error code when it returned FALSE.
    bool Run(HWND owner, const std::wstring& filter, const std::wstring& startName,
             const std::wstring& startFolder, DWORD& error);

    Kind kind_;
    DesktopServices* services_;
};

}  // namespace tintframe::ui
