#include "about/frm_ver.h"

#include <string>

#include "about/maker.h"
#include "ui/desktop_services.h"

namespace tintframe {

TFrm_ver::TFrm_ver(ui::Form& owner) : Form(owner.App(), owner.Services()) {
    LayOut(owner.Handle());
}

void TFrm_ver::CoolFlatButton1Click() {
    // Whether a browser came up is the shell's business: nothing is reported.
    Services().ShellExecuteFile(Handle(), "open", kMakerHomePage, nullptr, nullptr, SW_SHOWNORMAL);
}

void TFrm_ver::CoolFlatButton2Click() {
    const std::string mail = std::string("mailto:") + kMakerMailAddress;
    Services().ShellExecuteFile(Handle(), "open", mail.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TFrm_ver::FlatButton1Click() {
    Close();
}

}  // namespace tintframe
