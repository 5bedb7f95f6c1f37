/*
 * Checks what TGUIform::SetUpAppType makes of the config file at the start of a session. Run
 * writes the file and lets a new form read it; the results land in the shared Families,
 * FamilySettings, AppSwitches, EmulatorSetup and LogState, where the tests look for them. The
 * application type picks a code and a system mode, and that code or a family switch then decides
 * which other keys count and which defaults they get. Because the state is global, tests that call
 * Run more than once usually reset Families in between.
 */
#include "support/shell_fixture.h"

#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/emulator_setup.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/families.h"

#include <string>

namespace {

// Family settings and emulator setup are reset around each test, inside the lifetime of the base
// fixture.
class AppTypeTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetFamilySettingsForTests();
        ResetEmulatorSetupForTests();
    }
    void TearDown() override
    {
        ResetFamilySettingsForTests();
        ResetEmulatorSetupForTests();
        ShellFixture::TearDown();
    }
    // The form is new each time but the global state is not, and nothing is reset here. A test can
    // therefore preset a value before the call, and must clear Families itself when an earlier run
    // should not show through.
    void Run(const std::string& ini)
    {
        WriteConfig(ini);
        TGUIform form;
        form.SetUpAppType();
    }
};

// Type names are compared with their case, so "progress" falls to code 7 like any unknown name.
// Progress and Qadrik share code 3, and Yarvel alone gives system mode 1.
TEST_F(AppTypeTest, TypeNamesGiveTheirCodeAndSystemMode)
{
    struct Case
    {
        const char* Ini;
        int Code;
        int SystemMode;
    };
    const Case cases[] = {
        {"", 7, 0},
        {"[Application]\nType=other\n", 7, 0},
        {"[Application]\nType=DataFlex\n", 6, 0},
        {"[Application]\nType=Unibol\n", 2, 0},
        {"[Application]\nType=Marquen\n", 1, 0},
        {"[Application]\nType=Yarvel\n", 0, 1},
        {"[Application]\nType=Progress\n", 3, 0},
        {"[Application]\nType=progress\n", 7, 0},
        {"[Application]\nType=Qadrik\n", 3, 0},
        {"[Application]\nType=Trimbel\n", 4, 0},
        {"[Application]\nType=Vexmoor\n", 5, 0},
        {"[Application]\nType=Something\n", 7, 0},
    };
    for (const Case& c : cases) {
        ResetFamiliesForTests();
        Families.SystemMode = 1;  // as the intro form may have read it: the type overrides it
        Run(c.Ini);
        EXPECT_EQ(Families.AppTypeCode, c.Code) << c.Ini;
        EXPECT_EQ(Families.SystemMode, c.SystemMode) << c.Ini;
    }
}

TEST_F(AppTypeTest, TypeTableIsInComparisonOrderAndUnknownNamesAreOther)
{
    int count = 0;
    // AppTypeRows returns the table and puts its length into count. The length is asserted before
    // a row is touched.
    const TAppTypeRow* rows = AppTypeRows(count);
    ASSERT_EQ(count, 9);
    EXPECT_STREQ(rows[0].Name, "other");
    EXPECT_EQ(LookUpAppType("").AppTypeCode, 7);
    EXPECT_EQ(LookUpAppType("YARVEL").AppTypeCode, 7);
    EXPECT_EQ(LookUpAppType("Yarvel").SystemMode, 1);
}

