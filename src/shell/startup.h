#pragma once
// The program's start-up: the only code that runs before the message loop, and the one instance of each
// form it creates.
//
// In order: the application folder, this machine's address and name, the configuration package
// (slvnConfig.dat beside the executable, unpacked into the folder), the command line's choice of the
// configuration file, the terminal fonts, the configuration files, the splash, the start values and the
// fourteen forms, then the message loop. Each failure before the loop shows its message and ends the
// program without creating a form.
//
// For measurements: with the environment variable SELVANE_QUIT_AFTER_SHOW set (to anything), the program
// ends as soon as the intro form has been shown (the loop's first pass after its show).
#include "services/records/startup_values.h"

#include <string>
#include <vector>

class TIntroForm;
class TGUIform;
class TConfigureForm;
class TExitWarningForm;
class TLowLevelPWDform;
class TDataEntryForm;
class TFirstImageForm;
class TSecondImageForm;
class TSetColorDetailsForm;
class TContinueForm;
class TBrowseForm;
class TSLForm;
class TIDandPasswordForm;
class TgetNewPasswordForm;

// The one instance of each start-up form; null until the form is created.
struct TStartupForms
{
    TIntroForm* IntroForm = nullptr;  // the main form: closing it ends the program
    TGUIform* GUIform = nullptr;
    TConfigureForm* ConfigureForm = nullptr;
    TExitWarningForm* ExitWarningForm = nullptr;
    TLowLevelPWDform* LowLevelPWDform = nullptr;
    TDataEntryForm* DataEntryForm = nullptr;
    TFirstImageForm* FirstImageForm = nullptr;
    TSecondImageForm* SecondImageForm = nullptr;
    TSetColorDetailsForm* SetColorDetailsForm = nullptr;
    TContinueForm* ContinueForm = nullptr;
    TBrowseForm* BrowseForm = nullptr;
    TSLForm* SLForm = nullptr;
    TIDandPasswordForm* IDandPasswordForm = nullptr;
    TgetNewPasswordForm* getNewPasswordForm = nullptr;
};
extern TStartupForms Forms;

class TFormNewSplash;
// The splash the start-up showed, while it still exists; the intro form's first show frees it.
TFormNewSplash* StartupSplash();
void FreeStartupSplash();

// What the process was started with.
struct TProcessStart
{
    std::string ExeFolder;          // the executable's folder
    std::string ExeName;            // the caption of the boxes shown before the application has a title
    std::vector<std::string> Args;  // the arguments after the program's name
};

// The command line's choice: an argument holding "title=" anywhere, in any letter case, gives the window
// title (the text after it, blanks trimmed; the last such argument wins); the first other argument names
// the configuration file, later ones are ignored.
struct TCommandLine
{
    bool HasWindowTitle = false;
    std::string WindowTitle;
    bool HasConfigName = false;
    std::string ConfigName;
};
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The contact sentence of the package messages, a setting of the build.
extern const char* const StartupContactSentence;

// The package step: unpacks AppDir\slvnConfig.dat into the application folder. False (after its message,
// with StartupStopped set and the application told to terminate) when the package is missing, its key
// cannot be set up, or the archive in it is corrupt or cannot be unpacked.
bool PrepareStartupConfig(const std::string& exeName);
// Sets ConfigFileName from the command line's choice, or shows why there is none and sets ConfigMissing.
void ChooseConfigFile(const TCommandLine& commandLine);
// TerminalFont80Present and TerminalFont132Present from the installed font families (exact names).
void CheckTerminalFonts();
// Registers AppDir\QL.fon when a terminal font is missing; a font still missing then gets a monospace
// font as its stand-in. A file that cannot be registered changes nothing else.
void RegisterTerminalFonts();
// The start values of the program-wide variables that other subsystems own.
void GiveStartValues();
// Creates the fourteen forms in their fixed order, each running its creation handler inside its creation.
void CreateStartupForms();

// Everything before the message loop; true when the forms exist and the loop is to run.
bool StartupSteps(const TProcessStart& start);
// The whole main block: the steps, the message loop, the end. The process's exit code.
int RunStartup(const TProcessStart& start);

// Back to the values before start-up, the forms forgotten (tests).
void ResetStartupForTests();
