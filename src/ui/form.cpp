#include "ui/form.h"

#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "ui/application.h"
#include "ui/custom_control.h"
#include "ui/desktop_services.h"
#include "ui/error.h"
#include "ui/menu.h"
#include "ui/timer.h"
#include "ui/unique_handle.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

constexpr wchar_t kFormClass[] = L"TintframeForm";
constexpr int kFirstControlId = 100;
constexpr UINT_PTR kFirstTimerId = 1;

DWORD FormStyle(FormBorder border) {
    return (border == FormBorder::kDialog ? WS_POPUP | WS_CAPTION | WS_SYSMENU
                                          : WS_OVERLAPPEDWINDOW) |
           WS_CLIPCHILDREN;
}

ATOM RegisterFormClass(WNDPROC procedure) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // The program's one icon is resource 1; the system scales it for the small one.
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                   GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormClass;
    return RegisterClassExW(&windowClass);
}

Size ClientSize(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return {client.right - client.left, client.bottom - client.top};
}

}  // namespace

Form* Form::FromHandle(HWND hwnd) {
    wchar_t name[32]{};
    if (!hwnd || GetClassNameW(hwnd, name, 32) == 0 || std::wstring_view(name) != kFormClass) {
        return nullptr;
    }
    return static_cast<Form*>(FromOwnHandle(hwnd));
}

Form::Form(Application& app, DesktopServices& services) : app_(&app), services_(&services) {}

Form::~Form() {
    if (hwnd_) {
        // Our handlers must not run on a half-destroyed object.
        Detach();
        DestroyWindow(hwnd_);
    }
}

void Form::CreateWindowFrom(const FormLayout& layout, HWND owner) {
    // Registering once per process is the window system's own model.
    static const ATOM formClass = RegisterFormClass(&Window::OwnProcedure);
    if (!formClass) throw std::runtime_error("RegisterClassExW failed");
    font_ = Font(layout.font);
    textHeight_ = font_.TextHeight();
    position_ = layout.position;
    const std::wstring caption = FromUtf8(layout.caption);
    const bool dialog = layout.border == FormBorder::kDialog;
    // The size follows from the designed client size; a popup takes no default.
    const int size = dialog ? 0 : CW_USEDEFAULT;
    CreateWindowExW(dialog ? WS_EX_DLGMODALFRAME : 0, kFormClass, caption.c_str(),
                    FormStyle(layout.border), layout.left, layout.top, size, size, owner, nullptr,
                    GetModuleHandleW(nullptr), static_cast<Window*>(this));
    if (!hwnd_) throw std::runtime_error("CreateWindowExW failed for a form");
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
}

void Form::AddControls(std::span<const ControlPlacement> placements) {
    std::vector<const ControlPlacement*> ordered;
    for (const ControlPlacement& placement : placements) ordered.push_back(&placement);
    // Creation order is the z-order, which is the order the focus walks.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        return a->layout.tabOrder < b->layout.tabOrder;
    });
    const Control* previous = nullptr;
    for (const ControlPlacement* placement : ordered) {
        const int id = kFirstControlId + static_cast<int>(controls_.size());
        placement->control.Create(*this, placement->layout, id,
                                  placement->control.StartsGroupAfter(previous));
        controls_.push_back(&placement->control);
        previous = &placement->control;
    }
    for (const ControlPlacement* placement : ordered) placement->control.Loaded();
}

void Form::SetMainMenu(MainMenu& menu) {
    menu_ = &menu;
    menu.AttachTo(hwnd_);
}

void Form::SetShortcuts(std::span<const ShortcutLine> shortcuts) {
    shortcuts_.assign(shortcuts.begin(), shortcuts.end());
}

void Form::AddTimer(DelayTimer& timer) {
    timer.window_ = hwnd_;
    timer.id_ = kFirstTimerId + timers_.size();
    timers_.push_back(&timer);
}