// Qadrik has code 3, the same as Progress, and so the keys of the [Progress] section apply to it
// as well.
TEST_F(AppTypeTest, QadrikAndDataFlexSetTheirModesAndReadTheProgressKeys)
{
    Run("[Application]\nType=Qadrik\n[Progress]\nHanvor1=True\nuseTabShiftTab=True\n");
    EXPECT_TRUE(Families.QadrikMode);
    EXPECT_TRUE(Families.QadrikHTMLMenus);
    EXPECT_TRUE(Families.Hanvor1);
    EXPECT_TRUE(Families.useTabShiftTab);
    EXPECT_FALSE(Families.DataFlexMode);

    // Clears what the Qadrik run switched on, so that the false values expected below belong to
    // the DataFlex run.
    ResetFamiliesForTests();
    Run("[Application]\nType=DataFlex\n[Progress]\nHanvor1=True\n");
    EXPECT_TRUE(Families.DataFlexMode);
    EXPECT_FALSE(Families.QadrikHTMLMenus);
    EXPECT_FALSE(Families.Hanvor1);  // only for type 3
}

// Kelmar wins over the explicit useTabShiftTab=False in the file.
TEST_F(AppTypeTest, KelmarForcesTabShiftTabForProgress)
{
    Run("[Application]\nType=Progress\nKelmar=True\n[Progress]\nuseTabShiftTab=False\n");
    EXPECT_TRUE(Families.useTabShiftTab);
    EXPECT_TRUE(Families.KelmarLookupPanel);
}

// Yarvel ignores even an explicit True, while Marquen gets true without the key being there.
TEST_F(AppTypeTest, YarvelNeverTakesUserPromptStartAsMenuEnd)
{
    Run("[Application]\nType=Yarvel\n[Menus]\nUserPromptStartAsMenuEnd=True\n");
    EXPECT_FALSE(Families.UserPromptStartAsMenuEnd);
    ResetFamiliesForTests();
    Run("[Application]\nType=Marquen\n");
    EXPECT_TRUE(Families.UserPromptStartAsMenuEnd);  // default "True"
}

TEST_F(AppTypeTest, BlockModeWithUnibol)
{
    // The 5250 key turns on block mode and the switches that come with it, while the type keeps
    // its own code 2.
    Run("[Application]\nType=Unibol\n5250=True\n");
    EXPECT_EQ(Families.AppTypeCode, 2);
    EXPECT_TRUE(Families.BlockMode);
    EXPECT_TRUE(LogState.TextLogOnly);
    EXPECT_TRUE(Families.HTMLDataEntryMode);
    EXPECT_TRUE(Families.MenuFramesMode);
    EXPECT_TRUE(Families.ForceUpperCase);
    EXPECT_FALSE(Families.ShowMenuInputField);
    EXPECT_FALSE(Families.ExternalEmulatorMode);
    EXPECT_TRUE(EmulatorSetup.TerminalInactive);
}

TEST_F(AppTypeTest, VexmoorIsTheExternalEmulatorWithoutTextLogOnly)
{
    // Logging has to be on before the run, because the log file checked at the end is written
    // during it.
    LogState.LoggingEnabled = true;
    Run("[Application]\nType=Vexmoor\n");
    EXPECT_TRUE(Families.ExternalEmulatorMode);
    EXPECT_TRUE(Families.BlockMode);
    EXPECT_TRUE(Families.HTMLDataEntryMode);
    EXPECT_FALSE(LogState.TextLogOnly);
    EXPECT_TRUE(EmulatorSetup.TerminalInactive);
    // Asserted so that the file is read only when there is a name to read.
    ASSERT_FALSE(TextLogFileName().empty());
    EXPECT_FALSE(ReadWholeFile(TextLogFileName()).empty());  // the date line
}

TEST_F(AppTypeTest, NoBlockModeByDefault)
{
    Run("");
    EXPECT_FALSE(Families.BlockMode);
    EXPECT_FALSE(Families.HTMLDataEntryMode);
    EXPECT_FALSE(LogState.TextLogOnly);
    EXPECT_FALSE(EmulatorSetup.TerminalInactive);
}

