/*
 * Loads an icon resource at the size the form's text height calls for and draws it unstretched
 * from the top left corner; without a valid icon, nothing is drawn.
 */
#include "ui/image.h"

#include "ui/form.h"

namespace tintframe::ui {

void Image::SetIconResource(int id, int designed) {
    size_ = ScaleLength(designed, Parent().TextHeight());
    icon_ =
        IconHandle(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                                 IMAGE_ICON, size_, size_, LR_DEFAULTCOLOR)));
    Invalidate();
}

void Image::Paint(Canvas& canvas) {
    if (icon_.Valid())
        DrawIconEx(canvas.Handle(), 0, 0, icon_.Get(), size_, size_, 0, nullptr, DI_NORMAL);
}

}  // namespace tintframe::ui
