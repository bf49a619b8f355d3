#include "ui/tool_tip.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cwchar>

namespace tintframe::ui {

namespace {

constexpr UINT_PTR kToolId = 1;

TTTOOLINFOW InfoOf(HWND parent, HWND control, const std::wstring* text) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = parent;
    info.uId = kToolId;
    GetWindowRect(control, &info.rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&info.rect), 2);
    if (text) info.lpszText = const_cast<wchar_t*>(text->c_str());
    return info;
}

}  // namespace

ToolTip::~ToolTip() {
    if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
}

void ToolTip::SetText(HWND parent, HWND control, const std::wstring& text) {
    if (tip_ && text == text_ && parent == parent_ && control == control_) return;
    text_ = text;
    // Made the first time there is something to say.
    if (!tip_ && text_.empty()) return;
    if (!tip_) {
        static const bool loaded = [] {
            INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
            return InitCommonControlsEx(&controls) != FALSE;
        }();
        if (!loaded) return;
        // Owned by the parent's window, it goes with it.
        tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!tip_) return;
        parent_ = parent;
        control_ = control;
        TTTOOLINFOW info = InfoOf(parent_, control_, &text_);
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        // A reason is a sentence or two: wrapped, not one long line.
        SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 360);
        return;
    }
    TTTOOLINFOW info = InfoOf(parent_, control_, &text_);
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    Follow();
}

std::wstring ToolTip::Text() const {
    if (!tip_) return {};
    std::wstring text(1024, L'\0');
    TTTOOLINFOW info = InfoOf(parent_, control_, nullptr);
    info.lpszText = text.data();
    SendMessageW(tip_, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&info));
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

RECT ToolTip::Place() const {
    TTTOOLINFOW info = InfoOf(parent_, control_, nullptr);
    info.rect = {};
    if (tip_) SendMessageW(tip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info));
    return info.rect;
}

void ToolTip::Follow() {
    if (!tip_) return;
    TTTOOLINFOW info = InfoOf(parent_, control_, nullptr);
    SendMessageW(tip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace tintframe::ui
