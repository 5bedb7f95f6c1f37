/*
 * Runs the bar of function buttons on the data entry form. Definitions are loaded from the ini
 * file or a tab-separated file into DEButtonDefs. For a screen, InitDEbtns frees the button slots,
 * fills them again and lays them out. A button's tag ties it to its meaning: UseSlot stores it and
 * DEbtnClick reads it back to choose the keys to send. Slot state and the count of filled slots
 * live in DEButtons. DEReadButtonSettings must run before DEInitDEbtnComponentIndexes, because the
 * graphic-button setting decides which kind of widget a slot holds.
 */
#include "dataentry/input/de_buttons.h"
#include "dataentry/input/de_input_services.h"

#include "customforms/cde_idle_services.h"
#include "customforms/cde_start_services.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_html_views.h"
#include "dataentry/build/de_selection.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_input_state.h"
#include "dataentry/input/user_menus.h"
#include "hostcmd/mq_host_buttons.h"
#include "hostcmd/mq_popups.h"
#include "navigation/debtn_order.h"
#include "navigation/strip_menu_pages.h"
#include "platform/app/application.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/pattern.h"
#include "platform/text/qt_text.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "services/config_files.h"
#include "services/controls/colours.h"
#include "services/controls/grad_btn.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/key_tokens.h"
#include "services/logging.h"
#include "services/manuals_dialog.h"
#include "services/message_boxes.h"
#include "services/not_yet_built.h"
#include "services/paths.h"
#include "services/records/current_screen.h"
#include "services/records/de_button_defs.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "services/text_files.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "session/update_curr_screen.h"

#include <QBitmap>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cctype>

// Shared by the whole unit. The slot arrays are used from index 1 to DEbtnSlotCount, so slot
// numbers are 1-based and 0 can mean "no slot".
TDEButtonsState DEButtons;

