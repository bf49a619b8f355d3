#include "main_window/frm_main.h"

#include "about/frm_ver.h"
#include "test_page/default_body.h"
#include "test_page/page.h"
#include "test_page/path_parts.h"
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
    ExeDir = std::string(FolderPart(Services().ProgramPath(), SystemCodePage()));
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
    std::string imagePath;
    {
        const ui::DropHandle files(drop);
        if (DragQueryFileA(files.Get(), 0xFFFFFFFF, nullptr, 0) == 0) return;
        // The whole first name, however long: a cut one would name another file.
        const UINT length = DragQueryFileA(files.Get(), 0, nullptr, 0);
        imagePath.resize(length + 1);
        imagePath.resize(DragQueryFileA(files.Get(), 0, imagePath.data(), length + 1));
    }
    CreateTestPage(imagePath);
}

void TForm1::N3Click() {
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

void TForm1::CreateTestPage(const std::string& imagePath) {
    std::string pagePath = ExeDir + "test.htm";
    if (Chk_SaveHTML.Checked() && SaveDialog1.Execute(Handle())) pagePath = SaveDialog1.FileName;

    const std::string reference =
        ImageReference(pagePath, imagePath, Chk_Rerative.Checked(), SystemCodePage());
    bool saved = false;
    {
        const std::string page = PageTextForEditor(reference, Memo1.AnsiText());
        saved = ui::WriteWholeFile(pagePath, page);
    }
    if (!saved) {
        Services().ShowMessageBox(Handle(), ui::FromUtf8("HTML保存に失敗しました"),
                                  ui::FromUtf8("エラー"), MB_OK | MB_ICONERROR);
        return;
    }
    OpenPage(pagePath);
}

void TForm1::OpenPage(const std::string& pagePath) {
    const std::string* browser = nullptr;
    switch (OpenWay()) {
        case owAssociated:
            Services().ShellExecuteFile(Handle(), "open", pagePath.c_str(), nullptr, nullptr,
                                        SW_SHOW);
            return;
        case owIE: browser = &IEPath; break;
        case owNN: browser = &NNPath; break;
    }
    if (!ui::FileExists(*browser)) return;
    // Quoted, so a folder with a space reaches the browser as one argument.
    const std::string parameters = "\"" + pagePath + "\"";
    Services().ShellExecuteFile(Handle(), "open", browser->c_str(), parameters.c_str(), nullptr,
                                SW_SHOW);
}

std::optional<LRESULT> TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_DROPFILES) {
        WMDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    return std::nullopt;
}

}  // namespace tintframe
