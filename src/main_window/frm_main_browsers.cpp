// The File menu's browser locations: where the Internet Explorer and Netscape
// Navigator executables are.
#include "main_window/frm_main.h"
#include "ui/files.h"

namespace tintframe {

void TForm1::I1Click() {
    ChooseBrowser("InternetExplorer|*.exe", IEPath, RB_IE);
}

void TForm1::N8Click() {
    ChooseBrowser("NetscapeNavigator|*.exe", NNPath, RB_NN);
}

void TForm1::ChooseBrowser(const char* filter, std::string& path, ui::RadioButton& choice) {
    // The open dialog is shared with the image command: its filter comes back
    // afterwards, while the chosen name and filter entry carry over, as they
    // always have.
    struct FilterRestorer {
        ui::FileDialog& dialog;
        std::string filter = dialog.Filter;
        ~FilterRestorer() { dialog.Filter = std::move(filter); }
    } restorer{OpenDialog1};

    OpenDialog1.Filter = filter;
    OpenDialog1.FileName = path;
    if (OpenDialog1.Execute(Handle())) path = OpenDialog1.FileName;
    // Also after a cancel: the file may have come or gone since. The check
    // itself is left as it is.
    choice.SetEnabled(ui::FileExists(path));
}

}  // namespace tintframe