namespace {

// Windows virtual key codes, handed to GetKeySequence to get the text that the session sends for
// that key.
constexpr int VK_PRIOR = 33;
constexpr int VK_NEXT = 34;
constexpr int VK_LEFT = 37;
constexpr int VK_RIGHT = 39;
constexpr int RowPitch = 19;  // button height 18 + 1

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

std::string Num(int value)
{
    return std::to_string(value);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool YesNo(const std::string& lowered)
{
    return lowered == "yes" || lowered == "no";
}

// Empty text is dropped here, so callers can pass the result of a key lookup unchecked. Without a
// TGUIform the text goes nowhere.
void Send(const std::string& text)
{
    if (text.empty()) return;
    if (TGUIform* gui = pf::Application().FindForm<TGUIform>()) gui->OutputString(text);
}

// The first `width` characters of screen row r.
std::string RowText(int r, int width = 80)
{
    // Columns count from 1 on the screen but from 0 in the returned string, so a find() result
    // needs + 1 to become a column.
    std::string text;
    for (int c = 1; c <= width; ++c)
        text += static_cast<char>(Screen.CurrScreenChars(r, c));
    return text;
}

// ---- the definitions' messages ----------------------------------------------------------------------

const char* const RestartAndCorrect = "Please restart this program and click on \"Application Configuration Table\", "
                                      "then click on the \"Function Buttons\" tab and correct the problem.";
const char* const ClickAndCorrect = "Please click on \"Application Configuration Table\", "
                                    "then click on the \"Function Buttons\" tab and correct the problem.";

// Gives "1st", "12th" or "23rd" for the messages below.
std::string Nth(int i)
{
    return Num(i) + OrdinalSuffix(i);
}

void ErrorA(int i)
{
    ShowMessageText("The \"Always Enable?\" value for the " + Nth(i) +
                    " Function Key must be either \"Yes\" or \"No\".\r\r" + RestartAndCorrect);
}
void ErrorB(int i)
{
    ShowMessageText("The \"Case Sensitive?\" value for the " + Nth(i) +
                    " Function Key must be either \"Yes\" or \"No\".\r\r" + RestartAndCorrect);
}
void ErrorC(int i)
{
    ShowMessageText("The \"Terminal Row\" value for the " + Nth(i) + " Function Button is invalid.\r\r" +
                    ClickAndCorrect);
}
void ErrorD(int i)
{
    ShowMessageText("The \"Unique Identifying String\" value for the " + Nth(i) +
                    " Function Button is blank.\r\r" + ClickAndCorrect);
}
void ErrorE(int i)
{
    ShowMessageText("The \"Button Label\" value for the " + Nth(i) + " Function Key is blank.\r\r" +
                    RestartAndCorrect);
}
void ErrorF(int n)
{
    ShowMessageText("The specified Function Key \"F" + Num(n) +
                    " does not \rhave a valid keyboard mapping.\r\r"
                    "Please restart this program and click on \"Application Configuration Table\", "
                    "then click on the \"Function Keys and Buttons\" tab and then "
                    "click on the \"Set Keyboard Mapping\" button and correct the problem.");
}

// The checks of one definition after its key text and erase flag: false stops the load.
struct TDefinitionTexts
{
    // The texts as read from either source. Always and CaseSensitive must already be lower case,
    // because CheckDefinition compares them with "yes" and "no" exactly.
    std::string KeyText, Always, CaseSensitive, IDString, Label, Hint;
    // -1 means no usable row was given. CheckDefinition accepts that just for a definition that is
    // always enabled.
    int Row = -1;
};

// Stop ends the whole load, while Skip loses this one definition and lets the load go on with the
// next.
enum class TCheck { Ok, Stop, Skip };

// Copies the texts into d in the order they are checked and shows a message at the first bad one.
// Both loaders use it, so the ini file and the key file follow the same rules. EraseID is not
// touched: the caller sets it beforehand.
TCheck CheckDefinition(int i, TDEbtnInfoType& d, const TDefinitionTexts& t)
{
    // Set at the start and taken back on each failing path, so a new check that fails must clear
    // it too.
    d.Valid = true;
    if (!YesNo(t.Always)) {
        d.Valid = false;
        ErrorA(i);
        return TCheck::Stop;
    }
    d.Always = t.Always == "yes";
    d.Row = t.Row;
    d.Hint = t.Hint;
    if (!YesNo(t.CaseSensitive)) {
        d.Valid = false;
        ErrorB(i);
        return TCheck::Stop;
    }
    d.CaseSensitive = t.CaseSensitive == "yes";
    d.IDString = t.IDString;
    // Row and identifying string serve to recognise the screen a button belongs to, so an always
    // enabled button may leave both out.
    if (!d.Always) {
        // Row 0 passes: initProgressBrowseBtns takes it as "no particular row". The default of -1
        // fails here.
        if (d.Row < 0 || d.Row > Screen.ScreenRows) {
            d.Valid = false;
            ErrorC(i);
            return TCheck::Stop;
        }
        if (d.IDString.empty()) {
            d.Valid = false;
            ErrorD(i);
            return TCheck::Stop;
        }
    }
    d.Label = t.Label;
    if (d.Label.empty()) {
        d.Valid = false;
        ErrorE(i);
        return TCheck::Stop;
    }
    // Receives the number of the function key without a mapping, for the message of ErrorF.
    int missing = 0;
    if (!ProcessDEbtnKeyText(d, t.KeyText, missing)) {
        // Only this definition is lost: the later ones keep their own keys.
        d.Valid = false;
        ErrorF(missing);
        Log("DEbtn-NoFunctionKeyMapping=" + Num(i));
        return TCheck::Skip;
    }
    return TCheck::Ok;
}

// Splits at each tab and keeps empty parts, so a part's index is its column. A line that starts
// with a tab gives an empty part 0: "\t7\tF" becomes "", "7", "F". The result has at least one
// part, even for an empty line.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t at = line.find('\t', from);
        parts.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return parts;
}

bool AllDigits(const std::string& s, int& value)
{
    // Nine digits at most keep the sum within a 32-bit int: 999999999 fits, while ten digits could
    // overflow.
    if (s.empty() || s.size() > 9) return false;
    // On a bad character value is left holding the digits read so far, so callers may use it only
    // after a true result.
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// AllDigits with an optional sign: "-12" gives -12, while a lone "-" fails because no digits
// follow. Here value is written on success alone.
bool IntegerText(const std::string& s, int& value)
{
    size_t i = 0;
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        i = 1;
    }
    int v = 0;
    if (!AllDigits(s.substr(i), v)) return false;
    value = negative ? -v : v;
    return true;
}

// Loads the definitions from the tab-separated file instead of the ini keys. Part 1 of a line is
// the button's number, parts 2 to 9 hold key text, label, always, identifying string, case
// sensitive, row, hint and erase flag.
void FastInitDEbtnsInfo()
{
    TDEButtonDefs& defs = DEButtonDefs;
    toLog("FastInitDEbtns-start");
    // Every entry is made invalid before reading, because a missing file or a bad line ends the
    // load early and must not leave earlier definitions active.
    for (TDEbtnInfoType& d : defs.DEbtns) {
        d.Valid = false;
        d.HostDefined = false;
        d.Row = -1;
    }
    const std::string path = pf::AppDir() + "\\3" + Startup.ConfigFileName;
    if (!pf::FileExists(path)) {
        ShowMessageText("File " + path + " not found.  Please exit the application.");
        return;
    }
    TTextFile f;
    bool ok = false;
    assignAndResetTextFile(f, path, ok);
    if (!ok) return;
    while (!f.Eof()) {
        std::string line = f.ReadLn();
        if (line.size() > 255) line.resize(255);
        // The table ends at the first line that does not begin with a tab, or at an empty one.
        if (line.empty() || line[0] != '\t') break;
        std::vector<std::string> p = SplitTabs(line);
        // Pads a short line with empty parts, so that the fixed indexes up to p[9] below exist.
        p.resize(std::max<size_t>(p.size(), 11));
        int n = 0;
        if (!IntegerText(p[1], n)) {
            ShowMessageText("1-Invalid DEBtns info = " + line);
            break;
        }
        // The file counts from 1 and the array from 0: number 1 fills entry 0.
        const int i = n - 1;
        if (i < 0 || i > defs.High()) {
            toLog("2-Invalid DEBtns info = " + line);
            break;
        }
        TDEbtnInfoType& d = defs.DEbtns[static_cast<size_t>(i)];
        // Stored before the skip below, since a line with no key text still counts as a definition
        // when its erase flag is set.
        d.EraseID = Lower(p[9]) == "yes";
        if (p[2].empty() && !d.EraseID) continue;
        TDefinitionTexts t;
        t.KeyText = p[2];
        t.Label = p[3];
        t.Always = Lower(p[4]);
        t.IDString = p[5];
        t.CaseSensitive = Lower(p[6]);
        int row = 0;
        // A row text that is not all digits, such as "-3" or an empty one, leaves t.Row at -1,
        // which fails the check unless the button is always enabled.
        if (AllDigits(p[7], row)) t.Row = row;
        t.Hint = p[8];
        // Breaking out rather than returning lets the file be closed. A Skip result simply goes on
        // to the next line.
        if (CheckDefinition(i, d, t) == TCheck::Stop) break;
    }
    f.Close();
    toLog("FastInitDEbtns-end");
}

// ---- the slot buttons -------------------------------------------------------------------------------

TGradBtn* PlainSlotButton(int n)
{
    // The widget is looked up through its component index on each call, so
    // DEInitDEbtnComponentIndexes must have filled the indexes first. A component of another class
    // gives null.
    const TDataEntryForm* form = DataEntryForm();
    if (!form || n < 1 || n > DEbtnSlotCount) return nullptr;
    return qobject_cast<TGradBtn*>(form->Component(DEButtons.DEbtnsComponents[n].ComponentIndex));
}

QPushButton* GraphicSlotButton(int n)
{
    if (n < 1 || n > DEbtnSlotCount) return nullptr;
    return DEButtons.DEbtnLocations[n].Button.data();
}

// A TGradBtn has a Tag field of its own, while a QPushButton carries the number as a dynamic Qt
// property. ButtonTag must read it from the same place. Null is ignored.
void SetButtonTag(QWidget* b, int tag)
{
    if (auto* g = qobject_cast<TGradBtn*>(b))
        g->Tag = tag;
    else if (b)
        b->setProperty("Tag", tag);
}

// Counterpart of SetButtonTag. Null or an unset property reads as 0, which is also a valid
// definition index, so DEbtnClick checks its sender before asking.
int ButtonTag(const QWidget* b)
{
    if (const auto* g = qobject_cast<const TGradBtn*>(b)) return g->Tag;
    return b ? b->property("Tag").toInt() : 0;
}

// The first free slot with a button, 0 none.
int FreeSlot()
{
    // Searching from slot 1 upwards fills the slots without gaps when they all have buttons, which
    // LayoutBtns relies on: it places slots 1 to DEbtnCount.
    for (int n = 1; n <= DEbtnSlotCount; ++n) {
        const TDEbtnsComponentsType& s = DEButtons.DEbtnsComponents[n];
        if (!s.InUse && s.ComponentIndex >= 0) return n;
    }
    return 0;
}

// A label with an accelerator mark gets a blank on both sides: "&Save" becomes " &Save ", while
// "Save" stays as it is.
QString PlainCaption(const std::string& label)
{
    const std::string caption = label.find('&') != std::string::npos ? " " + label + " " : label;
    return pf::FromCp1252(caption);
}

// Graphic mode: the picture named by the label, the label itself when there is none.
void FillGraphicSlot(int n, const TDEbtnInfoType& d)
{
    // GlyphFile remembers the picture the button already shows, with "nil" for none. Picture, text
    // and hint are changed just where they differ, so a rebuild for the next screen does not load
    // the same file again.
    QPushButton* b = GraphicSlotButton(n);
    TDEbtnsComponentsType& slot = DEButtons.DEbtnsComponents[n];
    if (!b) return;
    const QString hint = pf::FromCp1252(d.Hint);
    if (b->toolTip() != hint) b->setToolTip(hint);
    std::string file = d.Label;
    // A label without a drive or a backslash is a bare file name and is looked for in the runfiles
    // folder. Anything else is used as a path as it stands.
    if (file.find(':') == std::string::npos && file.find('\\') == std::string::npos)
        file = pf::AppDir() + "\\runfiles\\" + file;
    if (pf::FileExists(file)) {
        if (!b->text().isEmpty()) {
            b->setText(QString());
            Log(Num(n) + "Glyphcaption:=");
        }
        if (slot.GlyphFile != file) {
            QPixmap picture(QString::fromStdString(pf::ResolveName(file)));
            if (picture.isNull()) {
                b->setIcon(QIcon());
                // With "nil" kept here the file counts as not loaded, so the next rebuild tries it
                // again.
                slot.GlyphFile = "nil";
                b->setText("ImageErr");
                Log("error:Glyph.LoadFromFile");
            } else {
                // The classic glyph: the colour of its bottom-left pixel is transparent, or the button
                // face colour with NonTransparentGraphicButtons.
                const QImage image = picture.toImage();
                const QColor clear = DEButtons.NonTransparentGraphicButtons
                                         ? TColorToQColor(clBtnFace)
                                         : image.pixelColor(0, image.height() - 1);
                picture.setMask(picture.createMaskFromColor(clear, Qt::MaskInColor));
                b->setIcon(QIcon(picture));
                b->setIconSize(picture.size());
                slot.GlyphFile = file;
                Log(Num(n) + "-Glyph.LoadFromFile(" + file + ");");
            }
        }
    } else {
        if (slot.GlyphFile != "nil") {
            b->setIcon(QIcon());
            slot.GlyphFile = "nil";
            Log(Num(n) + "-glyphFile:=nil;");
        }
        const QString caption = pf::FromCp1252(d.Label);
        if (b->text() != caption) {
            b->setText(caption);
            Log(Num(n) + "Glyphcaption:=" + d.Label);
        }
        Log("TBitBtn-file not found:" + d.Label);
    }
    b->setEnabled(true);
}

// Completes a filled slot. The tag is an index into DEbtns or one of the Tolva tags; InUse keeps
// FreeSlot from handing the slot out again, and the count tells LayoutBtns how many buttons to
// place.
void UseSlot(int n, QWidget* b, int tag)
{
    SetButtonTag(b, tag);
    DEButtons.DEbtnsComponents[n].InUse = true;
    ++DEButtons.DEbtnCount;
}

// A slot with a fixed caption (the row-24 buttons).
void EnableFixedCaptionBtn(const std::string& caption, const std::string& hint, int tag)
{
    // These buttons have no entry in DEbtns: their keys follow from the tag alone, in DEbtnClick.
    // When no slot is free the button is left out.
    const int n = FreeSlot();
    if (n == 0) return;
    QWidget* b = DEbtnSlotButton(n);
    if (!b) return;
    b->setToolTip(pf::FromCp1252(hint));
    if (auto* g = qobject_cast<TGradBtn*>(b))
        g->SetCaption(pf::FromCp1252(caption));
    else if (auto* p = qobject_cast<QPushButton*>(b))
        p->setText(pf::FromCp1252(caption));
    DEButtons.DEbtnsComponents[n].Caption = caption;
    b->setEnabled(true);
    UseSlot(n, b, tag);
}

// Null for an index outside the array. DEbtnClick relies on this, since a tag need not be an
// index.
TDEbtnInfoType* Entry(int i)
{
    TDEbtnInfoArray& a = DEButtonDefs.DEbtns;
    if (i < 0 || i >= static_cast<int>(a.size())) return nullptr;
    return &a[static_cast<size_t>(i)];
}

// Rewrites definition i for an option code read from the screen. The texts are cleared first, so a
// code that is not in the table leaves label, hint and keys empty instead of those of the previous
// screen.
void SetOption(int i, const std::string& code)
{
    TDEbtnInfoType* d = Entry(i);
    if (!d) return;
    d->Valid = true;
    d->Always = true;
    d->Label.clear();
    d->Hint.clear();
    d->SendText.clear();
    const struct
    {
        const char* Code;
        const char* Label;
        const char* Hint;
        int Key;
    } options[] = {{"OPT", "Options", "Local program options", 2},
                   {"DOC", "Document", "Edit document", 5},
                   {"KEN", "Characteristics", "Show/edit characteristics", 23},
                   {"EXT", "Ext. doc.", "Show/edit external documents", 15},
                   {"Leave", "Leave", "Leave program/screen", 4}};
    for (const auto& o : options)
        if (code == o.Code) {
            d->Label = o.Label;
            d->Hint = o.Hint;
            d->SendText = GetFunctionKeySequence(o.Key);
        }
}

// Screen rows and columns count from 1, so zeros describe no rectangle.
void ResetLookupRect()
{
    LookupModel.LookupTRow = LookupModel.LookupBRow = LookupModel.LookupLCol = LookupModel.LookupRCol = 0;
}

}  // namespace