void Form::SetDesignedClientSize(Size designed) {
    const Size wanted = ScaleSize(designed, textHeight_);
    RECT frame{0, 0, wanted.width, wanted.height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)),
                       menu_ != nullptr, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps takes more room than the estimate: correct by what is missing.
    const Size got = ClientSize(hwnd_);
    if (got != wanted) {
        RECT window{};
        GetWindowRect(hwnd_, &window);
        SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left + wanted.width - got.width,
                     window.bottom - window.top + wanted.height - got.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    laidOutClient_ = wanted;
    FollowAnchors();
}

Size Form::FrameSizeFor(Size client) const {
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)),
                       menu_ != nullptr, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void Form::Show(int showCommand) {
    if (!hwnd_ || IsWindowVisible(hwnd_)) return;
    if (OnShow) OnShow();
    if (position_ == FormPosition::kScreenCenter) CenterOnScreen();
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    if (OnShown) OnShown();
}

void Form::BringToFront() {
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
}

void Form::Hide() {
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

Bounds Form::NormalBounds() const {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd_, &placement);
    const RECT& r = placement.rcNormalPosition;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool Form::SetNormalBounds(Bounds bounds) {
    const RECT wanted{bounds.left, bounds.top, bounds.left + bounds.width,
                      bounds.top + bounds.height};
    // A place remembered from a screen that is gone would hide the window.
    if (bounds.width <= 0 || bounds.height <= 0 ||
        !MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL)) {
        return false;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd_, &placement);
    placement.flags = 0;
    placement.showCmd = IsWindowVisible(hwnd_) ? SW_SHOWNOACTIVATE : SW_HIDE;
    placement.rcNormalPosition = wanted;
    return SetWindowPlacement(hwnd_, &placement) != FALSE;
}

Bounds Form::ScreenWorkArea() const {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

std::optional<Bounds> Form::WorkAreaOf(Bounds place) {
    const RECT rect{place.left, place.top, place.left + place.width, place.top + place.height};
    const HMONITOR screen = MonitorFromRect(&rect, MONITOR_DEFAULTTONULL);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!screen || !GetMonitorInfoW(screen, &monitor)) return std::nullopt;
    const RECT& work = monitor.rcWork;
    return Bounds{work.left, work.top, work.right - work.left, work.bottom - work.top};
}

namespace {

// Keeps a window disabled for a scope, if it was enabled to begin with.
class DisabledWindow {
public:
    explicit DisabledWindow(HWND hwnd) : hwnd_(hwnd && IsWindowEnabled(hwnd) ? hwnd : nullptr) {
        if (hwnd_) EnableWindow(hwnd_, FALSE);
    }
    DisabledWindow(const DisabledWindow&) = delete;
    DisabledWindow& operator=(const DisabledWindow&) = delete;
    ~DisabledWindow() {
        if (hwnd_ && IsWindow(hwnd_)) EnableWindow(hwnd_, TRUE);
    }

private:
    HWND hwnd_;
};

}  // namespace

int Form::ShowModal() {
    if (!hwnd_ || modal_ || IsWindowVisible(hwnd_)) {
        throw std::logic_error("ShowModal on a form that is gone or shown");
    }
    modalResult_ = mrNone;
    modal_ = true;
    {
        Form* ownerForm = FromHandle(GetWindow(hwnd_, GW_OWNER));
        std::optional<ModalScope> ownerBusy;
        if (ownerForm) ownerBusy.emplace(*ownerForm);
        const DisabledWindow owner(GetWindow(hwnd_, GW_OWNER));
        Show();
        while (hwnd_ && modalResult_ == mrNone && app_->HandleMessage()) {
        }
        // The owner takes its input back before we hide, so the activation
        // returns to it and not to some other program.
    }
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
    modal_ = false;
    return hwnd_ ? modalResult_ : mrNone;
}

void Form::Close() {
    if (!hwnd_ || !CloseQuery()) return;
    if (modal_) {
        modalResult_ = mrCancel;
    } else {
        DestroyWindow(hwnd_);
    }
}

