#include "ui/control.h"

#include <stdexcept>
#include <string>

#include "ui/form.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

void Control::Create(Form& parent, const ControlLayout& layout, int id, bool startsGroup) {
    parent_ = &parent;
    anchors_ = layout.anchors;
    laidOut_ = ScaleBounds(layout.bounds, parent.TextHeight());
    const DWORD style = Style() | WS_CHILD | WS_VISIBLE | (startsGroup ? WS_GROUP : 0);
    const std::wstring caption = FromUtf8(layout.caption);
    hwnd_ = CreateWindowExW(ExStyle(), ClassName(), caption.c_str(), style, laidOut_.left,
                            laidOut_.top, laidOut_.width, laidOut_.height, parent.Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) throw std::runtime_error("CreateWindowExW failed for a control");
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(parent.FontHandle()), FALSE);
    Created();
}

void Control::SetLaidOutSize(Size size) {
    laidOut_.width = size.width;
    laidOut_.height = size.height;
    SetWindowPos(hwnd_, nullptr, 0, 0, size.width, size.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tintframe::ui
