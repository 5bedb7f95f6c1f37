/*
 * Draws host text, framed message boxes and combo-box markers into the global screen model, runs
 * the form's recognisers over it, and checks the touch commands, log lines, rewritten rows and
 * field definitions that come out. The recognisers put their commands in the global TouchQueue,
 * which TQueueView turns into comparable values. Screen, CustomMessageForms, CDEMessageForms and
 * SpecialFields are shared globals, so the table-driven tests put back the parts they rely on
 * before each case. The handlers are called directly in the first fixture. The derived refresh
 * fixture sends the model through a real terminal buffer first, to check the order in which one
 * refresh calls them.
 */
#include "screen/custom_message_forms.h"

#include "customforms/cde_message_forms.h"
#include "hostcmd/touch_control.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/paths.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/special_fields.h"
#include "services/variables.h"
#include "session/session_terminal.h"
#include "session/terminal_buffer.h"
#include "session/update_curr_screen.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A plain copy of one queued touch command. In these tests Action 26 asks for a form, with its
// file in FieldID and its kind in Num1 (3 yes/no, 2 progress), and Action 27 closes it.
struct TQueued
{
    int Action = 0;
    std::string FieldID;
    int Num1 = 0;
    int Num2 = 0;
    std::string Text1;
    std::string Text2;
    // Compares all six members, so an expected command has to spell out the zeros and empty texts
    // too.
    bool operator==(const TQueued&) const = default;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// TQueued; without it a failed comparison would not show the fields as readable text.
void PrintTo(const TQueued& q, std::ostream* os)
{
    *os << "{" << q.Action << ", \"" << q.FieldID << "\", " << q.Num1 << ", " << q.Num2 << ", \"" << q.Text1
        << "\", \"" << q.Text2 << "\"}";
}

// The touch-command queue as these tests read it: the commands in order; clear() takes them out as the
// custom forms' executor does.
class TQueueView
{
public:
    std::vector<TQueued> Items() const
    {
        std::vector<TQueued> items;
        // The queue is counted from 1: with TouchControlCount at 2 the commands are in slots 1 and
        // 2, and slot 0 is not read.
        for (int i = 1; i <= TouchQueue.TouchControlCount; ++i) {
            const tTouchControl& t = TouchQueue.TouchControl[static_cast<std::size_t>(i)];
            items.push_back({t.Action, t.FieldID, t.Num1, t.Num2, t.Text1, t.Text2});
        }
        return items;
    }
    void clear() { TakeTouchControls(); }
    bool empty() const { return TouchQueue.TouchControlCount == 0; }
    // Takes a fresh snapshot and iterates over that, so the loop is not disturbed if the queue
    // changes meanwhile. It has to be called before end(), which does not refresh the snapshot; a
    // range-for calls them in that order.
    std::vector<TQueued>::const_iterator begin()
    {
        snapshot_ = Items();
        return snapshot_.cbegin();
    }
    std::vector<TQueued>::const_iterator end() const { return snapshot_.cend(); }
    // Reads the live queue instead of the snapshot, so a comparison is right without begin()
    // having been called. Order counts: close then open is not equal to open then close.
    bool operator==(const std::vector<TQueued>& other) const { return Items() == other; }

private:
    std::vector<TQueued> snapshot_;
};

// Takes a const view, which is why it goes through Items(): begin() writes the snapshot and cannot
// be called here.
void PrintTo(const TQueueView& q, std::ostream* os)
{
    *os << "{";
    for (const TQueued& item : q.Items()) {
        PrintTo(item, os);
        *os << " ";
    }
    *os << "}";
}

// Screen rows and columns counted from 1, with the frame itself included. The order is top, left,
// bottom, right, while the expected TCustomMsgBox values run top, bottom, left, right, prompt row:
// {2, 5, 4, 40} here is {2, 4, 5, 40, 3} there.
struct TBox
{
    int Top, Left, Bottom, Right;
};

// Gives each test a blank 25 by 80 screen, an open text log and two existing form files, and holds
// the helpers that draw on the screen and read the results back.
class CustomMessageFormsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Screen.ScreenRows = 25;
        Screen.ScreenCols = 80;
        Screen.CurrScreenChars.Fill(' ');
        // The tests read results out of the text log, so logging has to be switched on and the
        // file opened before a handler runs.
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        // The trailing backslash matters, because FormFile() joins folder and name without adding
        // a separator.
        Folders.FormFolder = pf::AppDir() + "\\custom\\";
        // The form files have to exist: for a missing one no open command is expected, as the
        // "none.dat" case shows. Their content plays no part in these tests.
        WriteAppFile("custom/yn.dat", "form");
        WriteAppFile("custom/prog.dat", "form");
        SetQLvariable("QL-YNmsgForm", "yn.dat");
        SetQLvariable("QL-ProgMsgForm", "prog.dat");
    }

    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
    // Gives npos when the text is absent. That is the largest value, so check for it before
    // comparing two positions.
    static std::size_t LogAt(const std::string& text) { return Log().find(text); }

    // Writes over the cells from col onwards and leaves the rest of the row alone. Nothing wraps
    // or clips, so the text has to fit between col and the right edge.
    static void Put(int row, int col, const std::string& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i)
            Screen.CurrScreenChars(row, col + static_cast<int>(i)) = static_cast<unsigned char>(text[i]);
    }
    static void DrawBox(const TBox& b)
    {
        // The edges stop one cell short of each corner, since the corners have characters of their
        // own, set below.
        for (int c = b.Left + 1; c < b.Right; ++c) {
            Screen.CurrScreenChars(b.Top, c) = FrameHoriz;
            Screen.CurrScreenChars(b.Bottom, c) = FrameHoriz;
        }
        for (int r = b.Top + 1; r < b.Bottom; ++r) {
            Screen.CurrScreenChars(r, b.Left) = FrameVert;
            Screen.CurrScreenChars(r, b.Right) = FrameVert;
        }
        Screen.CurrScreenChars(b.Top, b.Left) = FrameTopLeft;
        Screen.CurrScreenChars(b.Top, b.Right) = FrameTopRight;
        Screen.CurrScreenChars(b.Bottom, b.Left) = FrameBottomLeft;
        Screen.CurrScreenChars(b.Bottom, b.Right) = FrameBottomRight;
    }
    // A host message box: its frame, and the prompt on its middle row.
    static void MessageBox(const TBox& b, const std::string& prompt)
    {
        DrawBox(b);
        // A box on rows 11 to 13 gets its prompt on row 12, and the text starts two columns right
        // of the left frame, leaving one blank between them.
        Put((b.Top + b.Bottom) / 2, b.Left + 2, prompt);
    }
    // The row's cells are not a terminated string, so the length is given explicitly. The default
    // takes the whole 80 columns, trailing blanks included, which is why expected rows go through
    // Padded().
    static std::string Row(int row, int width = 80)
    {
        return std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(row)), width);
    }
    // The text may be at most 80 characters; a longer one would make the unsigned subtraction wrap
    // round to a huge count.
    static std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

    // What the custom forms do with the message-form mark when they run the queued commands.
    void RunQueuedCommands()
    {
        // Commands take effect in queue order, so a close followed by an open leaves the new
        // form's mark in place, while the reverse would leave no mark.
        for (const TQueued& q : Queued) {
            if (q.Action == 26) CDEMessageForms.MarkInFront = q.Num1;
            if (q.Action == 27) CDEMessageForms.MarkInFront = CDENoMessageFormMark;
        }
        Queued.clear();
    }

    std::string FormFile(const std::string& name) const { return Folders.FormFolder + name; }

    TGUIform Form;
    TQueueView Queued;
};

