/*
 * Paints either a captioned picture with its legend or a text alone; whether picture_ holds a
 * value decides which. ShowMap and ShowText store the content and invalidate, and Paint then lays
 * everything out from the current client size. LineHeight sets aside one strip at the top and one
 * at the bottom, and PictureRoom, PictureRect and Paint rely on the same strips. When a resize
 * changes the room between them, OnResized gives the owner a chance to supply a picture of another
 * size.
 */
#include "report/map_pane.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/form.h"
#include "ui/wide_text.h"

namespace tintframe {

namespace {

// DT_NOPREFIX draws an ampersand as itself; the ellipsis shows where a narrow pane cuts the line.
constexpr UINT kLineFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
// The swatches of the legend show the hatch over a neutral grey.
constexpr Rgb kSwatchGround{192, 192, 192};

void DrawPicture(HDC dc, int left, int top, const MapPicture& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(picture.width);
    info.bmiHeader.biHeight = -static_cast<LONG>(picture.height);  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Draws pixel for pixel, without scaling. Rows of 32-bit pixels need no padding, so bgra must
    // hold exactly width * 4 bytes a row.
    SetDIBitsToDevice(
        dc, left, top, static_cast<DWORD>(picture.width), static_cast<DWORD>(picture.height), 0, 0,
        0, static_cast<UINT>(picture.height), picture.bgra.data(), &info, DIB_RGB_COLORS);
}

// A swatch of the hatch for `reading`.
MapPicture Swatch(PixelReading reading, Rgb hatch, int width, int height) {
    MapPicture swatch{static_cast<std::size_t>(width), static_cast<std::size_t>(height), {}};
    for (int i = 0; i < width * height; ++i) {
        swatch.bgra.insert(swatch.bgra.end(),
                           {kSwatchGround.blue, kSwatchGround.green, kSwatchGround.red, 255});
    }
    // Gives the whole swatch one reading, so MarkFailures hatches it as it would an area of that
    // reading.
    MarkFailures(swatch, std::vector<PixelReading>(swatch.width * swatch.height, reading), hatch);
    return swatch;
}

}  // namespace

int MapPane::LineHeight() const {
    return Parent().TextHeight() + ui::ScaleLength(8, Parent().TextHeight());
}

ui::Size MapPane::PictureRoom() const {
    const ui::Size client = ClientSize();
    // With a client height of 400 and lines of 24 the room is 352 high; a pane 40 high would give
    // -8, hence the floor of 0.
    return {std::max(0, client.width), std::max(0, client.height - 2 * LineHeight())};
}

void MapPane::ShowMap(MapPicture picture, std::wstring caption, Rgb hatch) {
    picture_ = std::move(picture);
    caption_ = std::move(caption);
    // Only the legend uses this colour. The picture is drawn as it comes, so its hatches must
    // already be in it, in the same colour.
    hatch_ = hatch;
    Invalidate();
}

void MapPane::ShowText(std::wstring text) {
    // Dropping the picture is what switches Paint to text and makes PictureRect empty.
    picture_.reset();
    caption_ = std::move(text);
    Invalidate();
}

RECT MapPane::PictureRect() const {
    if (!picture_) return {};
    const ui::Size room = PictureRoom();
    const int width = static_cast<int>(picture_->width);
    const int height = static_cast<int>(picture_->height);
    // In a room of 300 by 200 under a line of 24, a picture of 200 by 100 stands at left 50 and
    // top 24 + 50 = 74. One larger than the room starts at the left edge, right below the caption.
    const int left = std::max(0, (room.width - width) / 2);
    const int top = LineHeight() + std::max(0, (room.height - height) / 2);
    return {left, top, left + width, top + height};
}

std::optional<LRESULT> MapPane::HandleMessage(UINT message, WPARAM, LPARAM) {
    if (message == WM_SIZE) {
        const ui::Size room = PictureRoom();
        if (room != room_) {
            // Stored before the callback runs, so a further WM_SIZE with the same room does not
            // call it again.
            room_ = room;
            Invalidate();
            if (OnResized) OnResized();
        }
    }
    return std::nullopt;
}

void MapPane::Paint(ui::Canvas& canvas) {
    const ui::Size client = ClientSize();
    const int line = LineHeight();
    canvas.SetBrushClear();
    canvas.SetFontColor(ui::clBtnText);
    if (!picture_) {
        // Text alone, over as many lines as it needs.
        RECT text{4, 4, client.width - 4, client.height - 4};
        canvas.DrawTextIn(text, caption_, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        return;
    }
    canvas.DrawTextIn({4, 0, client.width - 4, line}, caption_, kLineFormat);
    const RECT picture = PictureRect();
    DrawPicture(canvas.Handle(), picture.left, picture.top, *picture_);
    PaintLegend(canvas, {4, client.height - line, client.width - 4, client.height});
}

void MapPane::PaintLegend(ui::Canvas& canvas, RECT line) const {
    const int textHeight = Parent().TextHeight();
    const int width = ui::ScaleLength(24, textHeight);
    // Keeps the swatch within the line, which then centres it vertically.
    const int height = std::min<int>(textHeight, line.bottom - line.top);
    const int top = line.top + (line.bottom - line.top - height) / 2;
    const int gap = ui::ScaleLength(6, textHeight);
    int left = static_cast<int>(line.left);
    // Draws a swatch and its label at left, then moves left past both. With a width of 24, a gap
    // of 6 and a label 60 wide, left goes from 4 to 31 for the label and to 103 for the next
    // entry.
    const auto entry = [&](PixelReading reading, std::string_view label) {
        DrawPicture(canvas.Handle(), left, top, Swatch(reading, hatch_, width, height));
        left += width + gap / 2;
        const std::wstring text = ui::FromUtf8(label);
        SIZE extent{};
        GetTextExtentPoint32W(canvas.Handle(), text.c_str(), static_cast<int>(text.size()),
                              &extent);
        canvas.DrawTextIn({left, line.top, line.right, line.bottom}, text, kLineFormat);
        left += extent.cx + 2 * gap;
    };
    entry(PixelReading::kUnder45, "4.5:1未満");
    entry(PixelReading::kUnder3, "3:1未満");
    canvas.DrawTextIn({left, line.top, line.right, line.bottom},
                      ui::FromUtf8("印のない所は4.5:1以上"), kLineFormat);
}

}  // namespace tintframe