TEST_F(AppTypeTest, SwitchesReadFromTheirSectionsOnlyWhenExactlyTrue)
{
    struct Case
    {
        const char* Section;
        const char* Key;
        // A pointer to member lets a row name the switch it expects, which the loop then reads
        // from the global Families.
        bool TFamilySwitches::*Switch;
    };
    // No row sets a Type, so all of them run with code 7. ProgressInplaceBrowseBtns therefore
    // shows that this key of the [Progress] section does not need type 3, unlike Hanvor1 above.
    const Case cases[] = {
        {"Menus", "MenuInDataEntryForm", &TFamilySwitches::MenuInDataEntryForm},
        {"HTML", "SubstituteFromCUI", &TFamilySwitches::SubstituteFromCUI},
        {"Application", "Drelling", &TFamilySwitches::DrellingSwitch},
        {"Application", "Pryda", &TFamilySwitches::PrydaSwitch},
        {"Application", "VarnelWorld", &TFamilySwitches::VarnelWorld},
        {"Colors", "useMultipleEditFieldColors", &TFamilySwitches::useMultipleEditFieldColors},
        {"Dialogs", "AppendCRtoDialogButton", &TFamilySwitches::AppendCRtoDialogButton},
        {"Grids", "ReturnGridCellContents", &TFamilySwitches::ReturnGridCellContents},
        {"Application", "Haskin", &TFamilySwitches::HaskinSwitch},
        {"Application", "Plavo", &TFamilySwitches::PlavoSwitch},
        {"Connection", "Trequaapp", &TFamilySwitches::Trequaapp},
        {"Application", "dastrel", &TFamilySwitches::DastrelSwitch},
        {"Application", "skerra", &TFamilySwitches::SkerraSwitch},
        {"Application", "Marlisk", &TFamilySwitches::MarliskSwitch},
        {"Borders", "showSBpanelOnLookup", &TFamilySwitches::showSBpanelOnLookup},
        {"menus", "AppendExtraCRtoMenuAction", &TFamilySwitches::AppendExtraCRtoMenuAction},
        {"Connection", "Quendra", &TFamilySwitches::QuendraSwitch},
        {"Connection", "ProgressNT", &TFamilySwitches::ProgressNT},
        {"Application", "Wang", &TFamilySwitches::UseWang},
        {"Progress", "ProgressInplaceBrowseBtns", &TFamilySwitches::ProgressInplaceBrowseBtns},
        {"Keys", "honorDEendKeyInCSmode", &TFamilySwitches::honorDEendKeyInCSmode},
        {"Application", "HTMLheaderForDE", &TFamilySwitches::HTMLheaderForDE},
    };
    for (const Case& c : cases) {
        for (const char* value : {"True", "true"}) {
            // Needed for each value, not just each row: a switch left on by "True" could otherwise
            // make the "true" run look wrong.
            ResetFamiliesForTests();
            Run(std::string("[") + c.Section + "]\n" + c.Key + "=" + value + "\n");
            EXPECT_EQ(Families.*c.Switch, std::string(value) == "True") << c.Key << "=" << value;
        }
    }
}

TEST_F(AppTypeTest, DependentSwitchesFollowTheirFamily)
{
    // useKeepAliveMsg only with Kelmar; trequaExtraLogging only with Trequa; DynamicMenus defaults on with
    // it.
    Run("[Application]\nuseKeepAliveMsg=True\n[Connection]\ntrequaExtraLogging=True\n");
    EXPECT_FALSE(Families.useKeepAliveMsg);
    EXPECT_FALSE(Families.trequaExtraLogging);
    // The file has no DynamicMenus key in either run, so false here and true below are the two
    // defaults.
    EXPECT_FALSE(Families.DynamicMenus);

    ResetFamiliesForTests();
    Run("[Application]\nKelmar=True\nuseKeepAliveMsg=True\n[Connection]\nTrequaapp=True\ntrequaExtraLogging="
        "True\n");
    EXPECT_TRUE(Families.useKeepAliveMsg);
    EXPECT_TRUE(Families.trequaExtraLogging);
    EXPECT_TRUE(Families.DynamicMenus);

    // comboboxAllowNew defaults off with Halbek only.
    ResetFamiliesForTests();
    Run("");
    EXPECT_TRUE(Families.comboboxAllowNew);
    ResetFamiliesForTests();
    // Set directly rather than through the file, and after the reset, which would clear it again.
    // The run then finds it already on when it chooses the default.
    Families.HalbekSwitch = true;
    Run("");
    EXPECT_FALSE(Families.comboboxAllowNew);
}