void Form::CenterOnScreen() {
    const HWND owner = GetWindow(hwnd_, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT window{};
    GetWindowRect(hwnd_, &window);
    const RECT& screen = monitor.rcMonitor;
    const int left = screen.left + (screen.right - screen.left - (window.right - window.left)) / 2;
    const int top = screen.top + (screen.bottom - screen.top - (window.bottom - window.top)) / 2;
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetDesigning(bool designing) {
    designing_ = designing;
    for (Control* control : controls_) InvalidateRect(control->Handle(), nullptr, FALSE);
}

bool Form::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(canClose);
    return canClose;
}

void Form::ShowError(const std::wstring& text) {
    const ModalScope modal(*this);
    services_->ShowMessageBox(hwnd_, text, app_->Title(), MB_OK | MB_ICONERROR);
}

bool Form::InModalState() const {
    return modalDepth_ > 0 || (hwnd_ && !IsWindowEnabled(hwnd_));
}

void Form::CloseRequested() {
    if (!InModalState()) {
        Close();
        return;
    }
    // As Windows does for a window that a modal dialog disables: the dialog
    // comes forward, and the user answers it first. Nothing it would lead to
    // can then run after the window has gone.
    const HWND popup = GetLastActivePopup(hwnd_);
    if (popup && popup != hwnd_) SetForegroundWindow(popup);
}

void Form::ShowCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        ShowError(ExceptionText(error));
    } catch (...) {
        ShowError(FromUtf8("予期しないエラーが発生しました"));
    }
}

namespace {

// Esc in a multi-line editor: in dialog mode the edit control would close
// the window with the user's text in it. An editor ignores Esc.
bool IsEscapeInEditor(const MSG& message) {
    const bool key =
        message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR;
    if (!key || message.wParam != VK_ESCAPE) return false;
    wchar_t name[16]{};
    return GetClassNameW(message.hwnd, name, 16) > 0 && lstrcmpiW(name, L"Edit") == 0 &&
           (GetWindowLongW(message.hwnd, GWL_STYLE) & ES_MULTILINE);
}

}  // namespace

bool Form::PreTranslateKey(MSG& message) {
    if (RunShortcut(message)) return true;
    if (!modal_) {
        Form* owner = FromHandle(GetWindow(hwnd_, GW_OWNER));
        if (owner && owner->RunShortcut(message)) return true;
    }
    if (IsEscapeInEditor(message)) return true;
    // Esc closes a modal form, whichever control has the focus, as it
    // closes the system's dialogs.
    if (modal_ && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
        Close();
        return true;
    }
    return DialogChar(message) || IsDialogMessageW(hwnd_, &message);
}

bool Form::RunShortcut(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    const ShiftState shift = KeyShift();
    for (const ShortcutLine& line : shortcuts_) {
        if (line.key != message.wParam || line.shift != shift) continue;
        // The key is ours either way; while a dialog of ours is open, or the
        // command is greyed, it does nothing, as the menu would.
        if (InModalState() || (line.command && !line.command->Enabled())) return true;
        // We are in the message loop, not in a window procedure: a failure
        // is shown here, as the dispatcher would.
        try {
            if (line.command) {
                line.command->Click();
            } else if (line.action) {
                line.action();
            }
        } catch (...) {
            ShowCurrentException();
        }
        return true;
    }
    return false;
}

bool Form::DialogChar(const MSG& message) {
    if (message.message == WM_SYSCHAR) {
        // Alt+Space opens the system menu.
        if (message.wParam == L' ') return false;
    } else if (message.message == WM_CHAR) {
        const HWND focus = GetFocus();
        const LRESULT wants = focus ? SendMessageW(focus, WM_GETDLGCODE, message.wParam,
                                                   reinterpret_cast<LPARAM>(&message))
                                    : 0;
        if (wants & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) return false;
    } else {
        return false;
    }
    for (Control* control : controls_) {
        if (SendMessageW(control->Handle(), CM_DIALOGCHAR, message.wParam, message.lParam)) {
            return true;
        }
    }
    return false;
}

