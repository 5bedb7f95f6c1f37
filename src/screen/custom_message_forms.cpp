// Custom message forms and in-screen combo boxes: recognisers that run on every fresh screen.
#include "screen/custom_message_forms.h"

#include "customforms/cde_message_forms.h"
#include "hostcmd/touch_control.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/string_list.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/paths.h"
#include "services/records/current_screen.h"
#include "services/screen_helpers.h"
#include "services/special_fields.h"
#include "services/variables.h"
#include "session/idle_step.h"

#include <algorithm>
#include <exception>
#include <vector>

TCustomMessageFormsState CustomMessageForms;

namespace {

// Only the first 80 columns carry combo-box markers.
constexpr int MarkerColumns = 80;
// The prompt of a message box is never looked for above this row: the rows above are the host's title.
constexpr int TopPromptRow = 3;

void QueueTouchCommand(TGUIform& form, int action, const std::string& fieldID, int num1)
{
    tTouchControl& t = NewTouchControl;
    t.FieldID = fieldID;
    t.Action = static_cast<unsigned char>(action);
    t.Num1 = num1;
    t.Num2 = 0;
    t.Text1.clear();
    t.Text2.clear();
    form.addToTouchControl();
}

// One kind of host message box and the custom form that stands in for it.
struct TMessageKind
{
    const char* Prompt;
    TCustomMsgBox TCustomMessageFormsState::*Box;
    int Mark;  // the form's message-form mark, also the mode touch command 26 opens it in
    const char* FormVariable;
    const char* LogText;
    const char* HideLogText;
};

const TMessageKind YesNoKind{"(Y/N):",
                             &TCustomMessageFormsState::CustomYNmsgBox,
                             CDEYesNoMsgFormMark,
                             "QL-YNmsgForm",
                             "CustomYNmsg:",
                             "Hide-customYesNoMsgForm"};
const TMessageKind ProgressKind{"<OK>",
                                &TCustomMessageFormsState::CustomProgressMsgBox,
                                CDEProgressMsgFormMark,
                                "QL-ProgMsgForm",
                                "CustomProgressMsg:",
                                "Hide-customProgressMsgForm"};

void HideMessageForm(TGUIform& form, const TMessageKind& kind)
{
    CustomMessageForms.*kind.Box = TCustomMsgBox{};
    if (CDEMessageForms.MarkInFront != kind.Mark) return;
    CDEMessageForms.MarkInFront = CDENoMessageFormMark;
    toLog(kind.HideLogText);
    QueueTouchCommand(form, TouchCloseSubForm, std::string(), 0);
}

void HandleMessageBox(TGUIform& form, const TMessageKind& kind)
{
    int row = 0, col = 0;
    for (int r = CurrScreenRowsInUse(); r >= TopPromptRow && row == 0; --r) {
        const std::size_t at = ModelRowText(r, MaxScreenCols).find(kind.Prompt);
        if (at == std::string::npos) continue;
        row = r;
        col = static_cast<int>(at) + 1;
    }
    if (row == 0) {
        HideMessageForm(form, kind);
        return;
    }
    const TBoxAroundPos around = FindBoxAroundPos(row, col);
    if (!around.Found) {
        HideMessageForm(form, kind);
        return;
    }
    const TCustomMsgBox box{around.Top, around.Bottom, around.Left, around.Right, row};
    if (box == CustomMessageForms.*kind.Box) return;
    HideMessageForm(form, kind);
    CustomMessageForms.*kind.Box = box;

    std::string file;
    GetQLvariable(kind.FormVariable, file);
    if (!IsAbsolutePath(file)) file = Folders.FormFolder + file;
    // The box stays remembered: no new try until it changes.
    if (!pf::FileExists(file)) return;
    toLog(std::string(kind.LogText) + std::to_string(box.Top) + ";" + std::to_string(box.Bottom) + ";" +
          std::to_string(box.Left) + ";" + std::to_string(box.Right) + ";" + std::to_string(box.Row));
    QueueTouchCommand(form, TouchShowSubForm, file, kind.Mark);
}

// The marker's name becomes part of a file name: it must stay a plain file in the choice folder.
std::string ComboboxFolder()
{
    return pf::AppDir() + "\\customComboboxes\\";
}

// The choice file's first line written over the marker so that it ends where the marker ends; a longer
// line reaches to the left over the host's text, but never before column 1.
void ShowInPlaceOfMarker(int row, int markerEnd, const std::string& shown)
{
    const int first = markerEnd - static_cast<int>(shown.size()) + 1;
    for (int c = std::max(first, 1); c <= markerEnd; ++c)
        Screen.CurrScreenChars(row, c) =
            static_cast<unsigned char>(shown[static_cast<std::size_t>(c - first)]);
}

// One marker whose choice file exists: the file's first line takes the marker's place, its other lines
// become the choices of definition n. False, logged, when the file cannot be read.
bool MakeCombobox(const std::string& name, const std::string& choiceFile, int row, int markerEnd,
                  std::size_t width, int n, TSpecialDataEntryField& d)
{
    std::string bytes;
    if (!pf::ReadFileBytes(choiceFile, bytes)) {
        toLog("ISCB-" + name + "-Unreadable");
        return false;
    }
    pf::TStringList lines;
    lines.SetText(bytes);
    std::string shown = lines[0];
    if (shown.size() < width) shown.insert(0, width - shown.size(), ' ');
    ShowInPlaceOfMarker(row, markerEnd, shown);
    lines.Delete(0);
    const std::string listFile = ComboboxFolder() + "xyz-" + std::to_string(n) + ".txt";
    if (!pf::WriteFileBytes(listFile, lines.Text())) toLog("ISCB-xyz-" + std::to_string(n) + "-NotWritten");
    d.InUse = 1;
    d.Label = shown;
    d.LabelPosition = "Left";
    d.EntryNumber = n;
    d.Delimiter = ";";
    d.IgnoreLines = 0;
    d.SourcePath = listFile;
    return true;
}

}  // namespace

