// The main window's display settings, re-read at every session start and configuration reload.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/input/de_navigation.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "screen/custom_message_forms.h"
#include "services/config_files.h"
#include "services/controls/form_pictures.h"
#include "services/controls/gradient_panel.h"
#include "services/font_text.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/records/logon_settings.h"
#include "services/records/session_settings.h"
#include "session/session_terminal.h"
#include "shell/main_window_layout.h"
#include "shell/startup.h"

#include "services/records/families.h"
#include "session/idle_step.h"
#include "shell/main_window_init.h"
#include <QFontInfo>
#include <QLabel>
#include <QPalette>

// LoadIniVariables1 fills this at every session start. ColorDialogColor is only read in these
// functions, as the fallback for both panel colours.
TIniVariables1 IniVariables1;

namespace {

// One label font of [Fonts]: name, size, height and colour default to the label's own; each style is on
// only for "True".
void ReadLabelFont(QLabel& label, const pf::TIniFile& ini, const std::string& prefix)
{
    QFont font = label.font();
    const std::string key = prefix + "LabelFont";
    font.setFamily(
        QString::fromStdString(ini.ReadString("Fonts", key + "Name", font.family().toStdString())));
    const int size = ini.ReadInteger("Fonts", key + "Size", font.pointSize());
    // Qt reports a point size of -1 for a font that was sized in pixels. That -1 then comes back
    // as the default and is skipped here, so the pixel size survives.
    if (size > 0) font.setPointSize(size);
    // The height counts pixels: negative, the characters' own height; positive, with their leading.
    const int currentHeight = -QFontInfo(font).pixelSize();
    const int height = ini.ReadInteger("Fonts", key + "Height", currentHeight);
    // A pixel size replaces the point size set above, so it is set only when the key really
    // differs from the current height. A 16-pixel font has the default -16, and a missing key
    // changes nothing; -13 gives 13 pixels.
    if (height != currentHeight && height != 0) font.setPixelSize(height < 0 ? -height : height);
    font.setBold(ini.ReadString("Fonts", key + "Bold", "False") == "True");
    font.setItalic(ini.ReadString("Fonts", key + "Italic", "False") == "True");
    font.setUnderline(ini.ReadString("Fonts", key + "Underline", "False") == "True");
    font.setStrikeOut(ini.ReadString("Fonts", key + "Strikeout", "False") == "True");
    label.setFont(font);
    QPalette palette = label.palette();
    const QColor current = palette.color(QPalette::WindowText);
    // Red sits in the lowest byte, as in the file's colour numbers: red 255, green 128, blue 0
    // gives 255 + 128 * 256 = 33023. A missing key therefore gives back the label's own colour.
    const int currentValue = current.red() | (current.green() << 8) | (current.blue() << 16);
    const int colour = ini.ReadInteger("Fonts", key + "Color", currentValue);
    // Negative values name system colours, which this window does not use for its labels.
    if (colour >= 0) palette.setColor(QPalette::WindowText, ConfigColour(colour));
    label.setPalette(palette);
}

}  // namespace

void LoadIniFonts(TGUIform& form, const pf::TIniFile& ini)
{
    // An empty text leaves the terminal's font as it is.
    const std::string terminalFont = ini.ReadString("Fonts", "TerminalFont", "");
    if (!terminalFont.empty()) {
        // The description is filled first because the terminal's font is built from it on the next
        // line.
        StrToFont(terminalFont, TerminalFontDesc);
        Terminal1.Font = DEQFont(TerminalFontDesc);
    }
    form.SetTerminalFont();
    if (form.NavFont) {
        ReadLabelFont(*form.NavFont, ini, "Normal");
        // The average width of a capital letter: an alphabet 260 pixels wide gives 10. It must be
        // measured after ReadLabelFont, or it would belong to the label's earlier font.
        MainWindowLayout.NavCharWidth =
            TextWidthInFont(&form, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), form.NavFont->font()) / 26;
    }
    if (form.HiliteFont) ReadLabelFont(*form.HiliteFont, ini, "Hilite");
}

