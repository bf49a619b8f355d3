#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

#include "ui/device_context.h"
#include "ui/unique_handle.h"

namespace tintframe::testing {

// What a window paints into its client area, asked for with WM_PRINTCLIENT
// into a memory bitmap and read back pixel by pixel.
class Snapshot {
public:
    explicit Snapshot(HWND hwnd) {
        RECT client{};
        GetClientRect(hwnd, &client);
        width_ = client.right;
        height_ = client.bottom;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const ui::GdiObject bitmap(
            CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        {
            const ui::MemoryDc dc(nullptr);
            const ui::SelectedObject selected(dc.Get(), bitmap.Get());
            // Whatever the window leaves alone shows as a colour no control paints.
            const ui::GdiObject marker(CreateSolidBrush(kUnpainted));
            FillRect(dc.Get(), &client, static_cast<HBRUSH>(marker.Get()));
            SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
            GdiFlush();
        }
        const auto* pixels = static_cast<const DWORD*>(bits);
        pixels_.assign(pixels, pixels + width_ * height_);
    }

    static constexpr COLORREF kUnpainted = RGB(1, 2, 3);

    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF At(int x, int y) const {
        const DWORD bgr = pixels_[static_cast<std::size_t>(y * width_ + x)];
        return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    }
    // Pixels of exactly this colour in [left, right) x [top, bottom).
    int Count(COLORREF color, RECT area) const {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) count += At(x, y) == color;
        }
        return count;
    }
    int Count(COLORREF color) const { return Count(color, {0, 0, width_, height_}); }
    // The smallest rectangle holding every pixel of this colour in `area`; empty if none.
    RECT BoundsOf(COLORREF color, RECT area) const {
        RECT bounds{width_, height_, 0, 0};
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (At(x, y) != color) continue;
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
        }
        return bounds;
    }
    friend bool operator==(const Snapshot& a, const Snapshot& b) { return a.pixels_ == b.pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<DWORD> pixels_;
};

}  // namespace tintframe::testing