void HideCustomYesNoMsgForm(TGUIform& form)
{
    HideMessageForm(form, YesNoKind);
}

void HideCustomProgressMsgForm(TGUIform& form)
{
    HideMessageForm(form, ProgressKind);
}

void TGUIform::handleYNmsgs()
{
    HandleMessageBox(*this, YesNoKind);
}

void TGUIform::handleProgressMsgs()
{
    HandleMessageBox(*this, ProgressKind);
}

void TGUIform::handleInScreenComboboxes()
{
    TCustomMessageFormsState& s = CustomMessageForms;
    const std::string& start = s.InScreenComboboxStartPattern;
    const std::string& end = s.InScreenComboboxEndPattern;
    if (start.empty() || end.empty()) return;
    TSpecialFieldsState& dd = SpecialFields;
    try {
        const int loaded = std::clamp(dd.DDCount, 0, static_cast<int>(dd.SpecialDataEntryFields.size()));
        std::vector<TSpecialDataEntryField> made;
        bool tableFull = false;
        const int rows = CurrScreenRowsInUse();
        for (int r = 1; r <= rows && !tableFull; ++r) {
            std::string line = ModelRowText(r, MarkerColumns);
            std::size_t from = 0;
            for (;;) {
                const std::size_t p = line.find(start, from);
                if (p == std::string::npos) break;
                const std::size_t restAt = p + start.size();
                const std::size_t e = line.find(end, restAt);
                if (e == std::string::npos) break;
                const std::string name = line.substr(restAt, e - restAt);
                const std::size_t width = start.size() + name.size() + end.size();
                toLog("ISCB-" + name);
                const std::string choiceFile = ComboboxFolder() + name + ".txt";
                if (BareHostFileName(name).empty()) {
                    toLog("ISCB-" + name + "-BadName");
                } else if (!pf::FileExists(choiceFile)) {
                    toLog("ISCB-" + name + "-DoesNotExist");
                } else if (loaded + s.ISCBCount + 1 > MaxSpecialDataEntryFields) {
                    toLog("ISCB-TooManyComboboxes");
                    tableFull = true;
                    break;
                } else {
                    const int n = loaded + s.ISCBCount + 1;
                    TSpecialDataEntryField d;
                    if (MakeCombobox(name, choiceFile, r, static_cast<int>(p + width), width, n, d)) {
                        ++s.ISCBCount;
                        made.push_back(std::move(d));
                    }
                }
                // Searching on after the marker finds each marker once, whatever blanks the patterns hold.
                line.replace(p, width, width, ' ');
                from = p + width;
            }
        }
        // The combo boxes of the last refresh give their numbers to this one's.
        dd.SpecialDataEntryFields.resize(static_cast<std::size_t>(loaded));
        for (TSpecialDataEntryField& d : made)
            dd.SpecialDataEntryFields.push_back(std::move(d));
        dd.DDdefCount = static_cast<int>(dd.SpecialDataEntryFields.size());
    } catch (const std::exception&) {
        toLog("Exception-handleInScreenComboboxes");
    }
}

void ResetCustomMessageFormsForTests()
{
    CustomMessageForms = TCustomMessageFormsState{};
}