// ---- pure helpers -----------------------------------------------------------------------------------

std::string OrdinalSuffix(int n)
{
    // The last two digits decide first, because 11 to 13 take "th" in spite of their last digit:
    // 112 gives "th", 22 gives "nd". A negative number gets the suffix of its absolute value.
    const int a = n < 0 ? -n : n;
    if (a % 100 >= 11 && a % 100 <= 13) return "th";
    switch (a % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

// Turns the configured key text into what a click sends. Named tokens are expanded by
// ExpandKeyTokens, then a function key token like <F5> is replaced by its mapped sequence. False
// means that this key has no mapping, with its number in missingFKey.
bool ProcessDEbtnKeyText(TDEbtnInfoType& d, const std::string& keyText, int& missingFKey)
{
    missingFKey = 0;
    // The prefix is compared without regard to case. "help" is a marker that DEbtnClick recognises
    // and answers with the manuals dialog; it is not sent as keys.
    if (Lower(keyText.substr(0, 6)) == "<help>") {
        d.SendText = "help";
        return true;
    }
    d.SendText.clear();
    std::string text = ExpandKeyTokens(keyText);
    d.FKeyNumber = 0;
    const auto digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    // True when <F, the given count of digits and > stand at this place: <F5> takes 3 + 1
    // characters and <F12> 3 + 2. The length test comes first and keeps the indexing within the
    // text.
    const auto tokenAt = [&](size_t at, size_t digits) {
        if (at + 3 + digits > text.size() || text[at] != '<' || std::toupper(static_cast<unsigned char>(text[at + 1])) != 'F')
            return false;
        for (size_t k = 0; k < digits; ++k)
            if (!digit(at + 2 + k)) return false;
        return text[at + 2 + digits] == '>';
    };
    // One-digit tokens are looked for through the whole text before two-digit ones, and the first
    // token found decides the result.
    for (size_t digits = 1; digits <= 2; ++digits)
        for (size_t at = 0; at < text.size(); ++at) {
            if (!tokenAt(at, digits)) continue;
            const std::string token = text.substr(at, 3 + digits);
            const int n = std::stoi(token.substr(2, digits));
            const std::string s = GetFunctionKeySequence(n);
            if (s.empty()) {
                missingFKey = n;
                return false;
            }
            // The search resumes behind the inserted sequence, so its own characters are not
            // searched again and the loop ends even if the sequence contained the token.
            for (size_t p = text.find(token); p != std::string::npos; p = text.find(token, p + s.size()))
                text.replace(p, token.size(), s);
            d.SendText = text;
            // Set for F1 to F9 alone; a two-digit key leaves it at 0. DEbtnClick compares it with
            // 4.
            if (digits == 1) d.FKeyNumber = n;
            return true;
        }
    d.SendText = text;
    return true;
}

// Makes a button of each "[x]" on the row, with the bracketed character as accelerator and as the
// key to send. "[A]dd  [D]elete" gives " &Add " and " &Delete ", with the tags TolvaKeyTagBase +
// 65 and + 68. The arrows for previous and next come first and last whatever their place on the
// row.
std::vector<TRow24Btn> TolvaRow24Buttons(const std::string& row80)
{
    std::vector<TRow24Btn> out;
    const std::string row = row80.substr(0, 80);
    if (row.find("<<--") != std::string::npos) out.push_back({"<<--", "Previous Buttons", TolvaPrevTag});
    // 1-based columns as the row is read on the screen.
    const auto at = [&](int c) { return c >= 1 && c <= static_cast<int>(row.size()) ? row[static_cast<size_t>(c - 1)] : ' '; };
    const int width = static_cast<int>(row.size());
    int from = 1;
    while (from <= width) {
        int p = 0;
        for (int c = from; c + 2 <= width; ++c)
            if (at(c) == '[' && at(c + 2) == ']') {
                p = c;
                break;
            }
        if (p == 0) break;
        // The caption may begin before the bracket. Going back from it, two blanks or a separator
        // mark the start: in "  E[x]it" the bracket is in column 4 and the caption starts in
        // column 3, giving "E&xit". If neither is found, it starts at the bracket.
        int start = p;
        for (int c = p - 1; c >= from; --c) {
            if (at(c) == ' ' && at(c - 1) == ' ' && c - 1 >= from) {
                start = c + 1;
                break;
            }
            if (at(c) == ',' || at(c) == ':' || at(c) == '>' || at(c) == ']') {
                start = c + 1;
                break;
            }
        }
        int end = width;
        const char after = at(p + 3);
        // A separator right after the closing bracket means that the words stand before it: "
        // Print[P]," gives "Print&P". The end p + 1 is the key character itself, so nothing behind
        // the bracket is taken.
        if (after == ',' || after == ':' || after == '[') {
            end = p + 1;
        } else {
            // Otherwise the words follow the bracket, up to the next separator or opening bracket,
            // or to the end of the row. Blanks taken along are trimmed below.
            for (int c = p + 3; c <= width; ++c)
                if (at(c) == ',' || at(c) == ':' || at(c) == '[') {
                    end = c - 1;
                    break;
                }
        }
        std::string caption = row.substr(static_cast<size_t>(start - 1), static_cast<size_t>(std::max(end - start + 1, 0)));
        std::string shown;
        for (char c : caption)
            if (c == '[')
                shown += '&';
            else if (c != ']')
                shown += c;
        const size_t first = shown.find_first_not_of(' ');
        shown = first == std::string::npos ? std::string() : shown.substr(first, shown.find_last_not_of(' ') - first + 1);
        shown = " " + shown + " ";
        // DEbtnClick subtracts the base again to get the character. The unsigned cast keeps
        // characters above 127 from lowering the tag below the base.
        out.push_back({shown, shown, TolvaKeyTagBase + static_cast<unsigned char>(at(p + 1))});
        // The next search starts behind the closing bracket at the least, so the loop moves on
        // even when the caption ended before it.
        from = std::max(end, p + 2) + 1;
    }
    if (row.find("-->>") != std::string::npos) out.push_back({"-->>", "Next Buttons", TolvaNextTag});
    return out;
}

// Looks for a row with at least two menu items set apart by two or more blanks or by bars, and
// gives the 1-based columns of the menu. start and end are meaningful after a true result.
bool FindStripMenu(const std::string& row80, int& start, int& end)
{
    std::string t = row80.substr(0, 80);
    const auto replaceAll = [&](const std::string& from, const std::string& to) {
        for (size_t p = t.find(from); p != std::string::npos; p = t.find(from, p + to.size()))
            t.replace(p, from.size(), to);
    };
    // Each replacement keeps the length, so a position in t is still a screen column. Gaps end up
    // as blanks and a single blank inside an item as a backquote: "  File menu  Edit" becomes "
    // File`menu  Edit". The order matters: double blanks must be marked before the single ones are
    // turned.
    replaceAll("  ", "||");
    replaceAll(" |", "||");
    replaceAll("| ", "||");
    replaceAll(" ", "`");
    replaceAll("|", " ");
    static const pf::TPattern items = pf::TPattern::Compile(
        "  [0-9a-zA-Z][0-9a-zA-Z\\-][`0-9a-zA-Z\\-]*   *[0-9a-zA-Z\\-][0-9a-zA-Z\\-][`0-9a-zA-Z\\-]*   *");
    int p = 1;
    if (items.Search(t, p) == 0) return false;
    // The match begins with two blanks, so the first item starts two columns further on.
    start = p + 2;
    if (start > 79) return false;
    end = 0;
    for (int c = 79; c >= start; --c) {
        const char ch = c <= static_cast<int>(row80.size()) ? row80[static_cast<size_t>(c - 1)] : ' ';
        // The end is the last non-blank column, or the mirror image of the left margin if the text
        // stops earlier. With start 5 and text up to column 60 the end is 75; with text up to
        // column 78 it is 78.
        if (ch != ' ' || c == 80 - start) {
            end = c;
            break;
        }
    }
    return end != 0;
}

int DEbtnRowCount(int n)
{
    // Six buttons fit on one row, seven in the Tolva case. Beyond that the last screen row in use
    // decides between two and three: ten buttons take two rows when it is 24, three when it is 20.
    if ((Families.TolvaSwitch && n == 7) || n <= 6) return 1;
    const int last = FinderSettings.DELastRow;
    if (last > 24) return 2;
    if (last < 21) return n < 9 ? 2 : 3;
    return n < 14 ? 2 : 3;
}

// ---- loading ----------------------------------------------------------------------------------------

void TGUIform::InitDEbtnsInfo()
{
    // Loads the definitions at entries 0 to High(), from the key file or from the numbered ini
    // keys. A bad definition stops the load after its message; a function key without a mapping
    // costs just its own entry.
    TDEButtonDefs& defs = DEButtonDefs;
    pf::TIniFile& ini = ConfigIni();
    defs.NumDEbtns = std::max(ini.ReadInteger("Keys", "NumDEbtns", 700), 0);
    // The 51 extra entries are index 0 and a tail of 50. initProgressBrowseBtns leaves that tail
    // out of its search and uses reserved entries for the keys of its in-place buttons.
    defs.DEbtns.resize(static_cast<size_t>(defs.NumDEbtns) + 51);
    Log("DEbtns:0-" + Num(defs.High()));
    if (ini.ReadString("Keys", "useFKeyFile", "False") == "True") {
        // The longest-first order is applied to definitions from the key file alone; the ini path
        // below keeps its numbering.
        FastInitDEbtnsInfo();
        if (ini.ReadString("Keys", "searchForLongestDEbtnIDstrsFirst", "False") == "True")
            OrderDEbtnsLongestIDFirst();
        return;
    }
    for (int i = 0; i <= defs.High(); ++i) {
        if (SessionState.ExitRequested) return;
        // Keeps the program responsive during hundreds of ini reads. Other code can run here,
        // which is why exit and the array's size are tested again on each pass.
        pf::Application().ProcessMessages();
        if (i > defs.High()) return;  // a reload while the queue ran
        TDEbtnInfoType& d = defs.DEbtns[static_cast<size_t>(i)];
        const std::string n = Num(i);
        d.Valid = false;
        d.HostDefined = false;
        const std::string keyText = ini.ReadString("Keys", "FKeyBtn" + n, "");
        const std::string erase = ini.ReadString("Keys", "FKeyEraseID" + n, "");
        std::string eraseLower = Lower(erase);
        if (!YesNo(eraseLower)) {
            // A missing key reads as "no" already; only a value that is there is corrected.
            if (!erase.empty()) ini.WriteString("Keys", "FKeyEraseID" + n, "No");
            eraseLower = "no";
        }
        d.EraseID = eraseLower == "yes";
        if (keyText.empty() && !d.EraseID) continue;
        TDefinitionTexts t;
        t.KeyText = keyText;
        // No usable default: a definition with key text but without this key fails the check and
        // stops the load. A missing case-sensitive key, in contrast, reads as "Yes".
        t.Always = Lower(ini.ReadString("Keys", "FKeyBtnAlways" + n, ""));
        t.Row = ini.ReadInteger("Keys", "FKeyBtnRow" + n, -1);
        t.Hint = ini.ReadString("Keys", "FKeyBtnHint" + n, "");
        t.CaseSensitive = Lower(ini.ReadString("Keys", "FKeyBtnCaseSensitive" + n, "Yes"));
        t.IDString = ini.ReadString("Keys", "FKeyBtnIDstring" + n, "");
        t.Label = ini.ReadString("Keys", "FKeyBtnLabel" + n, "");
        if (CheckDefinition(i, d, t) == TCheck::Stop) return;
    }
}

void DEReadButtonSettings()
{
    pf::TIniFile& ini = ConfigIni();
    // Just the exact text "True" switches a setting on; "true" or "1" counts as off.
    const auto flag = [&](const char* section, const char* key) {
        return ini.ReadString(section, key, "False") == "True";
    };
    DEButtons.UseGraphicButtons = flag("Application", "useGraphicButtons");
    DEButtons.NonTransparentGraphicButtons = flag("Application", "NonTransparentGraphicButtons");
    DEButtons.InhibitAutoGUIcomponents = flag("Application", "inhibitAutoGUIcomponentsOnDEform");
    DEButtons.ProgressInplaceBrowseBtns = flag("Progress", "ProgressInplaceBrowseBtns");
    DEButtons.UseStripMenus = flag("Menus", "UseStripMenus");
}

// ---- the slots --------------------------------------------------------------------------------------

namespace {

// The "Start Search" strip along the bottom of a display panel.
constexpr int IndexSearchPanelHeight = 24;

}  // namespace

// Creates the widgets of the bar once per form, hidden, and ends by reading the button settings.
// The plain slot buttons are made in graphic mode too, because the settings are not read until the
// end.
void DECreateSlotButtons(TDataEntryForm& form)
{
    // The buttons become siblings of DEPanel, not its children, so LayoutBtns has to raise them to
    // keep them above it.
    QWidget* parent = form.DEPanel ? form.DEPanel->parentWidget() : static_cast<QWidget*>(&form);
    for (int n = 1; n <= DEbtnSlotCount; ++n) {
        auto* b = new TGradBtn(parent);
        form.AddRuntimeComponent(b, QString("GradBtn%1").arg(n));
        b->resize(100, 18);
        b->hide();
        // With the button itself as context object, Qt drops the connection when the button is
        // destroyed, so the captured pointer cannot outlive it.
        QObject::connect(b, &TGradBtn::Clicked, b, [b] { DEbtnClick(b); });
    }
    const std::pair<QToolButton*, void (*)()> fixed[] = {
        {form.DEUpBtn, DEUpBtnClick}, {form.DEDownBtn, DEDownBtnClick}, {form.DEEnterBtn, DEEnterBtnClick}};
    for (const auto& [button, click] : fixed)
        if (button) QObject::connect(button, &QToolButton::clicked, &form, click);
    if (form.ShowCDEBtn) QObject::connect(form.ShowCDEBtn, &QToolButton::clicked, &form, [] { ShowCDEBtnClick(); });

    // This button is not one of the slots: it has no tag and is not counted, and its click goes to
    // OKBtnClick instead of DEbtnClick.
    auto* ok = new TGradBtn(parent);
    form.AddRuntimeComponent(ok, QStringLiteral("OKBtn"));
    ok->SetCaption(QStringLiteral("Ok"));
    ok->resize(100, 18);
    ok->hide();
    QObject::connect(ok, &TGradBtn::Clicked, ok, [] { OKBtnClick(); });
    DEButtons.OKBtn = ok;

    auto* extended = new QPushButton(QStringLiteral("Turn On Extended Features"), parent);
    extended->setObjectName(QStringLiteral("DEextendedFeaturesBtn"));
    extended->setFocusPolicy(Qt::NoFocus);
    extended->hide();
    QObject::connect(extended, &QPushButton::clicked, extended, [] { DEextendedFeaturesBtnClick(); });
    DEButtons.DEextendedFeaturesBtn = extended;

    auto* searchPanel = new QWidget(parent);
    searchPanel->setObjectName(QStringLiteral("IndexSearchBtnPanel"));
    searchPanel->resize(100, IndexSearchPanelHeight);
    searchPanel->hide();
    auto* search = new TGradBtn(searchPanel);
    form.AddRuntimeComponent(search, QStringLiteral("IndexSearchBtn"));
    search->SetCaption(QStringLiteral("Start Search"));
    // Leaves a margin of 2 pixels on all sides: 96 by 20 within the panel's 100 by 24.
    search->setGeometry(2, 2, 96, IndexSearchPanelHeight - 4);
    QObject::connect(search, &TGradBtn::Clicked, search, [] { IndexSearchBtnClick(); });
    DEButtons.IndexSearchBtnPanel = searchPanel;
    DEButtons.IndexSearchBtn = search;
    DEButtons.IndexSearchBtnParent = 0;

    DEReadButtonSettings();
}

void TDataEntryForm::InitDEbtnComponentIndexes()
{
    DEInitDEbtnComponentIndexes();
}

// Ties the slots to their widgets. Plain mode finds the buttons that DECreateSlotButtons made, by
// name, so it must run after that; graphic mode creates its push buttons here.
void DEInitDEbtnComponentIndexes()
{
    TDataEntryForm* form = DataEntryForm();
    if (!form) return;
    for (int n = 1; n <= DEbtnSlotCount; ++n) {
        if (SessionState.ExitRequested) return;
        TDEbtnsComponentsType& slot = DEButtons.DEbtnsComponents[n];
        slot.InUse = false;
        if (!DEButtons.UseGraphicButtons) {
            auto* b = form->findChild<TGradBtn*>(QString("GradBtn%1").arg(n));
            // With -1 FreeSlot passes over the slot, so one without a button is not filled.
            slot.ComponentIndex = b ? form->ComponentIndex(b) : -1;
            if (b) b->setFocusPolicy(Qt::NoFocus);
            continue;
        }
        auto* b = new QPushButton(form);
        slot.ComponentIndex = form->AddRuntimeComponent(b, QString("DEBitBtn%1").arg(n));
        DEButtons.DEbtnLocations[n].Button = b;
        slot.GlyphFile = "nil";
        Log("DEbtnsComponents[" + Num(n) + "].ndx=" + Num(slot.ComponentIndex));
        b->resize(64, 24);
        b->setCursor(Qt::PointingHandCursor);
        // A click must not take the keyboard focus away from the screen. Without auto-default,
        // Enter does not press the button either.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setDefault(false);
        b->hide();
        QObject::connect(b, &QPushButton::clicked, b, [b] { DEbtnClick(b); });
    }
}

QWidget* DEbtnSlotButton(int n)
{
    if (DEButtons.UseGraphicButtons) return GraphicSlotButton(n);
    return PlainSlotButton(n);
}

// Hides the buttons and frees their slots. DEbtnCount keeps its value until InitDEbtns starts it
// again.
void DEFreeButtonSlots()
{
    for (int n = 1; n <= DEbtnSlotCount; ++n) {
        DEButtons.DEbtnsComponents[n].InUse = false;
        if (QWidget* b = DEbtnSlotButton(n)) b->hide();
    }
}

// Puts definition i into the next free slot, with i as its tag. An unknown index or a full bar
// leaves everything unchanged, so the order of the calls decides which buttons get a place.
void EnableNextDEbtn(int i)
{
    const TDEbtnInfoType* d = Entry(i);
    const int n = FreeSlot();
    if (!d || n == 0) return;
    QWidget* b = DEbtnSlotButton(n);
    if (!b) return;
    if (DEButtons.UseGraphicButtons) {
        FillGraphicSlot(n, *d);
    } else if (auto* g = qobject_cast<TGradBtn*>(b)) {
        g->setToolTip(pf::FromCp1252(d->Hint));
        g->SetCaption(PlainCaption(d->Label));
        DEButtons.DEbtnsComponents[n].Caption = pf::ToCp1252(g->Caption());
        g->setEnabled(true);
    }
    UseSlot(n, b, i);
}

// ---- the per-screen rebuild -------------------------------------------------------------------------

void DESetupDEbtnsNow()
{
    Log("SetupDEbtns");
    if (DEButtons.InhibitAutoGUIcomponents) return;
    if (Families.SystemMode == 0 || Families.SystemMode == 1) InitDEbtns();
}

// Rebuilds the bar for the current screen. Freeing comes first, then the HTML menus and page
// buttons, then the slots are filled, and at last unused buttons are hidden and the used ones
// placed. The Jovikapp case shows its pages instead and returns before the slots are filled.
void InitDEbtns()
{
    TDataEntryForm* form = DataEntryForm();
    if (!form) return;
    // 1.
    if (DEButtons.DEextendedFeaturesBtn) DEButtons.DEextendedFeaturesBtn->setEnabled(false);
    for (int n = 1; n <= DEbtnSlotCount; ++n) {
        DEButtons.DEbtnsComponents[n].InUse = false;
        if (!DEButtons.UseGraphicButtons)
            if (QWidget* b = DEbtnSlotButton(n)) b->setEnabled(false);
    }
    // 2. The daily strip menu, 3. strip menus, 4. the header and footer pages: HTML views of the form.
    const std::string daily = pf::AppDir() + "\\runfiles\\DailyStripMenu.htm";
    if (Families.Pelkapp && RowText(20, 132).find("Month To Date") != std::string::npos &&
        RowText(22, 132).rfind("Use Cursor Keys", 0) == 0 && pf::FileExists(daily))
        DEShowDailyStripMenu(daily);
    else
        DEHideStripMenuPanel(1);
    if (DEButtons.UseStripMenus) {
        bool found = false;
        // Searches the last row and the three above it, from the bottom up, so the lowest menu
        // wins.
        for (int r = FinderSettings.DELastRow; r >= FinderSettings.DELastRow - 3 && r >= 1; --r) {
            int start = 0, end = 0;
            if (FindStripMenu(RowText(r), start, end)) {
                ParseStripMenu1(RowText(r), r, 1, end - start + 1, start);
                DEShowStripMenu1(pf::AppDir() + "\\menus\\StripMenu1.htm", r, start, end);
                found = true;
                break;
            }
        }
        if (!found) DEHideStripMenuPanel(1);
        DEHideStripMenuPanel(2);
    }
    if (Families.Jovikapp) {
        static const pf::TPattern date = pf::TPattern::Compile("[0-1][0-9]\\-[0-3][0-9]\\-[0-3][0-9]");
        const std::string head = RowText(1, 8);
        int at = 1;
        // Eight matched characters from column 1 mean that the row begins with a full date, as in
        // "12-31-99". Without it the screen counts as having no header, and both pages are hidden.
        if (date.Search(head, at) == 8 && at == 1) {
            ParseJovikheader();
            DEShowHeaderPage(pf::AppDir() + "\\runfiles\\Header.htm");
            if (!ParseJovikfooter()) {
                if (form->FooterPanel) form->FooterPanel->hide();
            } else {
                DEShowFooterPage(pf::AppDir() + "\\runfiles\\Footer.htm");
            }
            return;
        }
        if (form->HeaderPanel) form->HeaderPanel->hide();
        if (form->FooterPanel) form->FooterPanel->hide();
        return;
    }
    // 5. The page buttons.
    if (Families.CorvaneSwitch) {
        // True when the row carries one of the words that tell the screen can be paged. The first
        // three are compared in upper case.
        const auto paging = [](int r) {
            std::string upper = RowText(r);
            const std::string exact = upper;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return upper.find("ROLL") != std::string::npos || upper.find("PAGE") != std::string::npos ||
                   upper.find("MORE") != std::string::npos || exact.find("SCROLL") != std::string::npos;
        };
        const bool shown = paging(23) || paging(24) || RowText(1).find("SPOOL") != std::string::npos;
        if (form->DEUpBtn) form->DEUpBtn->setVisible(shown);
        if (form->DEDownBtn) form->DEDownBtn->setVisible(shown);
    }
    // 6. and 7.
    DEButtons.DEbtnCount = 0;
    mqInitDEbtns();
    // 8. A lookup whose screen went closes.
    if (Families.KelmarSwitch && LookupPanelVisible() && LookupScreenChanged()) {
        LatePending.LookupPanelClosePending = true;
        Log("LookupPanelClosePending:=True");
        Log("Row25=" + RowText(25));
        ResetLookupRect();
    } else if (Families.QueskSwitch && LookupPanelVisible() &&
               (LookupModel.LookupTRow < 1 || LookupModel.LookupTRow > 25 ||
                RowText(LookupModel.LookupTRow).find("^^^") == std::string::npos)) {
        LatePending.LookupPanelClosePending = true;
        Log("closeQuesklookup");
        ResetLookupRect();
    }
    // 9.
    if (DEButtons.ProgressInplaceBrowseBtns && LookupPanelVisible() && !LatePending.LookupPanelClosePending)
        initProgressBrowseBtns();
    // 10. The option row.
    if (Families.PlavoSwitch) {
        // Start columns of four codes of three characters each. Column 65 is offset 64 of the row,
        // so entry 1 takes columns 65 to 67.
        const int cols[4] = {65, 69, 73, 77};
        const std::string row = RowText(23);
        for (int k = 0; k < 4; ++k)
            SetOption(k + 1, row.substr(static_cast<size_t>(cols[k] - 1), 3));
        SetOption(5, "Leave");
    }
    // 11.
    if (Families.TolvaSwitch) doTolvarow24Btns();
    // 12. and 13.
    if (FinderSettings.RawTermPanelMode) {
        // Even filled slots stay hidden in this mode, and returning here skips LayoutBtns, which
        // would show them again.
        for (int n = 1; n <= DEbtnSlotCount; ++n)
            if (QWidget* b = DEbtnSlotButton(n)) b->hide();
        return;
    }
    if (DEButtons.UseGraphicButtons) Log("hideNotInUseBtns");
    for (int n = 1; n <= DEbtnSlotCount; ++n)
        if (!DEButtons.DEbtnsComponents[n].InUse)
            if (QWidget* b = DEbtnSlotButton(n)) b->hide();
    if (DEButtons.DEbtnCount > 0) LayoutBtns(DEButtons.DEbtnCount);
}

// The buttons go through FreeSlot like the others, so they follow whatever was placed before them.
void doTolvarow24Btns()
{
    for (const TRow24Btn& b : TolvaRow24Buttons(RowText(24)))
        EnableFixedCaptionBtn(b.Caption, b.Hint, b.Tag);
}

// Puts buttons on the lookup panel for definitions whose identifying string stands on the lookup's
// bottom row. The widgets are created on first need and reused later; each gets a reserved
// definition that holds its keys, so DEbtnClick treats it like any other button.
void initProgressBrowseBtns()
{
    Log("initProgressBrowseBtns");
    TDataEntryForm* form = DataEntryForm();
    TLookupPanelControls* lookup = LookupControls();
    // Hidden before the checks below, so no old buttons remain when the panel is missing or
    // nothing matches.
    for (auto& b : DEButtons.mqBtnsPtr)
        if (b) b->hide();
    if (!form || !lookup || !lookup->LookupPanel) return;
    // Indexed by screen column 1 to 132. When two definitions match at the same column, the one
    // with the lower index gets the button.
    bool used[133] = {};
    int j = 0;
    TDEButtonDefs& defs = DEButtonDefs;
    const TLookupModel& m = LookupModel;
    // An empty row for a rectangle off the screen; no identifying string is found in it.
    const std::string row = m.LookupBRow >= 1 && m.LookupBRow <= 25 ? RowText(m.LookupBRow, 132) : std::string();
    for (int k = 0; k <= defs.High() - 50 && j < DEInPlaceBtnCount; ++k) {
        const TDEbtnInfoType& d = defs.DEbtns[static_cast<size_t>(k)];
        if (!d.Valid || d.IDString.empty()) continue;
        if (d.Row != 0 && d.Row != m.LookupBRow) continue;
        size_t found = std::string::npos;
        if (d.CaseSensitive) {
            found = row.find(d.IDString);
        } else {
            found = Lower(row).find(Lower(d.IDString));
        }
        if (found == std::string::npos) continue;
        const int p = static_cast<int>(found) + 1;
        // The string must lie inside the lookup's columns. With columns 10 to 40 and a string of 4
        // characters, p may run from 10 to 36. The test against 132 stands before used[p] and
        // protects that index.
        if (p < m.LookupLCol || p > m.LookupRCol - static_cast<int>(d.IDString.size()) || p > 132 || used[p]) continue;
        used[p] = true;
        QPointer<TGradBtn>& b = DEButtons.mqBtnsPtr[j];
        // The guarded pointer turns null when the button is destroyed with its panel, and a new
        // one is then made.
        if (!b) {
            b = new TGradBtn(lookup->LookupPanel);
            form->AddRuntimeComponent(b, QString("mqBtn%1").arg(j));
            Log("Assigned-mqBtnsPtr[" + Num(j) + "]=" + Num(form->ComponentIndex(b)));
            b->SetTextStyle(tsNormal);
            QFont bold = b->font();
            bold.setBold(true);
            b->setFont(bold);
            TGradBtn* raw = b.data();
            QObject::connect(raw, &TGradBtn::Clicked, raw, [raw] { DEbtnClick(raw); });
        }
        // The tag names the reserved entry, not d itself, and the keys are copied there.
        const int reserved = defs.FirstReserved() + j;
        b->Tag = reserved;
        defs.DEbtns[static_cast<size_t>(reserved)].SendText = d.SendText;
        b->SetBeginColor(DEAppearance.DEBtnColor);
        b->SetEndColor(DEAppearance.DEBtnColor);
        b->SetFontColor(DEAppearance.DEBtnFontColor);
        // Moving a widget to another parent hides it in Qt, which is one reason for the show()
        // below.
        if (b->parentWidget() != lookup->LookupPanel) b->setParent(lookup->LookupPanel);
        const int amps = static_cast<int>(std::count(d.Label.begin(), d.Label.end(), '&'));
        // More accelerator marks bring more padding, and the width below counts marks and blanks
        // too: "&Find" becomes " &Find ", 7 characters wide.
        const std::string caption = amps == 0 ? d.Label : amps <= 3 ? " " + d.Label + " " : "  " + d.Label + "  ";
        b->SetCaption(pf::FromCp1252(caption));
        const int top = (m.LookupBRow - m.LookupTRow + 1) * DELayout.DERowHeight + 7 - DEForm.DELayoutRowHeight;
        // Buttons stand edge to edge from the panel's left side, in order of definition and not at
        // the column of their text.
        const int left = j == 0 ? 0 : DEButtons.mqBtnsPtr[j - 1]->x() + DEButtons.mqBtnsPtr[j - 1]->width();
        b->setGeometry(left, top, static_cast<int>(caption.size()) * DEForm.DELayoutCharWidth,
                       DEForm.DELayoutRowHeight);
        b->setToolTip(pf::FromCp1252(d.Hint));
        b->setCursor(Qt::PointingHandCursor);
        b->show();
        ++j;
    }
}

// ---- layout -----------------------------------------------------------------------------------------

void CalcBtnLocations(int n, int rows)
{
    // Computes positions without touching a widget. For 9 buttons on 2 rows at form width 800: 5
    // per row and 4 in the last, width 122, gap (800 - 610) / 6 = 31, last gap (800 - 488) / 5 =
    // 62. The first row starts at 31 and 184, the second at 62 and 246.
    const TDataEntryForm* form = DataEntryForm();
    if (!form || n < 1 || rows < 1) return;
    n = std::min(n, DEbtnSlotCount);
    const int W = form->width();
    const int per = (n + rows - 1) / rows;
    const int last = n - (rows - 1) * per;
    // The subtraction leaves at least 2 pixels between buttons, and 122 caps the width so that a
    // few buttons do not stretch across the form.
    const int width = std::min((W - 4 - 2 * (per + 1)) / per, 122);
    const int gap = (W - per * width) / (per + 1);
    // The last row is spread by its own gap. It can come out empty or below zero, as 1 button on 3
    // rows gives last = -1, so the divisor is kept at 1 or more.
    const int lastgap = (W - last * width) / std::max(last + 1, 1);
    const int btn1 = DEForm.DEbtnBarTop;
    int top = 0;
    // Over a background picture the rows are stacked up from the panel's bottom edge. Otherwise
    // they start at the bar's top, and fewer rows start lower: by one pitch for a single row,
    // about half a pitch for two.
    if (FinderSettings.UseBackGroundImage)
        top = DEForm.DEPanel1Height - RowPitch * rows;
    else if (Families.QadrikMode)
        top = rows == 1 ? btn1 + 9 : btn1;
    else
        top = rows == 1 ? btn1 + 19 : rows == 2 ? btn1 + 9 : btn1;
    if ((Families.TolvaSwitch || Families.Kwerinapp) && rows == 1) top -= 9;
    TDEbtnLocation* loc = DEButtons.DEbtnLocations;
    // Fills one row from left to right. It depends on the previous button's Left, so the order
    // matters; an empty range writes nothing.
    const auto row = [&](int first, int lastBtn, int rowTop, int spacing) {
        for (int k = first; k <= lastBtn; ++k) {
            loc[k].Top = rowTop;
            loc[k].Left = k == first ? spacing : loc[k - 1].Left + width + spacing;
        }
    };
    row(1, std::min(n, per), top, gap);
    // The second row is full when a third follows and takes the normal gap; as the last row it
    // takes the gap for the remaining buttons.
    if (rows >= 2) row(per + 1, std::min(n, 2 * per), top + RowPitch, rows == 3 ? gap : lastgap);
    if (rows == 3) row(2 * per + 1, n, top + 2 * RowPitch, lastgap);
    for (int k = 1; k <= n; ++k)
        loc[k].Width = width;
}

// Places and shows slots 1 to n. Graphic buttons keep their own size and are centred in equal
// columns on one row: 5 buttons of 64 pixels at form width 800 have columns of 160 and start at
// 48, 208 and so on. Plain buttons take the places from CalcBtnLocations.
void LayoutBtns(int n)
{
    TDataEntryForm* form = DataEntryForm();
    if (!form) return;
    if (DEButtons.UseGraphicButtons) {
        Log("LayoutBtns-" + Num(n));
        if (n < 1) return;
        n = std::min(n, DEbtnSlotCount);
        const int top = DEForm.DEPanel1Height - 36;
        const int column = form->width() / n;
        for (int k = 1; k <= n; ++k)
            if (QPushButton* b = DEButtons.DEbtnLocations[k].Button.data()) {
                b->move((column - b->width()) / 2 + (k - 1) * column, top);
                b->show();
                b->raise();
            }
        return;
    }
    const int count = std::min(n, DEbtnSlotCount);
    CalcBtnLocations(count, DEbtnRowCount(n));
    for (int k = 1; k <= count; ++k)
        if (QWidget* b = PlainSlotButton(k)) {
            const TDEbtnLocation& l = DEButtons.DEbtnLocations[k];
            b->setGeometry(l.Left, l.Top, l.Width, RowPitch - 1);
            b->show();
            b->raise();
        }
}

// ---- clicks -----------------------------------------------------------------------------------------

void DEbtnClick(QWidget* sender)
{
    TDataEntryForm* form = DataEntryForm();
    if (!form || !sender) return;
    const int t = ButtonTag(sender);
    // Null for a tag outside the definitions, so the uses of d below test it first.
    const TDEbtnInfoType* d = Entry(t);
    // 1.
    if (DESettings.allowDEpanelCopyPaste && DESelectionPresent()) DEClearDEformSelection();
    // 2. Only a host-defined button is one of the host's.
    if (d && d->HostDefined && mqKeyboardBtn(d->HostButtonNumber)) return;
    // 3.
    if (!Families.QadrikMode && !DataArrival.MenuInUnibolStatusScreen && DEMenuSWpanelVisible()) {
        Log("DEbtnClick-MenuSWpanelClosePending=True");
        DEFormState.MenuSWpanelClosePending = true;
    }
    // 4.
    SessionTimers.TargetEditField = 0;
    DEFieldFocus.PrevEditField = 0;
    DEFieldFocus.PrevEditField2 = 0;
    DEFieldFocus.EditFieldWhenClicked = 0;
    DEFocus.ComboChangePending = 0;
    SessionTimers.CurrReactionDelay = SessionTimers.ReactionDelay;
    pf::Application().SetDefaultCursor();
    ActivateCRP();
    // The old mode is saved before it is overwritten; swapping these two lines would lose it.
    DataArrival.PrevTermMode = CurrScreenRefresh.TermMode;
    CurrScreenRefresh.TermMode = 3;
    const int fkey = d ? d->FKeyNumber : 0;
    // 5.
    if (Families.Pelkapp && fkey == 4)
        if (TGUIform* gui = pf::Application().FindForm<TGUIform>()) gui->DoLookupStart();
    // 6.
    if (LookupPanelVisible() && LookupModel.LKPSelected != LookupModel.LKPServerSelected &&
        !(Families.AppTypeCode == 3 && fkey == 4))
        LKPSelect(LookupModel.LKPSelected, false);
    // 7.
    if (Families.SystemMode == 0 || Families.SystemMode == 1) {
        // Row-24 buttons are handled before the definitions, since their tag is not an index. The
        // arrows send cursor left or right; [P] has the tag TolvaKeyTagBase + 80 and sends "P".
        if (Families.TolvaSwitch && t > TolvaKeyTagBase) {
            if (t == TolvaPrevTag)
                Send(GetKeySequence(VK_LEFT));
            else if (t == TolvaNextTag)
                Send(GetKeySequence(VK_RIGHT));
            else
                Send(std::string(1, static_cast<char>(t - TolvaKeyTagBase)));
        } else if (d && d->SendText == "help") {
            if (Families.SystemMode == 1) ShowManualsDialog();
        } else if (d) {
            Log("BtnClick=" + d->Label + ";Tag=" + Num(t));
            if (d->HostDefined)
                mqBtnClick(d->HostButtonNumber);
            else
                Send(d->SendText);  // a configured or in-place button: its own keys
        }
    }
    // 8.
    InputFields.ActiveFieldNdx = 0;
    Log("EditField := 0;");
    DEFieldFocus.EditFieldWhenClicked = 0;
    if (Families.AppTypeCode == 1)
        for (int k = 0; k < 2; ++k)
            if (form->DEStatusPanels[k]) form->DEStatusPanels[k]->clear();
    ActivateCRP();
}

void DEUpBtnClick()
{
    Send(GetKeySequence(VK_PRIOR));
}

void DEDownBtnClick()
{
    Send(GetKeySequence(VK_NEXT));
}

void DEEnterBtnClick()
{
    Send("\r");
}

void OKBtnClick()
{
    Send("\r");
}

// Sends the escape character twice.
void DEextendedFeaturesBtnClick()
{
    Send("\x1b\x1b");
}

void ShowCDEBtnClick()
{
    // The example screen file is a setting of the installation (no file: the button does nothing).
    const std::string name = ConfigIni().ReadString("Application", "ExampleCustomScreenFile", "");
    if (name.empty()) return;
    const std::string file = ResolvePath(name, pf::AppDir());
    if (!pf::FileExists(file)) {
        Log("ShowCDEBtn-NoFile=" + file);
        return;
    }
    // Works on the custom screen form in front. The form must exist before the file is read into
    // it, and the terminal mode is switched before it is shown.
    const int n = CDEFormInFrontIndex();
    CDECreateFormIfMissing(n);
    CDEReadCustomScreenFile(n, file);
    CDESetFormCaption(n, "");
    CurrScreenRefresh.TermMode = 10;
    CDEShowForm(n);
}

int DEFunctionKeyButtonCount()
{
    return DEButtons.DEbtnCount;
}

void DESetupDEbtns()
{
    DESetupDEbtnsNow();
}

// Drops the state but does not delete widgets; those belong to their Qt parents.
void ResetDEButtonsForTests()
{
    DEButtons = TDEButtonsState{};
}
