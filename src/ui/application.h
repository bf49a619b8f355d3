#pragma once

#include <windows.h>

#include <string>

namespace tintframe::ui {

class Form;

// The program as a whole: its title and its message loop. The loop gives
// keyboard messages to the form they belong to first, for its dialog keys.
class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Task bar text and the caption of error boxes.
    const std::wstring& Title() const { return title_; }
    void SetTitle(std::wstring title) { title_ = std::move(title); }

    // The form whose closing ends the program.
    Form* MainForm() const { return mainForm_; }

    // Shows `mainForm` and runs the loop until it closes; returns the exit code.
    int Run(Form& mainForm);
    // Handles every message waiting in the queue, then returns.
    void ProcessMessages();
    // Waits for the next message and handles it, as a modal loop does; false
    // on the quit message, which it leaves for the outer loop.
    bool HandleMessage();

private:
    void Handle(MSG& message);

    std::wstring title_;
    Form* mainForm_ = nullptr;
};

}  // namespace tintframe::ui
