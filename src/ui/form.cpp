#include "ui/form.h"

#include <algorithm>
#include <stdexcept>

#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/desktop_services.h"
#include "ui/error.h"
#include "ui/menu.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

constexpr wchar_t kFormClass[] = L"TintframeForm";
constexpr int kFirstControlId = 100;
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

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

bool IsForm(HWND hwnd) {
    wchar_t name[32]{};
    return hwnd && GetClassNameW(hwnd, name, 32) > 0 && std::wstring_view(name) == kFormClass;
}

Form::Form(Application& app, DesktopServices& services) : app_(&app), services_(&services) {}

Form::~Form() {
    if (hwnd_) {
        // Our handlers must not run on a half-destroyed object.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void Form::CreateWindowFrom(const FormLayout& layout) {
    // Registering once per process is the window system's own model.
    static const ATOM formClass = RegisterFormClass(&Form::WindowProc);
    if (!formClass) throw std::runtime_error("RegisterClassExW failed");
    font_ = Font(layout.font);
    textHeight_ = font_.TextHeight();
    const std::wstring caption = FromUtf8(layout.caption);
    CreateWindowExW(0, kFormClass, caption.c_str(), kFormStyle, layout.left, layout.top,
                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr),
                    this);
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
    bool previousIsRadio = false;
    for (const ControlPlacement* placement : ordered) {
        const bool isRadio = dynamic_cast<RadioButton*>(&placement->control) != nullptr;
        const int id = kFirstControlId + static_cast<int>(controls_.size());
        placement->control.Create(*this, placement->layout, id, !(isRadio && previousIsRadio));
        controls_.push_back(&placement->control);
        previousIsRadio = isRadio;
    }
}

void Form::SetMainMenu(MainMenu& menu) {
    menu_ = &menu;
    menu.AttachTo(hwnd_);
}

void Form::SetDesignedClientSize(Size designed) {
    const Size wanted = ScaleSize(designed, textHeight_);
    RECT frame{0, 0, wanted.width, wanted.height};
    AdjustWindowRectEx(&frame, kFormStyle, menu_ != nullptr, 0);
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

void Form::Show() {
    if (!hwnd_ || IsWindowVisible(hwnd_)) return;
    if (OnShow) OnShow();
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
}

void Form::Close() {
    if (hwnd_ && CloseQuery()) DestroyWindow(hwnd_);
}

bool Form::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(canClose);
    return canClose;
}

void Form::ShowError(const std::wstring& text) {
    services_->ShowMessageBox(hwnd_, text, app_->Title(), MB_OK | MB_ICONERROR);
}

std::vector<RadioButton*> Form::RadioGroupOf(const Control& member) const {
    const auto at = std::find(controls_.begin(), controls_.end(), &member);
    if (at == controls_.end()) return {};
    auto isRadio = [](Control* control) { return dynamic_cast<RadioButton*>(control) != nullptr; };
    auto first = at;
    while (first != controls_.begin() && isRadio(*(first - 1))) --first;
    auto last = at;
    while (last != controls_.end() && isRadio(*last)) ++last;
    std::vector<RadioButton*> group;
    for (auto it = first; it != last; ++it) group.push_back(dynamic_cast<RadioButton*>(*it));
    return group;
}

std::optional<LRESULT> Form::HandleMessage(UINT, WPARAM, LPARAM) {
    return std::nullopt;
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        form->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // No exception may unwind through the window system: the user sees its
    // text and the program carries on.
    try {
        return form->Dispatch(message, wParam, lParam);
    } catch (const std::exception& error) {
        form->ShowError(ExceptionText(error));
    } catch (...) {
        form->ShowError(FromUtf8("予期しないエラーが発生しました"));
    }
    return 0;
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
        case WM_SIZE: FollowAnchors(); return 0;
        case WM_CLOSE: Close(); return 0;
        case WM_QUERYENDSESSION: return CloseQuery() ? TRUE : FALSE;
        case WM_DESTROY:
            if (app_->MainForm() == this) PostQuitMessage(0);
            return 0;
        case WM_NEXTDLGCTL: MoveFocus(wParam, lParam); return 0;
        case WM_ACTIVATE: Activate(wParam); return 0;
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
        if (MenuItem* item = menu_->FindCommand(LOWORD(wParam))) item->Click();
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
}

void Form::MoveFocus(WPARAM wParam, LPARAM lParam) {
    // As a dialog does it: lParam set means wParam is the window, else
    // wParam tells backwards (non-zero) or forwards through the tab stops.
    const HWND next = LOWORD(lParam)
                          ? reinterpret_cast<HWND>(wParam)
                          : GetNextDlgTabItem(hwnd_, GetFocus(), wParam != 0 ? TRUE : FALSE);
    if (next) ::SetFocus(next);
}

void Form::Activate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
        return;
    }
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