TEST_F(CustomMessageFormsTest, YesNoPromptIsLookedForFromTheBottomUpToRowThree)
{
    struct Case
    {
        // Names the case in failure messages. An empty log text means that no "CustomYNmsg:" line
        // may appear, and a default box means that none may be remembered.
        const char* what;
        std::vector<std::pair<TBox, std::string>> boxes;
        std::vector<std::pair<int, std::string>> texts;
        std::string formVariable;
        TCustomMsgBox box;
        std::vector<TQueued> queued;
        const char* log;
    };
    // This path lies outside FormFolder and has to come back in the command unchanged, without the
    // folder put in front.
    const std::string absolute = pf::AppDir() + "/elsewhere/yn.dat";
    WriteAppFile("elsewhere/yn.dat", "form");
    // The first two cases fix the upper limit: a box on rows 1 to 3 has its prompt on row 2 and is
    // ignored, while one on rows 2 to 4 has it on row 3 and is found. With prompts on rows 12 and
    // 20, row 20 is taken. A missing form file still leaves the box remembered, but nothing is
    // queued or logged.
    const Case cases[] = {
        {"rows 1 and 2 are the title", {{{1, 5, 3, 40}, "Quit? (Y/N):"}}, {}, "yn.dat", {}, {}, ""},
        {"row 3 is searched",
         {{{2, 5, 4, 40}, "Quit? (Y/N):"}},
         {},
         "yn.dat",
         {2, 4, 5, 40, 3},
         {{26, FormFile("yn.dat"), 3, 0, "", ""}},
         "CustomYNmsg:2;4;5;40;3"},
        {"the lower box wins",
         {{{11, 5, 13, 40}, "Delete? (Y/N):"}, {{19, 10, 21, 50}, "Post? (Y/N):"}},
         {},
         "yn.dat",
         {19, 21, 10, 50, 20},
         {{26, FormFile("yn.dat"), 3, 0, "", ""}},
         "CustomYNmsg:19;21;10;50;20"},
        {"a prompt outside a box", {}, {{20, "Continue (Y/N):"}}, "yn.dat", {}, {}, ""},
        {"the exact case only", {{{11, 5, 13, 40}, "Delete? (y/n):"}}, {}, "yn.dat", {}, {}, ""},
        {"a missing form file keeps the box",
         {{{11, 5, 13, 40}, "Delete? (Y/N):"}},
         {},
         "none.dat",
         {11, 13, 5, 40, 12},
         {},
         ""},
        {"an absolute form file",
         {{{11, 5, 13, 40}, "Delete? (Y/N):"}},
         {},
         absolute,
         {11, 13, 5, 40, 12},
         {{26, absolute, 3, 0, "", ""}},
         "CustomYNmsg:11;13;5;40;12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen.CurrScreenChars.Fill(' ');
        ResetCustomMessageFormsForTests();
        Queued.clear();
        // The check that nothing was logged needs a log without the previous case's lines, so the
        // log is opened anew for each case.
        OpenLogFile();
        for (const auto& [box, prompt] : c.boxes)
            MessageBox(box, prompt);
        for (const auto& [row, text] : c.texts)
            Put(row, 3, text);
        SetQLvariable("QL-YNmsgForm", c.formVariable);
        Form.handleYNmsgs();
        EXPECT_EQ(CustomMessageForms.CustomYNmsgBox, c.box);
        EXPECT_EQ(Queued, c.queued);
        EXPECT_EQ(Logged("CustomYNmsg:"), *c.log != '\0');
        if (*c.log) {
            EXPECT_TRUE(Logged(c.log));
        }
    }
}

// One form per host box: asked for once while the box stays, closed and asked for again when another
// box takes its place, closed when the prompt goes; a form that is no longer this kind is left alone.
TEST_F(CustomMessageFormsTest, MessageFormLifecycle)
{
    // Lets one sequence of steps run for both kinds of message: the handler and the box it
    // remembers are pointers to members, applied to Form and CustomMessageForms. otherMode is the
    // mark of the opposite kind.
    struct Kind
    {
        const char* prompt;
        void (TGUIform::*handle)();
        TCustomMsgBox TCustomMessageFormsState::*box;
        int mode;
        int otherMode;
        std::string file;
        const char* hideLog;
    };
    const Kind kinds[] = {
        {"Save? (Y/N):", &TGUIform::handleYNmsgs, &TCustomMessageFormsState::CustomYNmsgBox, 3, 2,
         FormFile("yn.dat"), "Hide-customYesNoMsgForm"},
        {"Saved.  <OK>", &TGUIform::handleProgressMsgs, &TCustomMessageFormsState::CustomProgressMsgBox, 2, 3,
         FormFile("prog.dat"), "Hide-customProgressMsgForm"},
    };
    // The close command carries no form name or kind, so the same value serves both kinds.
    const TQueued close{27, "", 0, 0, "", ""};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.prompt);
        // Each round ends with the other kind's mark in front. After the yes/no round that is 2,
        // the progress form's own mode, so without this reset the second round would begin as if
        // its form were already open.
        ResetCDEMessageFormsForTests();
        Screen.CurrScreenChars.Fill(' ');
        const TQueued open{26, k.file, k.mode, 0, "", ""};
        MessageBox({8, 10, 10, 50}, k.prompt);
        (Form.*k.handle)();
        EXPECT_EQ(Queued, std::vector<TQueued>{open});
        // Running the open command sets MarkInFront to this kind's mode, so the next call meets
        // the same box with its form in front and has to queue nothing.
        RunQueuedCommands();

        (Form.*k.handle)();
        EXPECT_TRUE(Queued.empty());

        // Same prompt, but the box moves from rows 8 to 10 down to rows 14 to 16. The change of
        // place alone has to give a close and then an open, in that order.
        Screen.CurrScreenChars.Fill(' ');
        MessageBox({14, 10, 16, 50}, k.prompt);
        (Form.*k.handle)();
        EXPECT_EQ(Queued, (std::vector<TQueued>{close, open}));
        EXPECT_EQ(CustomMessageForms.*k.box, (TCustomMsgBox{14, 16, 10, 50, 15}));
        RunQueuedCommands();

        // With the prompt gone one close is expected and the remembered box is emptied. Once that
        // close has run, a further call on the blank screen has to stay quiet.
        Screen.CurrScreenChars.Fill(' ');
        (Form.*k.handle)();
        EXPECT_EQ(Queued, std::vector<TQueued>{close});
        EXPECT_EQ(CustomMessageForms.*k.box, TCustomMsgBox{});
        EXPECT_TRUE(Logged(k.hideLog));
        RunQueuedCommands();
        (Form.*k.handle)();
        EXPECT_TRUE(Queued.empty());

        // The other kind's form in front stays when this prompt goes.
        MessageBox({8, 10, 10, 50}, k.prompt);
        (Form.*k.handle)();
        // The open command is dropped without being run, and the other kind's mark is set by hand.
        // The handler then has a remembered box but a form in front that is not its own: it
        // forgets the box and queues no close.
        Queued.clear();
        CDEMessageForms.MarkInFront = k.otherMode;
        Screen.CurrScreenChars.Fill(' ');
        (Form.*k.handle)();
        EXPECT_TRUE(Queued.empty());
        EXPECT_EQ(CDEMessageForms.MarkInFront, k.otherMode);
        EXPECT_EQ(CustomMessageForms.*k.box, TCustomMsgBox{});
    }
}

