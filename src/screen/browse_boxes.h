#pragma once
// Browse boxes: framed, scrollable record lists that some host families draw on ordinary screens. The
// detectors record the box in the lookup model's browse rectangle and raise the lookup flags; two Trequa
// box styles get the form's scroll bar (SBpanel) on the sub-window panel that shows the box.
#include <string>

class TGUIform;

struct TBrowseBoxes
{
    // The last Kelmar announcement's three numbers and the text of its box's top row.
    int KelmarBrowseN = 0, KelmarBrowseRow = 0, KelmarBrowseCol = 0;
    std::string KelmarBrowseTitle;
    // Rows a record takes in the browse list (generic browse digit, Kelmar count); 0 none.
    int LKPItemRows = 0;
    // Top row of the Trequa scrolling box (its ":::" marker row), set by the Trequa screen update.
    int TrequaScrollBarTRow = 0;
};
extern TBrowseBoxes BrowseBoxes;

// The Kelmar browse announcement "^n r c" in a text (the status row's first 80 characters).
bool MatchBrowsePrompt(const std::string& text, int& n, int& r, int& c);

// TDataEntryForm.FindKelmarBrowse and FindQueskBrowseBox: the Kelmar and Quesk browse boxes.
void FindKelmarBrowse();
void FindQueskBrowseBox();
// TDataEntryForm.handleGenericBrowseLookup: the box marked by GenericBrowseLookupStr and a digit.
void handleGenericBrowseLookup(bool& valid);
// The generic browse lookup's step: the lookup handled while it is pending, its end, the closing of the
// lookup panel when its marker text has left the screen, and the lookup on a changed screen.
void GenericBrowseLookupStep(TGUIform& form);
// Forgets the Kelmar browse (the panel was hidden), so the same announcement counts as new again.
void ForgetKelmarBrowse();

// The Trequa family's scroll bars: TDataEntryForm.showTrequabrowseScrollBar and showTrequascrollBar.
void showTrequabrowseScrollBar();
void showTrequascrollBar();
// TDataEntryForm.SBpanelHide.
void SBpanelHide();
// The scroll bar's events (y within the clicked control).
void SBimageMouseUp(int y);
void SBthumbMouseUp(int y);
void SBupBtnClick();
void SBdownBtnClick();
// The scroll bar made the lookup panel's (tag 3), or attached to the sub-window panel of a Trequa box
// (tag 1 browse box, 2 scrolling box).
void SBpanelOnLookupPanel();
int SBimageTag();
bool SBpanelVisible();

class QWidget;
struct TScrollBarControls
{
    QWidget* SBpanel = nullptr;
    QWidget* SBimage = nullptr;
    QWidget* SBupBtn = nullptr;
    QWidget* SBdownBtn = nullptr;
    QWidget* SBthumb = nullptr;
};
// The scroll bar's widgets on the data-entry form (made on first use; null without a form).
TScrollBarControls* ScrollBarControls();

void ResetBrowseBoxesForTests();
