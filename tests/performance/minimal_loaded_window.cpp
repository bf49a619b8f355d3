// The least a program does to show the program's window with what that
// window loads: the same manifest (common controls 6, DPI awareness), the
// common controls, a COM apartment, shell32 for dropped files, the same menu
// bar and a multi-line edit. The yardstick for what the program itself
// costs at start-up, beyond the libraries it cannot do without.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HMENU MainMenu() {
    const HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 1000, L"画像を開く(&O)");
    const HMENU browsers = CreatePopupMenu();
    AppendMenuW(browsers, MF_STRING, 1001, L"&InternetExplorer");
    AppendMenuW(browsers, MF_STRING, 1002, L"&NetscapeNavigator");
    AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(browsers), L"ブラウザのパス指定(&B)");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, 1003, L"終了(&X)");
    const HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, 1004, L"バージョン情報(&A)");
    const HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"ファイル(&F)");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"ヘルプ(&H)");
    return bar;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"MinimalLoadedWindow";
    if (!RegisterClassW(&windowClass)) return 1;

    RECT frame{0, 0, 431, 213};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, TRUE, 0);
    const HWND window = CreateWindowExW(
        0, L"MinimalLoadedWindow", L"Minimal loaded window", WS_OVERLAPPEDWINDOW, 130, 130,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, MainMenu(), instance, nullptr);
    if (!window) return 1;
    CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                        ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                    4, 78, 423, 132, window, nullptr, instance, nullptr);
    DragAcceptFiles(window, TRUE);
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return static_cast<int>(message.wParam);
}
