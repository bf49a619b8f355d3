// The main window's settings: read once while it is created, written at every close query.
#include "main_window/frm_main.h"
#include "ui/ini_file.h"

namespace tintframe {

namespace {

const std::string kSection = "Settings";

}  // namespace

void TForm1::LoadSettings() {
    {
        const ui::IniFile settings(ExeDir + "tintframe.ini");
        IEPath = settings.ReadString(kSection, "IEPath", "");
        NNPath = settings.ReadString(kSection, "NNPath", "");
        // A change of the tick runs its click, so always-on-top follows at once.
        Chk_TopMost.SetChecked(settings.ReadBool(kSection, "TopMost", true));
        Chk_SaveHTML.SetChecked(settings.ReadBool(kSection, "SaveHTML", false));
        Chk_Rerative.SetChecked(settings.ReadBool(kSection, "RerativePath", false));
        switch (settings.ReadInteger(kSection, "OpenWay", owAssociated)) {
            case owAssociated: RB_Direct.SetChecked(true); break;
            case owIE: RB_IE.SetChecked(true); break;
            case owNN: RB_NN.SetChecked(true); break;
            default: break;  // the layout's choice stands
        }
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
    ui::IniFile settings(ExeDir + "tintframe.ini");
    settings.WriteString(kSection, "IEPath", IEPath);
    settings.WriteString(kSection, "NNPath", NNPath);
    settings.WriteBool(kSection, "TopMost", Chk_TopMost.Checked());
    settings.WriteBool(kSection, "SaveHTML", Chk_SaveHTML.Checked());
    settings.WriteBool(kSection, "RerativePath", Chk_Rerative.Checked());
    settings.WriteInteger(kSection, "OpenWay", OpenWay());
}

}  // namespace tintframe
