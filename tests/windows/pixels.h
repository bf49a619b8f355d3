#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "ui/device_context.h"
#include "ui/unique_handle.h"

namespace tintframe::testing {

// The system colours the buttons paint with.
inline COLORREF ButtonFace() {
    return GetSysColor(COLOR_BTNFACE);
}
inline COLORREF ButtonHighlight() {
    return GetSysColor(COLOR_BTNHIGHLIGHT);
}
inline COLORREF ButtonShadow() {
    return GetSysColor(COLOR_BTNSHADOW);
}
inline COLORREF ButtonText() {
    return GetSysColor(COLOR_BTNTEXT);
}
// The frame the flat buttons draw at rest, whatever the system colours.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// What a window paints into its client area, read back pixel by pixel.
class Snapshot {
public:
    // Asked for with WM_PRINTCLIENT into a memory bitmap: the paint routine alone.
    explicit Snapshot(HWND hwnd)
        : Snapshot(hwnd, [hwnd](HDC dc, const RECT&) {
              SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
          }) {}

    // What the screen shows of the window's client area now.
    static Snapshot OnScreen(HWND hwnd) {
        return Snapshot(hwnd, [hwnd](HDC dc, const RECT& client) {
            POINT origin{0, 0};
            ClientToScreen(hwnd, &origin);
            const ui::WindowDc screen(nullptr);
            BitBlt(dc, 0, 0, client.right, client.bottom, screen.Get(), origin.x, origin.y,
                   SRCCOPY);
        });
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
    template <typename Fill>
    Snapshot(HWND hwnd, Fill fill) {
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
            fill(dc.Get(), client);
            GdiFlush();
        }
        const auto* pixels = static_cast<const DWORD*>(bits);
        pixels_.assign(pixels, pixels + width_ * height_);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<DWORD> pixels_;
};

// Whether two snapshots hold the same pixels; if not, where they first differ.
inline ::testing::AssertionResult SamePixels(const Snapshot& a, const Snapshot& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    int differing = 0;
    int firstX = 0, firstY = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            if (differing++ == 0) firstX = x, firstY = y;
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ, the first at " << firstX << ", " << firstY << ": "
           << std::hex << a.At(firstX, firstY) << " against " << b.At(firstX, firstY);
}

// Whether the screen comes to show `expected` where the window is, once the
// window has painted itself as it does when uncovered: WM_PAINT, with
// whatever buffering it does, over a client area first marked unpainted.
// Under X the system hands the pixels on a moment after the paint.
inline ::testing::AssertionResult ScreenComesToShow(HWND hwnd, const Snapshot& expected) {
    {
        const ui::WindowDc window(hwnd);
        RECT client{};
        GetClientRect(hwnd, &client);
        const ui::GdiObject marker(CreateSolidBrush(Snapshot::kUnpainted));
        FillRect(window.Get(), &client, static_cast<HBRUSH>(marker.Get()));
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    const ULONGLONG giveUp = GetTickCount64() + 1000;
    ::testing::AssertionResult same = SamePixels(Snapshot::OnScreen(hwnd), expected);
    while (!same && GetTickCount64() < giveUp) {
        // Looking at the queue is where the system hands the pixels on.
        MSG message{};
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        Sleep(20);
        same = SamePixels(Snapshot::OnScreen(hwnd), expected);
    }
    return same;
}

}  // namespace tintframe::testing
