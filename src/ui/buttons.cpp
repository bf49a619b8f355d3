#include "ui/buttons.h"

#include "ui/form.h"

namespace tintframe::ui {

bool CheckableButton::Checked() const {
    return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::SetChecked(bool checked) {
    if (checked == Checked()) return;
    SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    Click();
}

void CheckBox::Command(WORD code) {
    // The button has toggled itself by the time it tells us.
    if (code == BN_CLICKED) Click();
}

void RadioButton::SetChecked(bool checked) {
    const bool changed = checked != checked_;
    if (checked) {
        // Disabled members too, which the system's own group walk passes by.
        for (RadioButton* other : Parent().RadioGroupOf(*this)) {
            if (other != this) other->SetState(false);
        }
    }
    SetState(checked);
    if (changed && checked) Click();
}

void RadioButton::SetState(bool checked) {
    checked_ = checked;
    SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    SetWindowLongPtrW(hwnd_, GWL_STYLE, checked ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

void RadioButton::Command(WORD code) {
    // A click, an access key, or the focus arriving by arrow key.
    if (code == BN_CLICKED) SetChecked(true);
}

}  // namespace tintframe::ui
