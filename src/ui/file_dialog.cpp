#include "ui/file_dialog.h"

#include <commdlg.h>

#include <array>

#include "text/code_page.h"
#include "ui/filter_list.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

bool FileDialog::Execute(HWND owner) {
    // The A dialog reads its filter in the ANSI code page.
    const std::string filter = DialogFilter(ToAnsi(FromUtf8(Filter)), SystemCodePage());
    std::array<char, kNameBufferSize> name{};
    FileName.copy(name.data(), name.size() - 1);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = FilterIndex;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
    dialog.Flags = Options | OFN_EXPLORER | OFN_ENABLESIZING;

    const BOOL confirmed =
        kind_ == Kind::kOpen ? services_->RunOpenDialog(dialog) : services_->RunSaveDialog(dialog);
    if (!confirmed) return false;
    FileName.assign(name.data());
    FilterIndex = dialog.nFilterIndex;
    return true;
}

}  // namespace tintframe::ui
