#pragma once

#include "controls/cool_fbtn.h"
#include "controls/flat_btn.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/static_controls.h"

namespace tintframe {

// The about box: the program's icon, name and version, the maker's notice,
// and links to the maker's home page and e-mail address. Made for one
// showing, owned by the main window.
class TFrm_ver final : public ui::Form {
public:
    explicit TFrm_ver(ui::Form& owner);

    // Components, in the order of the form description.
    ui::Image Image1;
    ui::Label Label1;
    ui::Label Label2;
    ui::Label Label3;
    TCoolFlatButton CoolFlatButton1;
    TCoolFlatButton CoolFlatButton2;
    ui::Edit Edit1;
    ui::Edit Edit2;
    TFlatButton FlatButton1;

    // Opens the home page in the web browser.
    void CoolFlatButton1Click();
    // Starts an e-mail to the maker in the mail program.
    void CoolFlatButton2Click();
    // Closes the box; the modal loop ends with mrCancel.
    void FlatButton1Click();

private:
    // Hands `address` to the shell; the user hears why when nothing opens.
    void Open(const std::wstring& address);
    void LayOut(HWND owner);
};

}  // namespace tintframe
