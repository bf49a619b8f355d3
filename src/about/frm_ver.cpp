#include "about/frm_ver.h"

#include <string>

#include "about/maker.h"
#include "ui/desktop_services.h"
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
    const auto result = reinterpret_cast<INT_PTR>(Services().ShellExecuteFile(
        Handle(), L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32) ShowError(ui::LaunchFailureMessage(address + L" を", result));
}

void TFrm_ver::FlatButton1Click() {
    Close();
}

}  // namespace tintframe