struct TChoiceFile
{
    std::string name;
    std::string content;
};

// The number counts from 1, so definition 3 is at index 2 of the table and its list is in
// xyz-3.txt.
struct TDefinition
{
    int number;
    std::string label;
    std::string choices;  // the "xyz-" file's content
};

TEST_F(CustomMessageFormsTest, InScreenComboboxMarkers)
{
    // row is written from column 1, shown is the same row afterwards without its trailing blanks,
    // and made lists the definitions that have to follow the two configured ones.
    struct Case
    {
        const char* what;
        std::string row;
        std::vector<TChoiceFile> files;
        std::string shown;
        std::vector<TDefinition> made;
        std::vector<std::string> logs;
    };
    // The choice file's first line becomes the shown value, right-aligned to end where the marker
    // ended; the remaining lines become the list, written with CR LF even if read with LF. "Net
    // 30" is padded to the nine columns of <<terms>>. For "A<<x>>B" the ten digits have to end in
    // column 6, so the first four fall off the left edge and "A" is overwritten, while the label
    // keeps all ten.
    const Case cases[] = {
        {"two markers on one row",
         "Terms: <<terms>>   Ship: <<ship>>",
         {{"terms", "Net 30\r\nNet 30;thirty days\r\nCOD;cash\r\n"}, {"ship", "UPS\nUPS\nFedEx\n"}},
         "Terms:    Net 30   Ship:      UPS",
         {{3, "   Net 30", "Net 30;thirty days\r\nCOD;cash\r\n"}, {4, "     UPS", "UPS\r\nFedEx\r\n"}},
         {"ISCB-terms", "ISCB-ship"}},
        {"a name without a choice file",
         "Terms: <<nofile>> and <<ship>>",
         {{"ship", "UPS\r\nFedEx\r\n"}},
         "Terms: <<nofile>> and      UPS",
         {{3, "     UPS", "FedEx\r\n"}},
         {"ISCB-nofile-DoesNotExist"}},
        {"a long first line reaches left, not past column 1",
         "A<<x>>B",
         {{"x", "0123456789\r\none\r\n"}},
         "456789B",
         {{3, "0123456789", "one\r\n"}},
         {"ISCB-x"}},
        {"an unclosed marker", "Terms: <<terms", {{"terms", "Net 30\r\n"}}, "Terms: <<terms", {}, {}},
        {"an empty choice file", "<<empty>>", {{"empty", ""}}, "", {{3, "         ", ""}}, {"ISCB-empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen.CurrScreenChars.Fill(' ');
        Put(5, 1, c.row);
        for (const TChoiceFile& f : c.files)
            WriteAppFile("customComboboxes/" + f.name + ".txt", f.content);
        ResetSpecialFieldsForTests();
        // Two configured definitions and one left from an earlier refresh. DDCount of 2 marks
        // where the configured ones end, so the third has to be dropped and new ones numbered from
        // 3, even when the row yields none.
        SpecialFields.SpecialDataEntryFields.resize(3);
        SpecialFields.SpecialDataEntryFields[0].Label = "Configured";
        SpecialFields.SpecialDataEntryFields[2].Label = "Made by the last refresh";
        SpecialFields.DDCount = 2;
        SpecialFields.DDdefCount = 3;
        // Clears the patterns as well, so they have to be set after this line.
        CustomMessageForms = {};
        CustomMessageForms.InScreenComboboxStartPattern = "<<";
        CustomMessageForms.InScreenComboboxEndPattern = ">>";
        Form.handleInScreenComboboxes();

        EXPECT_EQ(Row(5), Padded(c.shown));
        EXPECT_EQ(CustomMessageForms.ISCBCount, static_cast<int>(c.made.size()));
        const auto& defs = SpecialFields.SpecialDataEntryFields;
        // Stops the test on a wrong size, because the indexing below would otherwise run past the
        // table.
        ASSERT_EQ(defs.size(), 2 + c.made.size());
        EXPECT_EQ(SpecialFields.DDdefCount, static_cast<int>(defs.size()));
        EXPECT_EQ(defs[0].Label, "Configured");
        for (const TDefinition& m : c.made) {
            const TSpecialDataEntryField& d = defs[static_cast<std::size_t>(m.number - 1)];
            // SourcePath is expected with backslashes as built here; the name goes through
            // ResolveName before the file is read.
            const std::string list =
                pf::AppDir() + "\\customComboboxes\\xyz-" + std::to_string(m.number) + ".txt";
            EXPECT_EQ(d.InUse, 1);
            EXPECT_EQ(d.Label, m.label);
            EXPECT_EQ(d.LabelPosition, "Left");
            EXPECT_EQ(d.EntryNumber, m.number);
            EXPECT_EQ(d.Delimiter, ";");
            EXPECT_EQ(d.IgnoreLines, 0);
            EXPECT_EQ(d.SourcePath, list);
            EXPECT_EQ(d.Title, "");
            EXPECT_EQ(ReadWholeFile(pf::ResolveName(list)), m.choices);
        }
        for (const std::string& tag : c.logs)
            EXPECT_TRUE(Logged(tag)) << tag;
    }
}

// A name from the host names a file in the choice folder only: anything else shows nothing and makes
// nothing, even where such a file exists.
TEST_F(CustomMessageFormsTest, MarkerNamesThatAreNoBareNameAreRefused)
{
    // These two files are real targets: "../secret" and "sub/x" would reach them from the choice
    // folder, so an unchanged row shows the name was refused and not merely that no file was
    // found.
    WriteAppFile("secret.txt", "Secret\r\nkey\r\n");
    WriteAppFile("customComboboxes/sub/x.txt", "Sub\r\nchoice\r\n");
    WriteAppFile("customComboboxes/ok.txt", "Fine\r\nchoice\r\n");
    // Covers parent steps, both kinds of separator, a drive prefix, a rooted path and the empty
    // name, which is logged as "ISCB--BadName".
    const std::string names[] = {"../secret", "..",          "sub/x",    "sub\\x",
                                 "C:secret",  "/etc/passwd", "\\secret", ""};
    CustomMessageForms.InScreenComboboxStartPattern = "[[";
    CustomMessageForms.InScreenComboboxEndPattern = "]]";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Screen.CurrScreenChars.Fill(' ');
        const std::string row = "F: [[" + name + "]]";
        Put(7, 1, row);
        ResetSpecialFieldsForTests();
        Form.handleInScreenComboboxes();
        EXPECT_EQ(Row(7), Padded(row));
        EXPECT_TRUE(SpecialFields.SpecialDataEntryFields.empty());
        EXPECT_EQ(SpecialFields.DDdefCount, 0);
        EXPECT_TRUE(Logged("ISCB-" + name + "-BadName"));
    }
    // The table is empty before each name, so a first definition would have been number 1 and
    // would have left this list file.
    EXPECT_FALSE(pf::FileExists(pf::AppDir() + "\\customComboboxes\\xyz-1.txt"));

    // A refused marker does not stop the good one beside it.
    Screen.CurrScreenChars.Fill(' ');
    Put(7, 1, "[[../secret]] [[ok]]");
    Form.handleInScreenComboboxes();
    // "[[ok]]" is six columns wide, so "Fine" gets two blanks in front. The refused marker stays
    // as text and uses up no number: the good one is the first definition.
    EXPECT_EQ(Row(7, 20), "[[../secret]]   Fine");
    ASSERT_EQ(SpecialFields.SpecialDataEntryFields.size(), 1u);
    EXPECT_EQ(SpecialFields.SpecialDataEntryFields[0].Label, "  Fine");
}

TEST_F(CustomMessageFormsTest, FullDefinitionTableStopsTheCombos)
{
    WriteAppFile("customComboboxes/a.txt", "Alpha\r\none\r\n");
    // Leaves exactly one free place. The first marker takes it, and the second on row 3 and the
    // one on row 4 have to stay as they were.
    SpecialFields.SpecialDataEntryFields.resize(MaxSpecialDataEntryFields - 1);
    SpecialFields.DDCount = MaxSpecialDataEntryFields - 1;
    SpecialFields.DDdefCount = MaxSpecialDataEntryFields - 1;
    CustomMessageForms.InScreenComboboxStartPattern = "<<";
    CustomMessageForms.InScreenComboboxEndPattern = ">>";
    Put(3, 1, "<<a>> <<a>>");
    Put(4, 1, "<<a>>");
    Form.handleInScreenComboboxes();
    EXPECT_EQ(Row(3, 12), "Alpha <<a>> ");
    EXPECT_EQ(Row(4, 6), "<<a>> ");
    EXPECT_EQ(SpecialFields.SpecialDataEntryFields.size(),
              static_cast<std::size_t>(MaxSpecialDataEntryFields));
    EXPECT_EQ(SpecialFields.DDdefCount, MaxSpecialDataEntryFields);
    const std::string log = Log();
    const std::size_t at = log.find("ISCB-TooManyComboboxes");
    ASSERT_NE(at, std::string::npos);
    // Two markers are left over but the message may appear once only, so a second search from just
    // behind the first hit has to fail.
    EXPECT_EQ(log.find("ISCB-TooManyComboboxes", at + 1), std::string::npos);
    EXPECT_FALSE(pf::FileExists(pf::AppDir() + "\\customComboboxes\\xyz-2001.txt"));
}

// The screen refresh runs the recognisers in their order: the combo boxes first with a fresh count, then
// the message boxes, the yes/no one first while a yes/no box is remembered.
class CustomMessageFormsRefreshTest : public CustomMessageFormsTest
{
protected:
    // The base set-up comes first because it sizes and blanks the screen model; the terminal is
    // then made with the same 25 by 80. If it cannot be created, the fatal assertion keeps the
    // test body from running.
    void SetUp() override
    {
        CustomMessageFormsTest::SetUp();
        ResetTerminalBufferForTests();
        ResetCurrScreenRefreshForTests();
        ASSERT_TRUE(CreateTerminal1(pf::etANSI, 25, 80));
    }
    // Undoes the set-up in reverse, with the terminal and refresh state put back before the base
    // fixture is torn down, so nothing is carried into the next test.
    void TearDown() override
    {
        ResetSessionTerminalForTests();
        ResetTerminalBufferForTests();
        ResetCurrScreenRefreshForTests();
        CustomMessageFormsTest::TearDown();
    }
    // The model as it stands goes onto the terminal, for the refresh to copy back.
    static void ToTerminal()
    {
        Screen.CursorRow = 1;
        Screen.CursorCol = 1;
        Terminal1.Buffer->RestoreFromCurrScreen();
        // After the copy the model is overwritten with a filler, so whatever the recognisers find
        // must have been brought back from the terminal by the refresh.
        Screen.CurrScreenChars.Fill('z');
        Screen.NeedToUpdateCurrScreen = true;
    }
};

TEST_F(CustomMessageFormsRefreshTest, RecognisersRunInTheirOrder)
{
    struct Case
    {
        const char* what;
        bool yesNo, progress;
        int rememberedYesNoRow;
        std::vector<int> modes;  // of the forms asked for, in order
    };
    // Both boxes are on the screen in each case; the flags and the remembered row decide what is
    // asked for. With both checks on, row 0 gives progress then yes/no (2, 3), and row 4 turns
    // that round (3, 2).
    const Case cases[] = {
        {"both, no yes/no box remembered", true, true, 0, {2, 3}},
        {"both, a yes/no box remembered", true, true, 4, {3, 2}},
        {"the progress check only", false, true, 4, {2}},
        {"the yes/no check only", true, false, 0, {3}},
    };
    WriteAppFile("customComboboxes/choice.txt", "Chosen\r\none\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCustomMessageFormsForTests();
        CustomMessageForms.UseInScreenComboboxes = true;
        CustomMessageForms.InScreenComboboxStartPattern = "<<";
        CustomMessageForms.InScreenComboboxEndPattern = ">>";
        // A stale count: the screen holds one marker, so the expected 1 shows that counting starts
        // afresh instead of going on to 6.
        CustomMessageForms.ISCBCount = 5;
        CustomMessageForms.CustomYNmsgBox.Row = c.rememberedYesNoRow;
        ResetSpecialFieldsForTests();
        Families.UseCSforYesNoMsgs = c.yesNo;
        Families.UseCSforProgressMsgs = c.progress;
        Queued.clear();
        OpenLogFile();
        Screen.CurrScreenChars.Fill(' ');
        Put(2, 1, "Pick <<choice>>");
        MessageBox({5, 5, 7, 40}, "Post? (Y/N):");
        MessageBox({12, 5, 14, 40}, "Done <OK>");
        ToTerminal();
        Form.UpdateCurrScreen();

        // Only the open commands are collected, so a close in the queue would not upset the
        // comparison of the order.
        std::vector<int> modes;
        for (const TQueued& q : Queued)
            if (q.Action == 26) modes.push_back(q.Num1);
        EXPECT_EQ(modes, c.modes);
        EXPECT_EQ(CustomMessageForms.ISCBCount, 1);
        EXPECT_EQ(Row(2, 15), "Pick     Chosen");
        // Has to hold before the loop below, since a missing entry would give npos and make each
        // order check fail for the wrong reason.
        ASSERT_NE(LogAt("ISCB-choice"), std::string::npos);
        for (const char* asked : {"CustomProgressMsg:12;14;5;40;13", "CustomYNmsg:5;7;5;40;6"}) {
            const std::size_t at = LogAt(asked);
            // A check that is switched off leaves no line, so its position is compared only when
            // there is one; which forms were asked for is already settled by modes.
            if (at != std::string::npos) {
                EXPECT_LT(LogAt("ISCB-choice"), at) << asked;
            }
        }
    }
}

}  // namespace
