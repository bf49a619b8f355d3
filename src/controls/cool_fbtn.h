#pragma once

#include "ui/speed_button.h"

namespace tintframe {

// A speed button, flat by default, that in flat mode at rest draws a thin
// white frame around its face, and while the mouse is over it a raised edge.
class TCoolFlatButton : public ui::SpeedButton {
public:
    TCoolFlatButton();

    bool Hover() const { return FHover; }

protected:
    void Paint(ui::Canvas& canvas) override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;

private:
    // The mouse is over the button; followed even while it is disabled.
    bool FHover = false;
};

}  // namespace tintframe
