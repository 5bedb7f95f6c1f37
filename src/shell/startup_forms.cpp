#include "shell/startup.h"

#include "dataentry/build/data_entry_form.h"
#include "hostcmd/continue_form.h"
#include "hostcmd/first_image_form.h"
#include "hostcmd/login_forms.h"
#include "hostcmd/sl_form.h"
#include "navigation/browse_form.h"
#include "platform/app/application.h"
#include "screen/lookup_panel.h"
#include "screen/trimbel_menu.h"
#include "services/app_switches.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/shared_dialogs.h"
#include "session/configure_form.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "settings/second_image_form.h"
#include "settings/set_color_details_form.h"
#include "shell/intro_form.h"

#include <array>

namespace {

// Application.CreateForm: the form variable is set and the form registered (the first becomes the main
// form) before its creation handler runs, as the handler may already look for the form.
template <class T> void CreateForm(T*& slot)
{
    auto* form = new T();
    slot = form;
    pf::Application().RegisterForm(form);
    if constexpr (requires { form->FormCreate(); }) form->FormCreate();
}

using TCreateStep = void (*)();
// The fixed creation order: the intro form's handler runs before the main window exists, the main
// window's before the connection dialog and the data-entry form.
// clang-format off
constexpr std::array<TCreateStep, 14> StartupFormOrder = {
    [] { CreateForm(Forms.IntroForm); },
    [] { CreateForm(Forms.GUIform); },
    [] { CreateForm(Forms.ConfigureForm); },
    [] { CreateForm(Forms.ExitWarningForm); },
    [] { CreateForm(Forms.LowLevelPWDform); },
    [] { CreateForm(Forms.DataEntryForm); },
    [] { CreateForm(Forms.FirstImageForm); },
    [] { CreateForm(Forms.SecondImageForm); },
    [] { CreateForm(Forms.SetColorDetailsForm); },
    [] { CreateForm(Forms.ContinueForm); },
    [] { CreateForm(Forms.BrowseForm); },
    [] { CreateForm(Forms.SLForm); },
    [] { CreateForm(Forms.IDandPasswordForm); },
    [] { CreateForm(Forms.getNewPasswordForm); },
};
// clang-format on

}  // namespace

void GiveStartValues()
{
    AppSwitches.HideUnderscores = true;
    StartValues.DrawBoxChars = true;
    StartValues.DrawBoxCharsDefault = true;
    DELayout.DECharWidth = 9;
    Screen.ScreenCols = 80;
    DELayout.DERowHeight = 21;
    DELayout.DERowPadding = 21;
    IdleMachine.IdleInterval = 2000;
    SessionTimers.UnibolScrEndDelay = 500;
    TrimbelMenu.TrimbelMenuIndex = -2;
    LookupModel.LookupPanelAttr = 47;
    StartValues.LookupPanelHiliteAttr = 31;
    StartValues.PaintBlankChar = ' ';
    CreateAttribFonts();
    StartValues.BoxCharSet = pf::TCharSet();
    for (unsigned char c :
         {FrameTopLeft, FrameTopRight, FrameBottomLeft, FrameBottomRight, FrameVert, FrameHoriz})
        StartValues.BoxCharSet.Add(c);
    StartValues.NumberFieldPattern = pf::TPattern::Compile("[ ][ ]*[\\-]*[0-9][0-9,]*[\\.]*[0-9]*");
    StartValues.NumberedItemPattern = pf::TPattern::Compile("[\\+]*[0-9][0-9]*\\.");
    StartValues.NumberedItemBlankPattern = pf::TPattern::Compile("[\\+]*[0-9][0-9]*\\. ");
}

void CreateStartupForms()
{
    for (TCreateStep step : StartupFormOrder)
        step();
}
