// The File menu's browser locations: where the Internet Explorer and Netscape
// Navigator executables are.
#include "main_window/frm_main.h"
#include "text/ansi_text.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe {

void TForm1::I1Click() {
    ChooseBrowser("InternetExplorer|*.exe", IEPath, RB_IE);
}

void TForm1::N8Click() {
    ChooseBrowser("NetscapeNavigator|*.exe", NNPath, RB_NN);
}

std::wstring TForm1::StorablePath(const std::wstring& path) {
    std::string ansi;
    if (ToAnsiExact(path, SystemAnsiEncoder(), ansi)) return path;
    const std::wstring shortPath = ui::ShortPath(path);
    if (!shortPath.empty() && ToAnsiExact(shortPath, SystemAnsiEncoder(), ansi)) return shortPath;
    return {};
}

void TForm1::ChooseBrowser(const char* filter, std::wstring& path, ui::RadioButton& choice) {
    // The open dialog is shared with the image command: its filter comes back
    // afterwards, while the chosen name and filter entry carry over, as they
    // always have.
    struct FilterRestorer {
        ui::FileDialog& dialog;
        std::string filter = dialog.Filter;
        ~FilterRestorer() { dialog.Filter = std::move(filter); }
    } restorer{OpenDialog1};
    const ModalScope modal(*this);

    OpenDialog1.Filter = filter;
    OpenDialog1.FileName = path;
    if (OpenDialog1.Execute(Handle())) {
        // The settings file is in the ANSI code page: a name it cannot hold
        // is kept by its short name, or not taken at all, never bent.
        const std::wstring storable = StorablePath(OpenDialog1.FileName);
        if (storable.empty()) {
            ShowError(OpenDialog1.FileName + L"\n" +
                      ui::FromUtf8("このパスには設定ファイルに書けない文字が含まれ、短い名前もない"
                                   "ため、ブラウザとして指定できません。"));
        } else {
            path = storable;
        }
    }
    // Also after a cancel: the file may have come or gone since. The check
    // itself is left as it is.
    choice.SetEnabled(ui::FileExists(path));
}

}  // namespace tintframe
