#include <windows.h>

#include <exception>

#include "main_window/frm_main.h"
#include "ui/application.h"
#include "ui/desktop_services.h"
#include "ui/error.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    // No command line is read: everything the program needs is in its settings file.
    tintframe::ui::Application app;
    app.SetTitle(L"Orvenna Tintframe");
    try {
        tintframe::TForm1 form1(app, tintframe::ui::SystemDesktopServices());
        return app.Run(form1, showCommand);
    } catch (const std::exception& error) {
        MessageBoxW(nullptr, tintframe::ui::ExceptionText(error).c_str(), app.Title().c_str(),
                    MB_OK | MB_ICONERROR);
        return 1;
    }
}
