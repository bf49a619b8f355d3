#pragma once

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

namespace tintframe::testing {

// Steps for a test to take while a modal loop runs: a timer runs them one per
// tick from inside the loop. If the loop is still running a second after the
// last step, the script closes the modal window itself and says so.
class ModalScript {
public:
    using Step = std::function<void()>;

    ModalScript(HWND (*find)(), std::vector<Step> steps) : find_(find), steps_(std::move(steps)) {
        running_ = this;
        timer_ = SetTimer(nullptr, 0, 100, &ModalScript::Tick);
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    ~ModalScript() {
        KillTimer(nullptr, timer_);
        running_ = nullptr;
    }

    bool AllStepsTaken() const { return next_ == steps_.size(); }
    bool ClosedByTheScript() const { return forced_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (!running_ || running_->busy_) return;
        running_->busy_ = true;
        running_->TakeNextStep();
        running_->busy_ = false;
    }
    void TakeNextStep() {
        if (next_ < steps_.size()) {
            steps_[next_++]();
        } else if (++idleTicks_ > 10) {
            if (const HWND modal = find_()) {
                forced_ = true;
                PostMessageW(modal, WM_CLOSE, 0, 0);
            }
        }
    }

    // A timer without a window has no room for a pointer of ours.
    static inline ModalScript* running_ = nullptr;

    HWND (*find_)();
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int idleTicks_ = 0;
    bool busy_ = false;
    bool forced_ = false;
    UINT_PTR timer_ = 0;
};

}  // namespace tintframe::testing
