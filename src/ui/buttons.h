#pragma once

#include <functional>
#include <vector>

#include "ui/control.h"

namespace tintframe::ui {

// A push button of the system's look. Space presses it while it has the
// focus, and so does its access key.
class Button final : public Control {
public:
    std::function<void()> OnClick;

    void Command(WORD code) override {
        if (code == BN_CLICKED && OnClick) OnClick();
    }

protected:
    const wchar_t* ClassName() const override { return L"BUTTON"; }
    DWORD Style() const override { return BS_PUSHBUTTON | WS_TABSTOP; }
};

// What check boxes and radio buttons share: a check state and a click event.
class CheckableButton : public Control {
public:
    std::function<void()> OnClick;

    bool Checked() const;
    virtual void SetChecked(bool checked) = 0;

protected:
    const wchar_t* ClassName() const override { return L"BUTTON"; }
    void Click() {
        if (OnClick) OnClick();
    }
};

// A check box whose OnClick runs when the user toggles it and also when code
// changes its state, so one handler keeps whatever it governs in step.
class CheckBox final : public CheckableButton {
public:
    void SetChecked(bool checked) override;
    void Command(WORD code) override;

protected:
    DWORD Style() const override { return BS_AUTOCHECKBOX | WS_TABSTOP; }
};

// A radio button. The adjacent radio buttons of a form's tab order form one
// group: checking one clears the others. Only the checked one is a tab stop,
// so Tab enters the group on the current choice.
class RadioButton final : public CheckableButton {
public:
    void SetChecked(bool checked) override;
    void Command(WORD code) override;
    bool StartsGroupAfter(const Control* previous) const override;

protected:
    // Automatic, so that the arrow keys of the dialog manager choose as they move.
    DWORD Style() const override { return BS_AUTORADIOBUTTON; }

private:
    void SetState(bool checked);
    // Its run of adjacent radio buttons in the form's tab order, itself included.
    std::vector<RadioButton*> Group() const;

    // The state as we last settled it: the button may change its own before telling us.
    bool checked_ = false;
};

}  // namespace tintframe::ui
