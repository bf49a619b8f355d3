#include "ui/file_dialog.h"

#include <commdlg.h>
// After commdlg.h: the dialogs' error codes.
#include <cderr.h>

#include <array>
#include <cstdio>

#include "text/code_page.h"
#include "ui/error.h"
#include "ui/files.h"
#include "ui/portable/filter_list.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

// The filter is UTF-8 until it is widened: no byte of a multi-byte
// character is ever "|", so it walks byte by byte.
class Utf8Bytes final : public CodePage {
public:
    bool IsLeadByte(unsigned char) const override { return false; }
    bool EqualIgnoreCase(std::string_view a, std::string_view b) const override { return a == b; }
};

std::wstring DialogErrorMessage(DWORD error) {
    std::wstring reason;
    switch (error) {
        case FNERR_BUFFERTOOSMALL: reason = FromUtf8("ファイル名が長すぎます。"); break;
        case FNERR_INVALIDFILENAME: reason = FromUtf8("ファイル名が正しくありません。"); break;
        case CDERR_MEMALLOCFAILURE:
        case CDERR_MEMLOCKFAILURE: reason = FromUtf8("メモリが足りません。"); break;
        default: {
            char number[32];
            std::snprintf(number, sizeof number, "0x%04lX", static_cast<unsigned long>(error));
            reason = FromUtf8("エラー番号 ") + FromUtf8(number);
            break;
        }
    }
    return FromUtf8("ファイルダイアログを開けませんでした。\n") + reason;
}

}  // namespace

bool FileDialog::Run(HWND owner, const std::wstring& filter, const std::wstring& startName,
                     const std::wstring& startFolder, DWORD& error) {
    std::array<wchar_t, kNameBufferSize> name{};
    startName.copy(name.data(), name.size() - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = FilterIndex;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    dialog.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
    dialog.Flags = Options | OFN_EXPLORER | OFN_ENABLESIZING;

    const BOOL confirmed =
        kind_ == Kind::kOpen ? services_->RunOpenDialog(dialog) : services_->RunSaveDialog(dialog);
    error = confirmed ? 0 : services_->DialogError();
    if (!confirmed) return false;
    FileName.assign(name.data());
    FilterIndex = dialog.nFilterIndex;
    return true;
}

bool FileDialog::Execute(HWND owner) {
    const std::wstring filter = FromUtf8(DialogFilter(Filter, Utf8Bytes()));
    const std::wstring folder(FolderOf(FileName));
    // A name too long for the dialog's buffer would arrive cut: start in its
    // folder instead, as for a name the dialog refuses (a folder gone odd).
    const bool nameFits = FileName.size() < kNameBufferSize;
    DWORD error = 0;
    if (Run(owner, filter, nameFits ? FileName : std::wstring(), nameFits ? L"" : folder, error)) {
        return true;
    }
    if (nameFits && error == FNERR_INVALIDFILENAME && !FileName.empty() &&
        Run(owner, filter, {}, folder, error)) {
        return true;
    }
    if (error != 0) throw Error(DialogErrorMessage(error));
    return false;
}

}  // namespace tintframe::ui
