#include "ui/buttons.h"

#include <algorithm>
#include <span>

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
        for (RadioButton* other : Group()) {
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

bool RadioButton::StartsGroupAfter(const Control* previous) const {
    return dynamic_cast<const RadioButton*>(previous) == nullptr;
}

std::vector<RadioButton*> RadioButton::Group() const {
    const std::span<Control* const> controls = Parent().Controls();
    const auto at = std::find(controls.begin(), controls.end(), this);
    if (at == controls.end()) return {};
    auto isRadio = [](Control* control) { return dynamic_cast<RadioButton*>(control) != nullptr; };
    auto first = at;
    while (first != controls.begin() && isRadio(*(first - 1))) --first;
    auto last = at;
    while (last != controls.end() && isRadio(*last)) ++last;
    std::vector<RadioButton*> group;
    for (auto it = first; it != last; ++it) group.push_back(static_cast<RadioButton*>(*it));
    return group;
}

void RadioButton::Command(WORD code) {
    // A click, an access key, or the focus arriving by arrow key.
    if (code == BN_CLICKED) SetChecked(true);
}

}  // namespace tintframe::ui
