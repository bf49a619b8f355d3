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

    // Shows `mainForm` the way `showCommand` says (the program's start-up
    // show state: normal, minimised, maximised) and runs the loop until it
    // closes; returns the exit code.
    int Run(Form& mainForm, int showCommand = SW_SHOWNORMAL);
    // Handles every message waiting in the queue, then returns.
    void ProcessMessages();
    // Waits for the next message and handles it, as a modal loop does; false
    // on the quit message, which it leaves for the outer loop.
    bool HandleMessage();

private:
    void Handle(MSG& message);

    // The shell may hand work to COM objects (ShellExecute says so): the
    // thread is a single-threaded apartment for the program's whole life.
    class ComApartment {
    public:
        ComApartment();
        ComApartment(const ComApartment&) = delete;
        ComApartment& operator=(const ComApartment&) = delete;
        ~ComApartment();

    private:
        bool initialised_;
    };

    ComApartment com_;
    std::wstring title_;
    Form* mainForm_ = nullptr;
};

}  // namespace tintframe::ui
