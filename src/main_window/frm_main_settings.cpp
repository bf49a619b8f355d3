// The main window's settings: read once while it is created, written at every close query.
#include "main_window/frm_main.h"
#include "ui/ini_file.h"

namespace tintframe {

namespace {

constexpr wchar_t kSection[] = L"Settings";

}  // namespace

void TForm1::LoadSettings() {
    {
        const ui::IniFile settings(ExeDir + L"tintframe.ini");
        IEPath = settings.ReadString(kSection, L"IEPath", L"");
        NNPath = settings.ReadString(kSection, L"NNPath", L"");
        // A change of the tick runs its click, so always-on-top follows at once.
        Chk_TopMost.SetChecked(settings.ReadBool(kSection, L"TopMost", true));
        Chk_SaveHTML.SetChecked(settings.ReadBool(kSection, L"SaveHTML", false));
        Chk_Rerative.SetChecked(settings.ReadBool(kSection, L"RerativePath", false));
        switch (settings.ReadInteger(kSection, L"OpenWay", owAssociated)) {
            case owAssociated: RB_Direct.SetChecked(true); break;
            case owIE: RB_IE.SetChecked(true); break;
            case owNN: RB_NN.SetChecked(true); break;
            default: break;  // the layout's choice stands
        }
        LoadReportSettings(settings);
        LoadLiveSettings(settings);
    }
    // Only emptiness counts here; whether the file is still there is asked
    // when a browser is chosen and again before one is started.
    if (IEPath.empty()) {
        if (RB_IE.Checked()) RB_Direct.SetChecked(true);
        RB_IE.SetEnabled(false);
    }
    if (NNPath.empty()) {
        if (RB_NN.Checked()) RB_Direct.SetChecked(true);
        RB_NN.SetEnabled(false);
    }
}

void TForm1::SaveSettings() {
    ui::IniFile settings(ExeDir + L"tintframe.ini");
    settings.WriteString(kSection, L"IEPath", IEPath);
    settings.WriteString(kSection, L"NNPath", NNPath);
    settings.WriteBool(kSection, L"TopMost", Chk_TopMost.Checked());
    settings.WriteBool(kSection, L"SaveHTML", Chk_SaveHTML.Checked());
    settings.WriteBool(kSection, L"RerativePath", Chk_Rerative.Checked());
    settings.WriteInteger(kSection, L"OpenWay", OpenWay());
    SaveReportSettings(settings);
    SaveLiveSettings(settings);
    settings.Commit();
}

}  // namespace tintframe
