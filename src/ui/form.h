#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/control.h"
#include "ui/font.h"
#include "ui/portable/geometry.h"
#include "ui/shift_state.h"
#include "ui/window.h"

namespace tintframe::ui {

class Application;
class DelayTimer;
class DesktopServices;
class MainMenu;
class MenuItem;

// A sizeable window whose controls keep to their anchors, or a dialog's fixed
// frame without minimise and maximise boxes.
enum class FormBorder { kSizeable, kDialog };
// Where the window first shows: at its designed position, or in the middle of
// the screen its owner is on.
enum class FormPosition { kDesigned, kScreenCenter };

// The window itself in a form description: screen position, client size on
// a 96-dpi screen, caption (UTF-8), font, border and placement.
struct FormLayout {
    int left = 0;
    int top = 0;
    Size clientSize;
    std::string_view caption;
    FontDescription font;
    FormBorder border = FormBorder::kSizeable;
    FormPosition position = FormPosition::kDesigned;
};

// What ends a modal form's loop; as the system's dialog box results.
enum ModalResult : int { mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL };

// A control and its line of the form description.
struct ControlPlacement {
    Control& control;
    ControlLayout layout;
};

// One line of a form's table of shortcut keys: the key, exactly the Ctrl,
// Shift and Alt it needs, and what it does: a menu command, run only while
// the command is enabled (as its menu would), or an action of the form's own.
struct ShortcutLine {
    ShortcutLine(WORD key, ShiftState shift, MenuItem& command)
        : key(key), shift(shift), command(&command) {}
    ShortcutLine(WORD key, ShiftState shift, std::function<void()> action)
        : key(key), shift(shift), action(std::move(action)) {}

    WORD key;
    ShiftState shift;
    MenuItem* command = nullptr;
    std::function<void()> action;
};

// A top-level window that hosts controls the way a dialog does: Tab and the
// arrow keys move the focus, Alt+letter (or a plain letter where the focused
// control takes no characters) presses the control with that access key, and
// the focus comes back to where it was when the window is activated again.
// Positions and sizes scale with the window font's text height.
class Form : public Window {
public:
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The form of a window of our form class, or null.
    static Form* FromHandle(HWND hwnd);

    std::function<void()> OnShow;
    // Runs once the window is on the screen, after OnShow.
    std::function<void()> OnShown;
    // Set the flag to false to keep the window open.
    std::function<void(bool& canClose)> OnCloseQuery;

    Application& App() const { return *app_; }
    DesktopServices& Services() const { return *services_; }
    HFONT FontHandle() const { return font_.Handle(); }
    // Text height of the window font; 12 on a 96-dpi screen.
    int TextHeight() const { return textHeight_; }
    bool IsOpen() const { return hwnd_ != nullptr; }

    // Runs OnShow, then shows the window, if it is not shown already, as
    // `showCommand` says, then runs OnShown.
    void Show(int showCommand = SW_SHOW);
    // Hides the window; it keeps its controls and place for the next Show.
    void Hide();
    // Restored if minimised and made the active window, in front.
    void BringToFront();
    bool Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }
    // The window's place and size when it is neither minimised nor
    // maximised, in screen pixels.
    Bounds NormalBounds() const;
    // Gives the window that place and size if some of it shows on a screen;
    // false, leaving it where it was, when none of it would.
    bool SetNormalBounds(Bounds bounds);
    // The part of the screen the window is on that windows may take (no task bar).
    Bounds ScreenWorkArea() const;
    // The work area of the screen that `place` lies on most; none when it is on no screen.
    static std::optional<Bounds> WorkAreaOf(Bounds place);
    // The user cannot make the window smaller than this (in screen pixels,
    // frame included).
    void SetMinimumSize(Size size) { minimumSize_ = size; }
    Size MinimumSize() const { return minimumSize_; }
    // Shows the window with its owner disabled and handles messages until the
    // modal result is set or the window is gone; then hides it and gives the
    // owner back its input. Returns the modal result (mrNone when the window
    // went or the program is quitting).
    int ShowModal();
    // Ends the modal loop with this result.
    void SetModalResult(ModalResult result) { modalResult_ = result; }
    // Closes the window unless the close query says no; a modal form ends its
    // loop with mrCancel instead.
    void Close();
    // Asks OnCloseQuery whether the window may close.
    bool CloseQuery();

    // Shows `text` in an error message box titled with the application's title.
    void ShowError(const std::wstring& text);

    // True while a modal window of this form is open (a modal form it owns,
    // a file dialog or a message box it runs) or the window is disabled:
    // input such as a drop must then start nothing.
    bool InModalState() const;

