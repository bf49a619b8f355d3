/*
 * Turns one layout line into a live child window and keeps its scaled bounds and font. Create runs
 * first, since the other methods rely on the window handle and parent it sets. Until SetFont gives
 * the control its own font, FontHandle falls back on the form's.
 */
#include "ui/control.h"

#include <stdexcept>
#include <string>

#include "ui/form.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

Control::~Control() {
    // The form may still show the control while its members go; let go of our font first.
    if (font_.Handle() && hwnd_ && IsWindow(hwnd_)) SendMessageW(hwnd_, WM_SETFONT, 0, FALSE);
}

void Control::Create(Form& parent, const ControlLayout& layout, int id, bool startsGroup) {
    parent_ = &parent;
    anchors_ = layout.anchors;
    Bounds designed = layout.bounds;
    // Defaults are filled in before scaling, so DefaultSize is in the same 96-dpi units as the
    // layout: a designed width of 0 with a default of 75 is scaled exactly like a written 75.
    if (designed.width == 0) designed.width = DefaultSize().width;
    if (designed.height == 0) designed.height = DefaultSize().height;
    laidOut_ = ScaleBounds(designed, parent.TextHeight());
    const DWORD style = Style() | WS_CHILD | WS_VISIBLE | (startsGroup ? WS_GROUP : 0);
    const std::wstring caption = FromUtf8(layout.caption);
    // Our own window classes find their object through the creation parameter;
    // the system's ignore it.
    hwnd_ = CreateWindowExW(ExStyle(), ClassName(), caption.c_str(), style, laidOut_.left,
                            laidOut_.top, laidOut_.width, laidOut_.height, parent.Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), static_cast<Window*>(this));
    if (!hwnd_) throw std::runtime_error("CreateWindowExW failed for a control");
    // The font goes in before Created runs, so an override there finds both the window and its
    // font in place.
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(parent.FontHandle()), FALSE);
    Created();
}

void Control::SetFont(const FontDescription& description) {
    font_ = Font(description);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
    FontChanged();
}

HFONT Control::FontHandle() const {
    return font_.Handle() ? font_.Handle() : parent_->FontHandle();
}

void Control::SetLaidOutSize(Size size) {
    laidOut_.width = size.width;
    laidOut_.height = size.height;
    SetWindowPos(hwnd_, nullptr, 0, 0, size.width, size.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tintframe::ui
