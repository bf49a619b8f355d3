#include "main_window/frm_main.h"

#include "about/frm_ver.h"
#include "test_page/default_body.h"
#include "test_page/page.h"
#include "text/ansi_text.h"
#include "text/code_page.h"
#include "ui/error.h"
#include "ui/files.h"
#include "ui/unique_handle.h"
#include "ui/wide_text.h"

namespace tintframe {

namespace {

std::string EditorText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return text;
}

}  // namespace

TForm1::TForm1(ui::Application& app, ui::DesktopServices& services)
    : Form(app, services),
      OpenDialog1(ui::FileDialog::Kind::kOpen, services),
      SaveDialog1(ui::FileDialog::Kind::kSave, services) {
    LayOut();
    Memo1.SetAnsiText(EditorText(DefaultPageBody()));
    FormCreate();
}

void TForm1::FormCreate() {
    ExeDir = std::wstring(ui::FolderOf(Services().ProgramPath()));
    IEPath.clear();
    NNPath.clear();
    LoadSettings();
}

void TForm1::FormShow() {
    DragAcceptFiles(Handle(), TRUE);
    ApplyTopMost();
}

void TForm1::Chk_TopMostClick() {
    ApplyTopMost();
}

void TForm1::ApplyTopMost() {
    SetWindowPos(Handle(), Chk_TopMost.Checked() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
}

void TForm1::WMDropFiles(HDROP drop) {
    std::wstring imagePath;
    {
        const ui::DropHandle files(drop);
        // While a dialog or the about box is open the drop starts nothing,
        // now or later: the user is answering that window.
        if (InModalState()) return;
        if (DragQueryFileW(files.Get(), 0xFFFFFFFF, nullptr, 0) == 0) return;
        // The whole first name, however long: a cut one would name another file.
        const UINT length = DragQueryFileW(files.Get(), 0, nullptr, 0);
        imagePath.resize(length + 1);
        imagePath.resize(DragQueryFileW(files.Get(), 0, imagePath.data(), length + 1));
    }
    // A drop without a name is no drop.
    if (imagePath.empty()) return;
    // A folder, or a file gone since the drag began, is no background.
    if (!ui::IsExistingFile(imagePath)) {
        ShowError(imagePath + L"\n" + ui::FromUtf8("使用できる画像ファイルではありません。"));
        return;
    }
    CreateTestPage(imagePath);
}

void TForm1::N3Click() {
    const ModalScope modal(*this);
    if (OpenDialog1.Execute(Handle())) CreateTestPage(OpenDialog1.FileName);
}

void TForm1::N5Click() {
    Close();
}

void TForm1::FormCloseQuery(bool&) {
    // The user is told, but never kept in a window they cannot close.
    try {
        SaveSettings();
    } catch (const ui::Error& error) {
        ShowError(error.Message());
    }
}

void TForm1::N6Click() {
    TFrm_ver Frm_ver(*this);
    Frm_ver.ShowModal();
}

TOpenWay TForm1::OpenWay() const {
    if (RB_IE.Checked()) return owIE;
    if (RB_NN.Checked()) return owNN;
    return owAssociated;
}

void TForm1::CreateTestPage(const std::wstring& imagePath) {
    const ModalScope modal(*this);
    std::wstring pagePath = ExeDir + L"test.htm";
    if (Chk_SaveHTML.Checked() && SaveDialog1.Execute(Handle())) pagePath = SaveDialog1.FileName;

    // Names go into the page as the code page has them; what it lacks, and
    // the "%" and "#" a browser would misread, are percent-encoded.
    const std::string reference = ImageReference(ToAnsiReference(pagePath, SystemAnsiEncoder()),
                                                 ToAnsiReference(imagePath, SystemAnsiEncoder()),
                                                 Chk_Rerative.Checked(), SystemCodePage());
    bool saved = false;
    {
        const std::string page = PageTextForEditor(reference, Memo1.AnsiText());
        saved = ui::WriteWholeFile(pagePath, page);
    }
    if (!saved) {
        const ModalScope box(*this);
        Services().ShowMessageBox(Handle(), ui::FromUtf8("HTML保存に失敗しました"),
                                  ui::FromUtf8("エラー"), MB_OK | MB_ICONERROR);
        return;
    }
    OpenPage(pagePath);
}

void TForm1::OpenPage(const std::wstring& pagePath) {
    const std::wstring* browser = nullptr;
    switch (OpenWay()) {
        case owAssociated: {
            const auto result = reinterpret_cast<INT_PTR>(Services().ShellExecuteFile(
                Handle(), L"open", pagePath.c_str(), nullptr, nullptr, SW_SHOW));
            if (result <= 32) ShowError(ui::LaunchFailureMessage(pagePath + L" を", result));
            return;
        }
        case owIE: browser = &IEPath; break;
        case owNN: browser = &NNPath; break;
    }
    const std::wstring subject = pagePath + L" を " + *browser + L" で";
    if (!ui::FileExists(*browser)) {
        // The page is written; the user learns why no browser came up.
        ShowError(ui::LaunchFailureMessage(subject, SE_ERR_FNF));
        return;
    }
    // Quoted, so a folder with a space reaches the browser as one argument.
    const std::wstring parameters = L"\"" + pagePath + L"\"";
    const auto result = reinterpret_cast<INT_PTR>(Services().ShellExecuteFile(
        Handle(), L"open", browser->c_str(), parameters.c_str(), nullptr, SW_SHOW));
    if (result <= 32) ShowError(ui::LaunchFailureMessage(subject, result));
}

std::optional<LRESULT> TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_DROPFILES) {
        WMDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    return std::nullopt;
}

}  // namespace tintframe