void Form::SetAcceptFiles(bool accept) {
    DragAcceptFiles(hwnd_, accept ? TRUE : FALSE);
}

namespace {

// The top-level windows `owner` owns, shown or not, from the bottom of the
// z-order up.
std::vector<HWND> OwnedWindows(HWND owner) {
    std::vector<HWND> owned;
    for (HWND window = GetWindow(owner, GW_HWNDLAST); window;
         window = GetWindow(window, GW_HWNDPREV)) {
        if (GetWindow(window, GW_OWNER) == owner) owned.push_back(window);
    }
    return owned;
}

bool HasTopMostStyle(HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

}  // namespace

void Form::SetTopMost(bool topMost) {
    const HWND place = topMost ? HWND_TOPMOST : HWND_NOTOPMOST;
    constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE;
    // Windows takes the windows it owns along, and keeps them above it.
    SetWindowPos(hwnd_, place, 0, 0, 0, 0, kKeep);
    const std::vector<HWND> owned = OwnedWindows(hwnd_);
    bool followed = HasTopMostStyle(hwnd_) == topMost;
    for (const HWND window : owned) followed = followed && HasTopMostStyle(window) == topMost;
    if (followed) return;
    // Wine moves the owned windows first and then puts their owner just
    // below them, where it takes the style of its new neighbours: made
    // topmost it stays an ordinary window; made ordinary, the windows it
    // owns stay topmost. Placed each on its own, without their owner for
    // that moment, they go as asked; the owned ones, from the lowest up,
    // land above it in the order they had.
    for (const HWND window : owned) SetWindowLongPtrW(window, GWLP_HWNDPARENT, 0);
    SetWindowPos(hwnd_, place, 0, 0, 0, 0, kKeep | SWP_NOACTIVATE);
    for (const HWND window : owned) {
        SetWindowPos(window, place, 0, 0, 0, 0, kKeep | SWP_NOACTIVATE);
        SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hwnd_));
    }
}

void Form::DropFiles(WPARAM drop) {
    std::wstring name;
    {
        const DropHandle files(reinterpret_cast<HDROP>(drop));
        // While a dialog or a modal form is open the drop starts nothing,
        // now or later: the user is answering that window.
        if (InModalState() || !OnDropFiles) return;
        if (DragQueryFileW(files.Get(), 0xFFFFFFFF, nullptr, 0) == 0) return;
        // The whole first name, however long: a cut one would name another file.
        const UINT length = DragQueryFileW(files.Get(), 0, nullptr, 0);
        name.resize(length + 1);
        name.resize(DragQueryFileW(files.Get(), 0, name.data(), length + 1));
    }
    // A drop without a name is no drop.
    if (!name.empty()) OnDropFiles(name);
}

bool Form::OpenWithShell(const std::wstring& file, const std::wstring* parameters, int show,
                         const std::wstring& subject) {
    const auto result = reinterpret_cast<INT_PTR>(services_->ShellExecuteFile(
        hwnd_, L"open", file.c_str(), parameters ? parameters->c_str() : nullptr, nullptr, show));
    if (result > 32) return true;
    ShowError(LaunchFailureMessage(subject, result));
    return false;
}

void Form::ReportMissingFile(const std::wstring& subject) {
    ShowError(LaunchFailureMessage(subject, SE_ERR_FNF));
}

std::optional<LRESULT> Form::HandleMessage(UINT, WPARAM, LPARAM) {
    return std::nullopt;
}

LRESULT Form::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const std::optional<LRESULT> handled = HandleMessage(message, wParam, lParam)) {
        return *handled;
    }
    return StandardHandling(message, wParam, lParam);
}

