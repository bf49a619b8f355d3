#pragma once

#include <functional>
#include <optional>
#include <string>

#include "legibility/colour/rgb.h"
#include "legibility/measure/map_picture.h"
#include "ui/custom_control.h"

namespace tintframe {

// The report's map: a line saying what it shows, the image with the parts
// where a colour fails hatched, centred in the pane, and the legend of the
// hatches below it; or a line of text alone where there is no map.
class MapPane final : public ui::CustomControl {
public:
    // Runs when the room for the picture has changed size.
    std::function<void()> OnResized;

    // The largest picture the pane shows whole, in pixels.
    ui::Size PictureRoom() const;
    // Shows `picture` (no larger than PictureRoom) under `caption`, hatched
    // in `hatch`.
    void ShowMap(MapPicture picture, std::wstring caption, Rgb hatch);
    // Shows `text` alone.
    void ShowText(std::wstring text);

    // What the pane shows, for those who check it.
    const std::wstring& Caption() const { return caption_; }
    bool ShowsMap() const { return picture_.has_value(); }
    // Where the picture stands in the pane; empty without one.
    RECT PictureRect() const;

protected:
    bool TakesFocus() const override { return false; }
    void Paint(ui::Canvas& canvas) override;
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The height of the line above the picture and of the legend below it.
    int LineHeight() const;
    void PaintLegend(ui::Canvas& canvas, RECT line) const;

    std::optional<MapPicture> picture_;
    std::wstring caption_;
    Rgb hatch_;
    ui::Size room_;
};

}  // namespace tintframe
