#pragma once
// Settings and neighbouring state that the field, box and line finders read, gathered here until their
// owners (the data-entry form, session start, the host command channels, the Trequa hybrid screens) are
// built; each owner then takes its members over. ReadFinderSettings reads the configuration keys the
// finders depend on, with the defaults the finders assume.
#include <string>
#include <vector>

struct TFinderSettings
{
    // [Application] inhibitAutoGUIcomponentsOnDEform: the whole field search is off.
    bool inhibitAutoGUIcomponentsOnDEform = false;
    // [Colors] TrimbelColor: input fields are the cells of colour byte 63.
    bool TrimbelColor = false;
    // [Keys] EditFieldType: "Inverse" 0, "Underline" 1, "Bold" 2, "Bracket" 3, anything else 4.
    int EditFieldType = 4;
    // [Keys] EditFieldBracket: first character opens a bracketed field, third character closes it.
    std::string EditFieldBracket;
    // First and last rows searched (session start; [Keys] DELastRow).
    int FirstDERow = 1;
    int DELastRow = 24;
    bool PutDERow1inTitleBar = false;  // [Keys]
    // [InputFields] inputFieldIgnoreRows: rows 1..25 the colour finder skips ([0] unused).
    bool InputFieldIgnoreRows[26] = {};
    // [Colors] EditFieldNormal: colour given to every new field's edit box.
    unsigned EditFieldNormal = 0xC0C0C0;
    // [Keys] MaxGap: largest gap within one column group.
    int MaxGap = 2;
    // Extended-attribute value of a Trequa editor region (the data-entry form's parameters).
    int InputFieldAttribMask = 0;
    bool TypeAheadMode = false;       // [Application]
    bool UseBackGroundImage = false;  // [Images]
    bool NewDropdownModel = false;    // [Keys] newDropDownModel
    // Labels shown bold in front of their field: [Keys] DDLabel<m> of the drop-down definitions m = 1..100
    // whose DDEnabled<m> and DDBold<m> are both "True".
    std::vector<std::string> BoldLabels;
    // [Borders] keys of the data-entry form.
    bool usePanelsForSubWindows = true;
    bool UsePanelsAndLineDraws = false;
    bool UseBeveledLines = true;  // the form holds it on whatever the ini says
    bool newJovik = false;        // [Connection]

    // State of the data-entry form.
    bool CondensedMode = false;  // 132-column condensed mode
    bool ShowTheCaret = false;   // the host cursor is shown as a caret
    bool CaretWanted = false;    // the host asked for the caret (CURSOR+): the windowed terminal and "mqinit" show it so
    bool PelkMenuShown = false;
    bool RawTermPanelMode = false;
    // A Wynd question stands as the prompt bar (the recogniser found it on row 24): the colour finder
    // then leaves row 24 to it.
    bool WyndPromptShowing = false;
    // The Wynd host asks which field to change (the build pass reads its change prompts): the fields
    // may be edited, and a click on a field number answers the question.
    bool WyndFieldsEnabled = false;
    bool MQIndexSearchFound = false;
    bool UnibolFieldListChanged = false;
    bool QadrikMenuSelectionInputFieldPending = false;

    // Field lists the host sends (in-band packets, data tunnel).
    bool UnibolMode = false;
    std::string UnibolFieldList;
    std::string ZebrinFieldList;
};
extern TFinderSettings FinderSettings;

// Reads the keys above from the configuration file (Families and the trigger settings must be read
// first: FirstDERow and EditFieldType depend on family switches).
void ReadFinderSettings();
// PutDERow1inTitleBar and FirstDERow as configured; the raw terminal view's end reads them again because
// its start overrode them.
void ReadTitleRowSettings();
// [InputFields] inputFieldIgnoreRows: comma-separated rows; rows set earlier stay set. An item that is
// not a number stops the reading and is logged.
void ReadInputFieldIgnoreRows();

void ResetFinderSettingsForTests();
