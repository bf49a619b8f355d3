#pragma once

#include <windows.h>

#include <functional>

namespace tintframe::ui {

// Runs OnTimer once, Interval milliseconds after the last Restart: for work
// that waits until the user has paused. It runs on its form's window, so
// only while the program handles its messages; the form adds it with
// Form::AddTimer.
class DelayTimer {
public:
    DelayTimer() = default;
    DelayTimer(const DelayTimer&) = delete;
    DelayTimer& operator=(const DelayTimer&) = delete;
    ~DelayTimer() { Stop(); }

    std::function<void()> OnTimer;
    UINT Interval = 100;

    // Starts the wait afresh, whether or not one was under way.
    void Restart() {
        // Without a window the system would make a thread timer of its own.
        if (window_) pending_ = SetTimer(window_, id_, Interval, nullptr) != 0;
    }
    void Stop() {
        if (pending_ && IsWindow(window_)) KillTimer(window_, id_);
        pending_ = false;
    }
    bool Pending() const { return pending_; }

private:
    friend class Form;
    // From the form's WM_TIMER.
    void Elapsed() {
        Stop();
        if (OnTimer) OnTimer();
    }

    HWND window_ = nullptr;
    UINT_PTR id_ = 0;
    bool pending_ = false;
};

}  // namespace tintframe::ui
