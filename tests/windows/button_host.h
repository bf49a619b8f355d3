#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <array>

#include "controls/cool_fbtn.h"
#include "controls/flat_btn.h"
#include "recording_desktop.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/form.h"
#include "ui/speed_button.h"

namespace tintframe::testing {

// Messages as the keyboard and the mouse make them: keys posted to the focused
// window and handled by the loop, the mouse as real input that the system
// routes to the window under the pointer or to the one holding the capture.
class InputDriver {
public:
    explicit InputDriver(ui::Application& app) : app_(&app) {}
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;
    // No test leaves a button held for the next.
    ~InputDriver() {
        for (DWORD up : {MOUSEEVENTF_LEFTUP, MOUSEEVENTF_RIGHTUP}) {
            if (GetAsyncKeyState(up == MOUSEEVENTF_LEFTUP ? VK_LBUTTON : VK_RBUTTON) < 0) {
                MouseButton(up);
            }
        }
    }

    void Key(UINT message, WPARAM key) {
        const LPARAM alt = message == WM_SYSCHAR || message == WM_SYSKEYDOWN ? (1 << 29) : 0;
        const LPARAM up = message == WM_KEYUP || message == WM_SYSKEYUP ? (3u << 30) : 0;
        PostMessageW(GetFocus(), message, key, alt | up | 1);
        Settle();
    }
    void Press(WPARAM key) {
        Key(WM_KEYDOWN, key);
        Key(WM_KEYUP, key);
    }

    // Puts the pointer at a client point of `hwnd`; x and y may lie outside it.
    void MoveTo(HWND hwnd, int x, int y) {
        POINT at{x, y};
        ClientToScreen(hwnd, &at);
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof input);
        Settle();
    }
    void MouseButton(DWORD flag) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
        SendInput(1, &input, sizeof input);
        Settle();
    }
    void LeftDown() { MouseButton(MOUSEEVENTF_LEFTDOWN); }
    void LeftUp() { MouseButton(MOUSEEVENTF_LEFTUP); }
    void ClickAt(HWND hwnd, int x, int y) {
        MoveTo(hwnd, x, y);
        LeftDown();
        LeftUp();
    }

    // Handles what arrives until the queue has been quiet for a moment.
    void Settle() {
        for (int quiet = 0, i = 0; quiet < 3 && i < 100; ++i) {
            MSG peek{};
            if (PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
                quiet = 0;
                app_->ProcessMessages();
            } else {
                ++quiet;
                Sleep(5);
            }
        }
    }

    // Handles messages until `done` holds or two seconds pass; whether it came
    // to hold. The system tells that the pointer left a window a little later.
    template <typename Condition>
    bool WaitUntil(Condition done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            Sleep(20);
            Settle();
        }
        return done();
    }

private:
    ui::Application* app_;
};

// A form with the self-drawn buttons beside a standard control that can take
// the focus from them: a flat button, a hover-framed speed button and, for
// comparison, a plain speed button of the same size and caption.
class ButtonHost final : public ui::Form {
public:
    ButtonHost(ui::Application& app, ui::DesktopServices& services) : Form(app, services) {
        CreateWindowFrom({.left = 40,
                          .top = 40,
                          .clientSize = {300, 120},
                          .caption = "buttons",
                          .font = {"ＭＳ Ｐゴシック", -12, SHIFTJIS_CHARSET}});
        const std::array<ui::ControlPlacement, 5> controls{{
            {Flat, {{10, 10, 91, 25}, "&OK", ui::kAnchorLeftTop, 0}},
            {Other, {{10, 50, 100, 17}, "&Check", ui::kAnchorLeftTop, 1}},
            {Cool, {{120, 10, 69, 19}, "&HomePage"}},
            {Plain, {{120, 40, 69, 19}, "&HomePage"}},
            {Spare, {{120, 70, 69, 19}, "&E-Mail"}},
        }};
        AddControls(controls);
        SetDesignedClientSize({300, 120});
        Flat.OnClick = [this] { ++flatClicks; };
        Cool.OnClick = [this] { ++coolClicks; };
        Plain.OnClick = [this] { ++plainClicks; };
    }

    TFlatButton Flat;
    ui::CheckBox Other;
    TCoolFlatButton Cool;
    ui::SpeedButton Plain;
    ui::SpeedButton Spare;
    int flatClicks = 0;
    int coolClicks = 0;
    int plainClicks = 0;
};

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() : host(app, desktop), input(app) {}

    // Shows the form in front with the focus on the flat button, the pointer
    // away from every control.
    void SetUp() override {
        input.MoveTo(host.Handle(), 280, 110);
        host.Show();
        for (int i = 0; i < 300 && !(GetActiveWindow() == host.Handle() && host.Flat.Focused());
             ++i) {
            if (i % 10 == 0) SetForegroundWindow(host.Handle());
            input.Settle();
        }
        ASSERT_TRUE(host.Flat.Focused());
    }

    ui::Application app;
    RecordingDesktop desktop;
    ButtonHost host;
    InputDriver input;
};

}  // namespace tintframe::testing