void LoadIniPanelColors(TGUIform& form, const pf::TIniFile& ini)
{
    // One fallback serves both keys, so with neither set the panels show a single flat colour.
    const int fallback = IniVariables1.ColorDialogColor;
    const QColor centre = ConfigColour(ini.ReadInteger("Colors", "PanelCenter", fallback));
    // On screens of 256 colours or fewer the panels are one colour, the centre's.
    const QColor edges =
        LogOn.BitsPerPixel > 8 ? ConfigColour(ini.ReadInteger("Colors", "PanelEdges", fallback)) : centre;
    if (form.ISGGradientLeft) {
        form.ISGGradientLeft->SetStartColor(edges);
        form.ISGGradientLeft->SetEndColor(centre);
    }
    // The right panel mirrors the left one, so that the edge colour lies on the outside and the
    // centre colour towards the middle of the window.
    if (form.ISGGradientRight) {
        form.ISGGradientRight->SetStartColor(centre);
        form.ISGGradientRight->SetEndColor(edges);
    }
    if (form.ISGGradientTop) {
        form.ISGGradientTop->SetStartColor(edges);
        form.ISGGradientTop->SetEndColor(centre);
    }
    // The data-entry form's panel follows the left panel.
    if (Forms.DataEntryForm) Forms.DataEntryForm->SetGradientColours(edges, centre);
}

void TGUIform::LoadIniVariables1()
{
    // The fonts and colours are applied to the controls at once, while the values below are stored
    // for later readers. A text other than exactly "True" counts as off.
    const pf::TIniFile& ini = ConfigIni();
    auto isTrue = [&ini](const char* section, const char* key, const char* def) {
        return ini.ReadString(section, key, def) == "True";
    };
    LoadIniFonts(*this, ini);
    LoadIniPanelColors(*this, ini);
    initMenuTemplateFileNames();

    TIniVariables1& v = IniVariables1;
    v.UseTransparentDisableUIForm = isTrue("Application", "UseTransparentDisableUIForm", "True");
    // The Halbek family turns the default round, so Families.HalbekSwitch must be set before this
    // runs. The intro form reads it in FormCreate and again at log-on.
    SessionSettings.HourGlassOnFileTransfer =
        isTrue("Application", "HourGlassOnFileTransfer", Families.HalbekSwitch ? "False" : "True");
    // Outside the Wynd family the key is not even read and AllowView is off.
    v.AllowView = Families.WyndSwitch && isTrue("ComboBoxes", "AllowView", "False");
    // [Borders] ShowDateTimeInDE, whose default follows the Wynd family.
    ReadLateIdleSettings();
    v.FlatToolbarBtns = isTrue("Borders", "flatToolbarBtns", "True");
    v.SendFieldClickMsgOnEditClick = isTrue("Messages", "sendFieldClickMsgOnEditClick", "False");
    // The data-entry navigation keeps its own copy, which has to be renewed with each load to stay
    // equal to this one.
    DENavSettings.SendFieldClickMsgOnEditClick = v.SendFieldClickMsgOnEditClick;
    // With the application in C:\App, "<APPDIR>\grids" becomes "C:\App\grids".
    v.TmpGridFolder =
        pf::StringReplace(ini.ReadString("Grids", "tmpGridFolder", ""), "<APPDIR>", pf::AppDir(), true, true);
    // The folder is looked up once per load, so one created later is not noticed until the next
    // load. An empty name counts as absent without asking the disk.
    v.TmpGridFolderExists = !v.TmpGridFolder.empty() && pf::DirectoryExists(v.TmpGridFolder);
    TCustomMessageFormsState& iscb = CustomMessageForms;
    iscb.InScreenComboboxStartPattern = ini.ReadString("InputFields", "inScreenComboboxStartPattern", "");
    iscb.InScreenComboboxEndPattern = ini.ReadString("InputFields", "inScreenComboboxEndPattern", "");
    // One pattern alone is not enough: both the start and the end must be given before the feature
    // is on.
    iscb.UseInScreenComboboxes =
        !iscb.InScreenComboboxStartPattern.empty() && !iscb.InScreenComboboxEndPattern.empty();

    InitExtendedPWprompts();
}
