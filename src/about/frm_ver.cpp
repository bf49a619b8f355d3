#include "about/frm_ver.h"

#include <string>

#include "about/maker.h"
#include "ui/wide_text.h"

namespace tintframe {

TFrm_ver::TFrm_ver(ui::Form& owner) : Form(owner.App(), owner.Services()) {
    LayOut(owner.Handle());
}

void TFrm_ver::CoolFlatButton1Click() {
    Open(ui::FromUtf8(kMakerHomePage));
}

void TFrm_ver::CoolFlatButton2Click() {
    Open(ui::FromUtf8(std::string("mailto:") + kMakerMailAddress));
}

void TFrm_ver::Open(const std::wstring& address) {
    OpenWithShell(address, nullptr, SW_SHOWNORMAL, address + L" を");
}

void TFrm_ver::FlatButton1Click() {
    Close();
}

}  // namespace tintframe
