#include "main_window/frm_main.h"

#include "about/frm_ver.h"
#include "test_page/default_body.h"
#include "test_page/page.h"
#include "text/ansi_text.h"
#include "text/code_page.h"
#include "ui/error.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe {

TForm1::TForm1(ui::Application& app, ui::DesktopServices& services)
    : Form(app, services),
      OpenDialog1(ui::FileDialog::Kind::kOpen, services),
      SaveDialog1(ui::FileDialog::Kind::kSave, services) {
    LayOut();
    Memo1.SetAnsiText(DefaultEditorText());
    FormCreate();
}

void TForm1::FormCreate() {
    ExeDir = std::wstring(ui::FolderOf(Services().ProgramPath()));
    IEPath.clear();
    NNPath.clear();
    LoadSettings();
}

void TForm1::FormShow() {
    SetAcceptFiles(true);
    ApplyTopMost();
}

void TForm1::FormShown() {
    // Open when the program last closed: shown beside, the focus stays
    // here. Shown after the main window, the report stands above it from
    // the first, on the X side as well.
    if (reportShownAtStart_) ShowReport(SW_SHOWNOACTIVATE);
    reportShownAtStart_ = false;
}

void TForm1::Chk_TopMostClick() {
    ApplyTopMost();
}

void TForm1::ApplyTopMost() {
    SetTopMost(Chk_TopMost.Checked());
}

void TForm1::WMDropFiles(const std::wstring& imagePath) {
    if (UsableImage(imagePath)) CreateTestPage(imagePath);
}

bool TForm1::UsableImage(const std::wstring& imagePath) {
    // A file gone since the drag began (or since the last page), or a
    // folder, is no background.
    if (ui::IsMissingPath(imagePath)) {
        ShowError(imagePath + L"\n" + ui::FromUtf8("画像ファイルが見つかりません。"));
        return false;
    }
    if (!ui::IsExistingFile(imagePath)) {
        ShowError(imagePath + L"\n" + ui::FromUtf8("使用できる画像ファイルではありません。"));
        return false;
    }
    return true;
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

void TForm1::N9Click() {
    if (LastImagePath.empty()) return;
    // Exactly as a drop: an image gone since is refused, with a word. The
    // report then says why it has no numbers rather than keep the old ones.
    if (UsableImage(LastImagePath)) {
        CreateTestPage(LastImagePath);
    } else {
        UpdateReport(true);
    }
}

TOpenWay TForm1::OpenWay() const {
    if (RB_IE.Checked()) return owIE;
    if (RB_NN.Checked()) return owNN;
    return owAssociated;
}

void TForm1::CreateTestPage(const std::wstring& imagePath) {
    LastImagePath = imagePath;
    N9.SetEnabled(true);
    MakePage(imagePath);
    // After the page is open: an image the report cannot read stops nothing.
    UpdateReport(true);
}

void TForm1::MakePage(const std::wstring& imagePath) {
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
        const PagePieces page = PageFor(reference, Memo1.ReadAnsiText());
        saved = ui::WriteWholeFile(pagePath, page.Views());
    }
    if (!saved) {
        const ModalScope box(*this);
        Services().ShowMessageBox(Handle(), ui::FromUtf8("HTML保存に失敗しました"),
                                  ui::FromUtf8("エラー"), MB_OK | MB_ICONERROR);
        return;
    }
    if (LiveViewItem.Checked() && ShowLive(pagePath, imagePath, reference)) return;
    OpenPage(pagePath);
}

void TForm1::OpenPage(const std::wstring& target) {
    const std::wstring* browser = nullptr;
    switch (OpenWay()) {
        case owAssociated: OpenWithShell(target, nullptr, SW_SHOW, target + L" を"); return;
        case owIE: browser = &IEPath; break;
        case owNN: browser = &NNPath; break;
    }
    // The page is written either way; the user learns why no browser came up.
    const std::wstring subject = target + L" を " + *browser + L" で";
    if (!ui::FileExists(*browser)) {
        ReportMissingFile(subject);
        return;
    }
    // Quoted, so a folder with a space reaches the browser as one argument.
    const std::wstring parameters = L"\"" + target + L"\"";
    OpenWithShell(*browser, &parameters, SW_SHOW, subject);
}

}  // namespace tintframe
