#pragma once

#include "ui/custom_control.h"
#include "ui/unique_handle.h"

namespace tintframe::ui {

// A picture at the top left of its area, on the face colour; the focus
// passes it by. Shows one of the program's icon resources.
class Image final : public CustomControl {
public:
    // The icon resource `id`, at `designed` pixels of a 96-dpi screen, scaled
    // as the form is.
    void SetIconResource(int id, int designed);

protected:
    bool TakesFocus() const override { return false; }
    void Paint(Canvas& canvas) override;

private:
    IconHandle icon_;
    int size_ = 0;
};

}  // namespace tintframe::ui