    // Marks a modal window run by this form for as long as it lives.
    class ModalScope {
    public:
        explicit ModalScope(Form& form) : form_(form) { ++form_.modalDepth_; }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;
        ~ModalScope() { --form_.modalDepth_; }

    private:
        Form& form_;
    };
    // Inside a catch block: shows the text of the exception being handled.
    void ShowCurrentException();

    // Gives a keyboard message of this window's controls to the shortcut
    // keys, the dialog keys and the access keys first; true when they took
    // it. A modeless window owned by another form passes its owner's
    // shortcuts on.
    bool PreTranslateKey(MSG& message);

    // Whether the form is being designed rather than used; its controls then
    // show their edges.
    bool Designing() const { return designing_; }
    void SetDesigning(bool designing);

    // The controls in their tab order.
    std::span<Control* const> Controls() const { return controls_; }

    // Files dropped from the shell: the first name, whole, reaches OnDropFiles.
    // None reaches it while a modal window is open (InModalState): such a
    // drop starts nothing, now or later.
    std::function<void(const std::wstring& firstName)> OnDropFiles;
    void SetAcceptFiles(bool accept);
    // Kept above all windows that are not, with the windows it owns (which
    // stay above it); or none of them.
    void SetTopMost(bool topMost);

    // Hands `file` to the shell's "open", with `parameters` when given; when
    // the shell cannot, tells the user why, naming `subject` ("… を"), and
    // returns false.
    bool OpenWithShell(const std::wstring& file, const std::wstring* parameters, int show,
                       const std::wstring& subject);
    // Tells the user that the file `subject` names is not there.
    void ReportMissingFile(const std::wstring& subject);

protected:
    Form(Application& app, DesktopServices& services);
    ~Form();

    // Creates the window, owned by `owner` if given; then come AddControls,
    // SetMainMenu and SetDesignedClientSize.
    void CreateWindowFrom(const FormLayout& layout, HWND owner = nullptr);
    // Creates the controls in their tab order, then tells each that all are there.
    void AddControls(std::span<const ControlPlacement> placements);
    void SetMainMenu(MainMenu& menu);
    void SetShortcuts(std::span<const ShortcutLine> shortcuts);
    // Lets `timer` run on this window.
    void AddTimer(DelayTimer& timer);
    // Makes the client area the designed size, scaled; anchors count from here.
    void SetDesignedClientSize(Size designed);
    // Puts every control where its anchors say for the client size now, then
    // calls ControlsPlaced.
    void PlaceControls() { FollowAnchors(); }
    // Runs whenever the controls have been put where their anchors say: a
    // form that moves some itself does it here.
    virtual void ControlsPlaced() {}
    // The window's size, frame and menu bar included, for a client area of `client`.
    Size FrameSizeFor(Size client) const;

    // A form's own handling of a message; nullopt passes it on to the
    // standard handling of forms.
    virtual std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The user sees the text and the program carries on.
    void ReportCurrentException() override { ShowCurrentException(); }
    LRESULT StandardHandling(UINT message, WPARAM wParam, LPARAM lParam);
    void Command(WPARAM wParam, LPARAM lParam);
    // Gives a notification to the control it is about.
    LRESULT Notify(WPARAM wParam, LPARAM lParam);
    void TimerElapsed(WPARAM id);
    // Runs the shortcut of a key press; true when the key is one.
    bool RunShortcut(const MSG& message);
    void FollowAnchors();
    void MoveFocus(WPARAM wParam, LPARAM lParam);
    void Activate(WPARAM wParam);
    // Notes the focused control, to give the focus back to it later.
    void SaveFocus();
    // A close request while a modal window is open brings that window forward instead.
    void CloseRequested();
    // wParam of WM_DROPFILES: the drop handle, released here.
    void DropFiles(WPARAM drop);
    // Gives the focus back to the control that had it last, or the first in the tab order.
    void FocusControl();
    // Offers a character to every control as an access key; true when one took it.
    bool DialogChar(const MSG& message);
    void CenterOnScreen();

    Application* app_;
    DesktopServices* services_;
    Font font_;
    int textHeight_ = kDesignTextHeight;
    std::vector<Control*> controls_;
    MainMenu* menu_ = nullptr;
    std::vector<ShortcutLine> shortcuts_;
    std::vector<DelayTimer*> timers_;
    // Empty until the designed client size is set.
    Size laidOutClient_;
    HWND lastFocus_ = nullptr;
    FormPosition position_ = FormPosition::kDesigned;
    Size minimumSize_;
    bool designing_ = false;
    bool modal_ = false;
    int modalDepth_ = 0;
    ModalResult modalResult_ = mrNone;
};

}  // namespace tintframe::ui