TEST_F(AppTypeTest, SettingsAndTheirConditions)
{
    Run("[Colors]\nkelmarNavTimeout=99\nCharEditorRegionAttr=7\n[InputFields]\nFieldNavigationTimeout=42\n"
        "[Application]\nReActivateFieldDelay=300\nGenericBrowseLookupStr=##L\n[IP Addresses]\n"
        "defaultTelnetPortNumber=2323\n");
    EXPECT_EQ(FamilySettings.kelmarNavTimeout, 1500);  // only with Kelmar
    // The 7 in the file does not take effect in this setup, just as the 99 for kelmarNavTimeout
    // does not.
    EXPECT_EQ(FamilySettings.CharEditorRegionAttr, 124);
    EXPECT_EQ(FamilySettings.FieldNavigationTimeout, 42);
    EXPECT_DOUBLE_EQ(FamilySettings.ReActivateFieldDelay, 300);
    // Not in the file, so this is the default, next to a ReActivateFieldDelay that was given.
    EXPECT_DOUBLE_EQ(FamilySettings.DeQueueKeysDelay1, 2000);
    EXPECT_EQ(FamilySettings.GenericBrowseLookupStr, "##L");
    EXPECT_TRUE(Families.UseGenericBrowseLookup);
    // The port is kept as text, not as a number.
    EXPECT_EQ(FamilySettings.defaultTelnetPortNumber, "2323");
    EXPECT_TRUE(FamilySettings.AngleNamePattern.Valid());
    // This pattern is built only when Astrel is on; the angle name pattern above needs no switch.
    EXPECT_FALSE(FamilySettings.AstrelMenuItemPattern.Valid());
}

TEST_F(AppTypeTest, NorbreckUsesItsOwnBrowseLookupText)
{
    // Norbreck replaces the "xyz" from the file with its own text. Of the two characters given for
    // the line, only the first is used.
    Run("[Application]\nNorbreck=True\nGenericBrowseLookupStr=xyz\nLKPhorzLineChar=-=\n");
    EXPECT_EQ(FamilySettings.GenericBrowseLookupStr, "@@@");
    EXPECT_TRUE(Families.UseGenericBrowseLookup);
    EXPECT_EQ(FamilySettings.LKPhorzLineChar, '-');
}

TEST_F(AppTypeTest, EmptyLineCharKeepsThePreviousOne)
{
    // Preset so that the result shows whether the value was left alone: an empty setting has no
    // first character to take.
    FamilySettings.LKPhorzLineChar = '=';
    Run("[Application]\nKelmar=True\nLKPhorzLineChar=\n");
    EXPECT_EQ(FamilySettings.LKPhorzLineChar, '=');
}

TEST_F(AppTypeTest, DateFormatReplacesTheShortDateFormatOnlyWhenGiven)
{
    FamilySettings.ShortDateFormat = "dd/MM/yyyy";
    Run("");
    EXPECT_EQ(FamilySettings.ShortDateFormat, "dd/MM/yyyy");
    EXPECT_TRUE(FamilySettings.SavedShortDateFormat.empty());
    // FamilySettings is deliberately carried over from the first run: the format in force before,
    // "dd/MM/yyyy", is what must turn up as the saved one.
    Run("[InputFields]\nDateFormat=yyyy-MM-dd\n");
    EXPECT_EQ(FamilySettings.ShortDateFormat, "yyyy-MM-dd");
    EXPECT_EQ(FamilySettings.SavedShortDateFormat, "dd/MM/yyyy");
}

