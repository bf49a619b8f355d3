#include "ui/application.h"

#include <commctrl.h>
#include <objbase.h>

#include "ui/form.h"

namespace tintframe::ui {

Application::Application() {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

Application::ComApartment::ComApartment()
    : initialised_(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

Application::ComApartment::~ComApartment() {
    if (initialised_) CoUninitialize();
}

int Application::Run(Form& mainForm, int showCommand) {
    mainForm_ = &mainForm;
    mainForm.Show(showCommand);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) Handle(message);
    mainForm_ = nullptr;
    return static_cast<int>(message.wParam);
}

void Application::ProcessMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Leave it for the loop that waits for it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Handle(message);
    }
}

bool Application::HandleMessage() {
    MSG message{};
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
        // Leave it for the outer loop, which ends on it.
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    Handle(message);
    return true;
}

void Application::Handle(MSG& message) {
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
        Form* form = Form::FromHandle(GetAncestor(message.hwnd, GA_ROOT));
        if (form && form->PreTranslateKey(message)) return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace tintframe::ui
