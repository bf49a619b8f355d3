#pragma once

#include "ui/control.h"

namespace tintframe::ui {

// The system's progress bar, from 0 to 1000, hidden until shown.
class ProgressBar final : public Control {
public:
    static constexpr int kFull = 1000;

    // 0 to kFull.
    void SetPosition(int position);
    int Position() const;
    void SetShown(bool shown);
    bool Shown() const;

protected:
    const wchar_t* ClassName() const override;
    DWORD Style() const override { return 0; }
    void Created() override;
};

}  // namespace tintframe::ui