TEST_F(AppTypeTest, AstrelPatternFindsMenuItems)
{
    Run("[Application]\nAstrel=True\n");
    ASSERT_TRUE(FamilySettings.AstrelMenuItemPattern.Valid());
    int start = 1;
    // The match begins at the blank after "Menu", position 5 counted from 1, and runs through the
    // blank after the dashes: blank, "12", two blanks, "--", blank, which makes 8.
    EXPECT_EQ(FamilySettings.AstrelMenuItemPattern.Search("Menu 12  -- Orders", start), 8);
    EXPECT_EQ(start, 5);
    // Search moved start to 5, so it is set back before the next text is searched from its
    // beginning. There "<Progress Name>" is 15 characters long with its brackets.
    start = 1;
    EXPECT_EQ(FamilySettings.AngleNamePattern.Search("x <Progress Name> y", start), 15);
}

TEST_F(AppTypeTest, WyndIsSetUpFromTheStartOfTheSession)
{
    // PasswordConfig and DEResizeable are given as False to show that Wynd forces them on here
    // too, without a call to ReadApplicationSwitches in the test.
    Run("[Application]\nWynd=True\nWyndDialog1=True\nPasswordConfig=False\nDEResizeable=False\n"
        "UseDisabled=True\n");
    EXPECT_TRUE(Families.WyndSwitch);
    // What the reload's rows give the family, from the start too.
    EXPECT_TRUE(AppSwitches.PasswordConfig);
    EXPECT_TRUE(AppSwitches.DEResizeable);
    EXPECT_TRUE(AppSwitches.UseDisabled);
    EXPECT_EQ(AppSwitches.BackupInField, "<LEFT>");
    EXPECT_TRUE(AppSwitches.BackupInFieldSet);
    EXPECT_TRUE(Families.ForceWhiteBG4ScreenPrint);  // the family's default
    EXPECT_DOUBLE_EQ(FamilySettings.ReActivateFieldDelay, 2000);
    EXPECT_TRUE(FamilySettings.WyndDialogPrintScreenBtn);
    EXPECT_TRUE(FamilySettings.WyndDialog1);
    // WyndDialog4 is not in the file: the family switch alone does not turn it on, and neither
    // does WyndDialog1.
    EXPECT_FALSE(FamilySettings.WyndDialog4);
    EXPECT_EQ(FamilySettings.WyndFieldAttribute, 15);
    EXPECT_EQ(FamilySettings.WyndChoicePattern, "(*/*)");
}

TEST_F(AppTypeTest, TolvaAndTheOtherSwitchesAtTheStartOfTheSession)
{
    // Tolva's message position is filled in during set-up, with the same defaults of 16 and 65
    // that the reload gives. The other three keys are True in the file, so the false values below
    // show that set-up passed them over.
    Run("[Application]\nTolva=True\nPasswordConfig=True\nDEResizeable=True\nPelkapp=True\n");
    EXPECT_TRUE(Families.TolvaSwitch);
    EXPECT_EQ(AppSwitches.DialogMsgBottom, 16);
    EXPECT_EQ(AppSwitches.DialogMsgRight, 65);
    // Without Wynd these wait for the reload, as every other switch of its table does.
    EXPECT_FALSE(AppSwitches.PasswordConfig);
    EXPECT_FALSE(AppSwitches.DEResizeable);
    EXPECT_FALSE(Families.Pelkapp);
    EXPECT_FALSE(Families.SwitchesReloaded);
}

TEST_F(AppTypeTest, SupportSwitchesGoToTheLog)
{
    // The two report switches go to LogState and IgnoreFocusError to Families. "no" counts as off
    // because it is not "True".
    Run("[Support]\nAutoEmailErrorRpt=True\nAutoEmailFocusRpt=False\nIgnoreFocusError=no\n");
    EXPECT_TRUE(LogState.AutoEmailErrorRpt);
    EXPECT_FALSE(LogState.AutoEmailFocusRpt);
    EXPECT_FALSE(Families.IgnoreFocusError);
}

}  // namespace