LRESULT Form::StandardHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: Command(wParam, lParam); return 0;
        case WM_NOTIFY: return Notify(wParam, lParam);
        case WM_TIMER: TimerElapsed(wParam); return 0;
        case WM_SIZE:
            FollowAnchors();
            // Restored from the task bar: the control that had the focus gets it back.
            if (wParam == SIZE_RESTORED && GetActiveWindow() == hwnd_ &&
                !(GetFocus() && IsChild(hwnd_, GetFocus()))) {
                FocusControl();
            }
            return 0;
        case WM_CLOSE: CloseRequested(); return 0;
        case WM_DROPFILES: DropFiles(wParam); return 0;
        case WM_SYSCOMMAND:
            // A dialog saves its focus before it is minimised: afterwards the
            // system has taken it away.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) SaveFocus();
            return DefWindowProcW(hwnd_, message, wParam, lParam);
        case WM_QUERYENDSESSION: return CloseQuery() ? TRUE : FALSE;
        case WM_GETMINMAXINFO:
            if (minimumSize_ != Size{}) {
                auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
                limits.ptMinTrackSize = {minimumSize_.width, minimumSize_.height};
            }
            return 0;
        case WM_DESTROY:
            if (app_->MainForm() == this) PostQuitMessage(0);
            return 0;
        case WM_NEXTDLGCTL: MoveFocus(wParam, lParam); return 0;
        case WM_ACTIVATE: Activate(wParam); return 0;
        case WM_SYSCOLORCHANGE:
            // Only top-level windows hear of it; controls that paint themselves need to.
            for (Control* control : controls_) {
                SendMessageW(control->Handle(), WM_SYSCOLORCHANGE, wParam, lParam);
            }
            return 0;
        default: return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

void Form::Command(WPARAM wParam, LPARAM lParam) {
    const auto from = reinterpret_cast<HWND>(lParam);
    if (from) {
        for (Control* control : controls_) {
            if (control->Handle() == from) control->Command(HIWORD(wParam));
        }
    } else if (HIWORD(wParam) == 0 && menu_) {
        // A greyed command never runs, however its number got here.
        MenuItem* item = menu_->FindCommand(LOWORD(wParam));
        if (item && item->Enabled()) item->Click();
    }
}

LRESULT Form::Notify(WPARAM wParam, LPARAM lParam) {
    auto& header = *reinterpret_cast<NMHDR*>(lParam);
    for (Control* control : controls_) {
        if (control->Handle() != header.hwndFrom) continue;
        if (const std::optional<LRESULT> handled = control->Notify(header)) return *handled;
        break;
    }
    return DefWindowProcW(hwnd_, WM_NOTIFY, wParam, lParam);
}

void Form::TimerElapsed(WPARAM id) {
    for (DelayTimer* timer : timers_) {
        if (timer->id_ == id) {
            timer->Elapsed();
            return;
        }
    }
}

void Form::FollowAnchors() {
    if (laidOutClient_ == Size{}) return;
    const Size client = ClientSize(hwnd_);
    // A minimised window reports an empty client area; keep the layout for its return.
    if (client.width == 0 && client.height == 0) return;
    for (Control* control : controls_) {
        const Bounds now =
            AnchoredBounds(control->LaidOut(), laidOutClient_, client, control->GetAnchors());
        SetWindowPos(control->Handle(), nullptr, now.left, now.top, now.width, now.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ControlsPlaced();
}

void Form::MoveFocus(WPARAM wParam, LPARAM lParam) {
    // As a dialog does it: lParam set means wParam is the window, else
    // wParam tells backwards (non-zero) or forwards through the tab stops.
    const HWND next = LOWORD(lParam)
                          ? reinterpret_cast<HWND>(wParam)
                          : GetNextDlgTabItem(hwnd_, GetFocus(), wParam != 0 ? TRUE : FALSE);
    if (next) ::SetFocus(next);
}

void Form::SaveFocus() {
    const HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
}

void Form::Activate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        SaveFocus();
        return;
    }
    // Activated while still minimised: the focus goes back once it is restored.
    if (HIWORD(wParam) != 0) return;
    FocusControl();
}

void Form::FocusControl() {
    HWND target = lastFocus_;
    if (!target || !IsChild(hwnd_, target) || !IsWindowEnabled(target)) {
        target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    }
    if (target) ::SetFocus(target);
}

}  // namespace tintframe::ui
