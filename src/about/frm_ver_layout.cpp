// The about box's form description: every position, caption and setting in one place.
#include <array>

#include "about/frm_ver.h"
#include "about/maker.h"
#include "app/version.h"

namespace tintframe {

using namespace ui;

void TFrm_ver::LayOut(HWND owner) {
    const FontDescription font{"ＭＳ Ｐゴシック", -12, SHIFTJIS_CHARSET};
    CreateWindowFrom({.clientSize = {293, 148},
                      .caption = "バージョン情報",
                      .font = font,
                      .border = FormBorder::kDialog,
                      .position = FormPosition::kScreenCenter},
                     owner);

    Label3.Alignment = Label::TextAlign::kCenter;
    Label3.AutoSize = false;
    Edit1.ReadOnly = true;
    Edit2.ReadOnly = true;
    const std::array<ControlPlacement, 9> controls{{
        {Image1, {{10, 10, 33, 33}, ""}},
        {Label1, {{72, 12, 141, 12}, "Orvenna Tintframe"}},
        {Label2, {{170, 28, 107, 12}, TINTFRAME_VERSION_LABEL}},
        {Label3, {{0, 52, 293, 13}, "Copyright (C) 2026 Orvenna"}},
        {CoolFlatButton1, {{6, 72, 69, 19}, "&HomePage"}},
        {CoolFlatButton2, {{6, 96, 69, 19}, "&E-Mail"}},
        {Edit1, {{80, 72, 209, 20}, kMakerHomePage, kAnchorLeftTop, 1}},
        {Edit2, {{80, 96, 209, 20}, kMakerMailAddress, kAnchorLeftTop, 2}},
        {FlatButton1, {{198, 120, 91, 25}, "&OK", kAnchorLeftTop, 0}},
    }};
    AddControls(controls);
    Image1.SetIconResource(1, 32);
    Label1.SetFont({font.face, font.height, font.charset, FW_BOLD});
    CoolFlatButton1.OnClick = [this] { CoolFlatButton1Click(); };
    CoolFlatButton2.OnClick = [this] { CoolFlatButton2Click(); };
    FlatButton1.OnClick = [this] { FlatButton1Click(); };

    SetDesignedClientSize({293, 148});
}

}  // namespace tintframe
