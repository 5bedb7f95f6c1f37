/*
 * Drives the host's in-band commands through the terminal's own byte stream and checks what comes
 * out: screen text, files, queued touch controls, printed jobs and replies to the host. Bytes go
 * in through Feed, the tunnel code takes its commands out of the stream, and replies are read from
 * a fake TCP port. The tunnel state, touch queue, pending flags and session ports are globals, so
 * the fixture resets the tunnel and the ports around each test, and tests clear single flags
 * between steps. Work that waits on time runs on a fake clock, and work left to the idle loop is
 * called by hand. The last tests call the host's file functions directly.
 */
#include "support/dialog_recorder.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/shell_fixture.h"

#include "hostcmd/data_tunnel.h"
#include "hostcmd/host_files.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/modal_text_form.h"
#include "hostcmd/progress_form.h"
#include "hostcmd/touch_control.h"
#include "platform/app/application.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/print/print_job.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/paths.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/session_terminal.h"
#include "session/terminal_buffer.h"

#include <QDir>
#include <QEvent>
#include <QProgressBar>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Only the start of an opening: each test adds the type number, the letter i and the payload. Open
// + "6if.txt^abc" + End is thus a type 6 tunnel with the payload f.txt^abc.
const std::string Open = "\x1b[85;";
const std::string End = "\x1b[86;1i";

// Builds one session for each test: a main form, a fake port, a 25 by 80 terminal and the working
// folders. The tunnel itself is not started here, because each test chooses its own configuration
// and passes it to Start.
class DataTunnelTest : public TextLogFixture
{
protected:
    void SetUp() override
    {
        TextLogFixture::SetUp();
        // Clears ports left by an earlier test before the fake one is put in place.
        ResetSessionPortsForTests();
        main = new TGUIform();
        pf::Application().RegisterForm(main);
        // The fake is stored before CreateSessionPorts runs, so that call already finds a port in
        // the slot. The raw pointer is taken first because the move empties the unique_ptr.
        auto fake = std::make_unique<FakeTcpPort>();
        port = fake.get();
        SessionPorts.ApdWinsockPort1 = std::move(fake);
        CreateSessionPorts();
        port->Open();
        HostMessages.MQMsgRawMode = true;
        Startup.LocalIPAddress = "10.0.0.5";
        Startup.SessionId = "S1";
        // A fatal failure in SetUp keeps the test body from running, so Feed and Row1 may use
        // Terminal1 without a null check.
        ASSERT_TRUE(CreateTerminal1(25, 80));
        QDir(QString::fromStdString(AppPath(""))).mkpath("runfiles");
        QDir(QString::fromStdString(AppPath(""))).mkpath("transfer");
    }
    void TearDown() override
    {
        ResetDataTunnelForTests();
        DestroyTerminal1();
        pf::Application().Reset();
        ResetSessionPortsForTests();
        TextLogFixture::TearDown();
    }
    // The configuration is written before the tunnel starts, so options passed in ini are in the
    // file by then. Call this before Feed in a test that expects tunnels to be handled.
    void Start(const std::string& ini = "")
    {
        WriteConfig(ini);
        StartDataTunnel(*main);
    }
    // Passes the bytes with their explicit length, so zero bytes inside a payload arrive too. One
    // call may hold plain text, several tunnels or half of one; state carries over to the next
    // call.
    void Feed(const std::string& bytes)
    {
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    // The first row of the terminal, as shown.
    std::string Row1() const
    {
        std::string row;
        for (int c = 0; c < 20; ++c)
            row += static_cast<char>(Terminal1.Buffer->CharAt(Terminal1.Buffer->OriginRow(), c));
        return row;
    }
    std::string PrintedJob(int n) const
    {
        return ReadWholeFile(AppPath("prints/job-" + std::to_string(n) + ".prn"));
    }
    // Returns the contents, not the names, of the finished jobs in name order. An empty result
    // means that no .prn file exists yet, which the tests use to show that a job is still waiting.
    std::vector<std::string> PrintedJobs() const
    {
        std::vector<std::string> out;
        for (const QString& f :
             QDir(QString::fromStdString(AppPath("prints"))).entryList({"*.prn"}, QDir::Files, QDir::Name))
            out.push_back(ReadWholeFile(AppPath("prints/" + f.toStdString())));
        return out;
    }

    TGUIform* main = nullptr;
    // Not owned: SessionPorts holds the object, so this pointer is good only until the ports are
    // reset in TearDown.
    FakeTcpPort* port = nullptr;
};

// ---- Framing and the terminator -----------------------------------------------------------------------

TEST_F(DataTunnelTest, TextPayloadIsCollectedAndNeverShown)
{
    Start();
    // The text before and after the tunnel must join up on screen as abcd. The caret inside the
    // payload stays in FieldID, since type 12 takes its payload as one piece.
    Feed("ab" + Open + "12ihello^world" + End + "cd");
    EXPECT_EQ(DataTunnel.TunnelType, 12);
    EXPECT_FALSE(DataTunnel.TunnelReceiving);
    EXPECT_EQ(Row1().substr(0, 4), "abcd");
    EXPECT_EQ(NewTouchControl.FieldID, "hello^world");
    EXPECT_EQ(NewTouchControl.Action, 16);
    EXPECT_TRUE(Logged("DataTunnelComplete-Mode=12"));
}

// Matching the terminator byte by byte must lose nothing when a match breaks off. For "\x1b[8"
// followed by the real end, three bytes match, the next ESC breaks the match, those three go back
// to the text and that ESC starts a new match.
TEST_F(DataTunnelTest, TerminatorFaults)
{
    struct Case
    {
        const char* Name;
        std::string Payload;  // bytes after the opening of a type-14 tunnel
        bool Completed;
        std::string Text;
    };
    const std::vector<Case> cases = {
        // A text that ends in ESC: the ESC is text, the next ESC starts the terminator.
        {"ends in ESC", "abc\x1b" + End, true, "abc\x1b"},
        {"ESC ESC", "\x1b\x1b[86;1i", true, "\x1b"},
        // A broken match gives its bytes back to the text.
        {"ESC [ 1 m", "x\x1b[1my" + End, true, "x\x1b[1my"},
        {"nearly the end", "\x1b[86;1x" + End, true, "\x1b[86;1x"},
        {"ESC [ 8 ESC", "\x1b[8\x1b[86;1i", true, "\x1b[8"},
        {"no end yet", "abc\x1b[86;", false, ""},
    };
    for (const Case& c : cases) {
        // Drops the state of the case before; the last case leaves a tunnel open, and any such
        // rest would swallow the next opening.
        ResetDataTunnelForTests();
        Start();
        Feed(Open + "14i" + c.Payload);
        EXPECT_EQ(!DataTunnel.TunnelReceiving, c.Completed) << c.Name;
        // Text1 is compared only for completed tunnels, because an open one has not delivered its
        // text yet.
        if (c.Completed) {
            EXPECT_EQ(NewTouchControl.Text1, c.Text) << c.Name;
        }
    }
}

TEST_F(DataTunnelTest, StopOnEscapeBracketAbandonsTheTunnelAndTheTerminalShowsAgain)
{
    Start("[Application]\nStopIncomingMessageOnEscapeBracket=True\n");
    // With this option the ESC and the bracket are dropped, the byte after them still joins the
    // text, and the tunnel ends there. So "ab", ESC, "[1mXY" leaves ab1 as the text and sends mXY
    // to the screen.
    Feed(Open + "14iab\x1b[1mXY");
    EXPECT_FALSE(DataTunnel.TunnelReceiving);
    EXPECT_EQ(DataTunnel.TunnelText, "ab1");
    EXPECT_EQ(Row1().substr(0, 3), "mXY");
    EXPECT_FALSE(Logged("DataTunnelComplete"));
}

TEST_F(DataTunnelTest, ATunnelWithoutEndIsGivenUpAfterTheQuietTimeout)
{
    FakeClock clock(1000);
    Start();
    Feed(Open + "6inote.txt^partial");
    ASSERT_TRUE(DataTunnel.TunnelReceiving);
    // Checks both sides of the limit: one second before it the tunnel is still open, and the next
    // two seconds carry the clock one second past it.
    clock.Advance(TunnelQuietTimeoutMs - 1000);
    EXPECT_TRUE(DataTunnel.TunnelReceiving);
    clock.Advance(2000);
    EXPECT_FALSE(DataTunnel.TunnelReceiving);
    EXPECT_TRUE(Logged("DataTunnelTimeout-Mode=6"));
    // Plain text must reach the screen again after the timeout, with no terminator ever received.
    Feed("OK");
    EXPECT_EQ(Row1().substr(0, 2), "OK");
    // The half-received file was never put in place.
    EXPECT_FALSE(pf::FileExists(AppPath("transfer/note.txt")));
    EXPECT_FALSE(pf::FileExists(AppPath("transfer/note.txt.part")));
}

// ---- Files --------------------------------------------------------------------------------------------

TEST_F(DataTunnelTest, FilePayloadKeepsEveryByte)
{
    Start();
    // The length 9 is needed because the literal holds a zero byte, at which a plain conversion to
    // std::string would stop. The added ESC stands directly before the terminator's own ESC, so it
    // must be kept as data.
    const std::string bytes = std::string("a\x1b[8Zb\x1b\x00\xff", 9) + "\x1b";
    QDir(QString::fromStdString(AppPath("transfer"))).mkpath("sub");
    Feed(Open + "6isub\\f.bin^" + bytes + End);
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/sub/f.bin")), bytes);
}

TEST_F(DataTunnelTest, AFileThatComesAgainReplacesTheOldOnlyWhenComplete)
{
    Start();
    WriteAppFile("transfer/f.txt", "old");
    // The tunnel is left open on purpose: until the terminator arrives, a reader must still find
    // the old content.
    Feed(Open + "6if.txt^new content");
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/f.txt")), "old");
    Feed(End);
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/f.txt")), "new content");
}

// Each name is tried twice, once directly through DownloadPath, where an empty result means
// refused, and once through a type 6 tunnel. Relative names and the <appdir> form end up in
// transfer; climbing, absolute, drive, share, control-character and empty names are refused.
TEST_F(DataTunnelTest, HostNamedFilesStayInTheDownloadRoot)
{
    Start();
    struct Case
    {
        std::string Name;
        bool Written;
        std::string Where;  // below the application folder
    };
    const std::vector<Case> cases = {
        {"plain.txt", true, "transfer/plain.txt"},
        {"<appdir>\\lower.txt", true, "transfer/lower.txt"},
        {"..\\Default.ini", false, ""},
        {"a\\..\\..\\x.txt", false, ""},
        {"/etc/passwd", false, ""},
        {"\\share\\x.txt", false, ""},
        {"C:\\x.txt", false, ""},
        {"bad\x01name", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(DownloadPath(c.Name, why).empty(), !c.Written) << c.Name;
        Feed(Open + "6i" + c.Name + "^data" + End);
        if (c.Written) {
            EXPECT_EQ(ReadWholeFile(AppPath(c.Where)), "data") << c.Name;
        } else {
            EXPECT_TRUE(Logged("IncomingFileError3:refused")) << c.Name;
        }
        // A refused file must still be read to its end, otherwise its data would spill onto the
        // screen and the next case would start inside an open tunnel.
        EXPECT_FALSE(DataTunnel.TunnelReceiving) << c.Name;
    }
    // Had the "..\Default.ini" case been written, this file would now hold "data".
    EXPECT_EQ(ReadWholeFile(AppPath("Default.ini")), "");
}

TEST_F(DataTunnelTest, AppendTypeAddsToAnExistingFileOnly)
{
    Start();
    WriteAppFile("transfer/log.txt", "one");
    // Only the first caret separates the name from the data; the plus sign is part of the data, so
    // "one" becomes "one+two".
    Feed(Open + "19ilog.txt^+two" + End);
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/log.txt")), "one+two");
    Feed(Open + "19imissing.txt^x" + End);
    EXPECT_FALSE(pf::FileExists(AppPath("transfer/missing.txt")));
    EXPECT_TRUE(Logged("IncomingFileError4:missing"));
}

TEST_F(DataTunnelTest, GridTunnelsWriteNumberedFilesAndQueueTheLoad)
{
    Start();
    // Each tunnel's opening hands the queue to the custom forms' executor: one entry is left each time.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        Feed(Open + "10iG1^r" + n + "\tx" + End);
        const std::string file = AppPath("runfiles/griddata.10.0.0.5.G1-" + n + ".txt");
        EXPECT_EQ(ReadWholeFile(file), "r" + n + "\tx");
        ASSERT_EQ(TouchQueue.TouchControlCount, 1);
        // The queue counts from 1, so with a count of 1 the only entry is at index 1.
        const tTouchControl& e = TouchQueue.TouchControl[1];
        EXPECT_EQ(e.FieldID, "G1");
        EXPECT_EQ(e.Action, 14);
        EXPECT_EQ(e.Num1, 1);
        // Both paths are resolved before the comparison, so a different spelling of the same file
        // does not fail the test.
        EXPECT_EQ(pf::ResolveName(e.Text2), pf::ResolveName(file));
    }
    // After the hundredth file the counter starts again.
    DataTunnel.GridFileCounter = 100;
    // Setting the counter to 100 saves sending a hundred tunnels. The next file gets number 1
    // again and overwrites the r1 file from the first pass. Type 18 uses the same naming as type
    // 10 but queues action 21 instead of 14.
    Feed(Open + "18iG1^z" + End);
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/griddata.10.0.0.5.G1-1.txt")), "z");
    EXPECT_EQ(TouchQueue.TouchControl[1].Action, 21);
}

TEST_F(DataTunnelTest, GridIdsOutsideTheSafeSetAreRefused)
{
    Start();
    // The id becomes part of a file name, so separators, spaces, semicolons and an empty id must
    // stop the tunnel before anything is queued.
    for (const std::string id : {"..\\..\\x", "a b", "g/1", "G;1", ""}) {
        Feed(Open + "10i" + id + "^data" + End);
        EXPECT_EQ(TouchQueue.TouchControlCount, 0) << id;
    }
    EXPECT_TRUE(Logged("IncomingFileError3:refused(grid id)"));
}

// Type 28 accepts an id and one value, so a third token refuses the whole command. Type 27 takes
// more: everything after the first caret, further carets included, becomes Text1.
TEST_F(DataTunnelTest, TokenCountsOfTheGridCommands)
{
    Start();
    Feed(Open + "28igrid^10;20^30" + End);
    EXPECT_EQ(TouchQueue.TouchControlCount, 0);
    EXPECT_TRUE(Logged("Error-TokenCount=3"));
    Feed(Open + "28igrid^10;20" + End);
    ASSERT_EQ(TouchQueue.TouchControlCount, 1);
    EXPECT_EQ(TouchQueue.TouchControl[1].FieldID, "grid");
    EXPECT_EQ(TouchQueue.TouchControl[1].Action, 23);
    EXPECT_EQ(TouchQueue.TouchControl[1].Text1, "10;20");
    Feed(Open + "27igrid^A^B^C" + End);
    ASSERT_EQ(TouchQueue.TouchControlCount, 1);
    EXPECT_EQ(TouchQueue.TouchControl[1].Action, 22);
    EXPECT_EQ(TouchQueue.TouchControl[1].Text1, "A^B^C");
}

// What the progress window showed: each value its bar took while shown, and each time it was shown or
// hidden ("show" and "hide" in order).
struct TProgressSeen : QObject
{
    std::vector<int> Values;
    std::vector<std::string> Events;
    TProgBar1Form* Form = nullptr;

    // Uses the application's progress form if there is one, so that the recorder watches the same
    // window as the code under test; otherwise it creates one and hands it to the application.
    TProgressSeen()
    {
        Form = pf::Application().FindForm<TProgBar1Form>();
        if (!Form) {
            Form = new TProgBar1Form();
            pf::Application().AdoptForm(Form);
        }
        // Hidden before the filter is installed, so this hide is not recorded and the next show is
        // a real change.
        Form->hide();
        Form->installEventFilter(this);
        // The signal comes only when the value changes, so repeated equal values are recorded
        // once. With this as the context object, the connection ends when the recorder is
        // destroyed.
        QObject::connect(Form->ProgBar, &QProgressBar::valueChanged, this, [this](int v) { Values.push_back(v); });
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show) Events.push_back("show");
        if (e->type() == QEvent::Hide) Events.push_back("hide");
        // False lets the event go on to the form; the recorder only watches.
        return false;
    }
    void Clear()
    {
        Values.clear();
        Events.clear();
    }
};

TEST_F(DataTunnelTest, SizedFileTransfer)
{
    Start();
    TProgressSeen progress;
    // The count may have spaces around it: " 5 " is read as 5, which matches the five bytes of
    // hello.
    Feed(Open + "31ibig.dat^ 5 ^hello" + End);
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/big.dat")), "hello");
    EXPECT_EQ(DataTunnel.IncomingByteCount, 5);
    EXPECT_EQ(DataTunnel.IncomingBytesReceived, 5);
    // The progress window opens at 0 %, moves with each step and is hidden once the count is reached.
    EXPECT_EQ(progress.Events, (std::vector<std::string>{"show", "hide"}));
    ASSERT_FALSE(progress.Values.empty());
    EXPECT_TRUE(std::is_sorted(progress.Values.begin(), progress.Values.end()));
    EXPECT_GT(progress.Values.back(), 0);
    EXPECT_TRUE(progress.Form->windowTitle().startsWith(QStringLiteral("Transfering file From Host: ")));
    EXPECT_TRUE(progress.Form->windowTitle().endsWith(QStringLiteral("big.dat")));
    progress.Clear();
    // A zero or unreadable count shows no progress (nothing is divided by it); the file still comes.
    for (const std::string count : {"0", "12x", "99999999999999999999"}) {
        Feed(Open + "31ic.dat^" + count + "^abc" + End);
        EXPECT_EQ(ReadWholeFile(AppPath("transfer/c.dat")), "abc") << count;
        EXPECT_FALSE(DataTunnel.showFileTransferProgressBar) << count;
    }
    EXPECT_TRUE(Logged("IncomingByteCount-refused=0"));
    EXPECT_TRUE(progress.Events.empty());
}

// A good request only sets the pending flag and the file name; nothing is sent until the upload
// step runs. A refused one is answered at once with a type 16 tunnel holding 2. An ini file is
// refused even inside the transfer folder.
TEST_F(DataTunnelTest, RequestedFiles)
{
    Start();
    WriteAppFile("transfer/there.txt", "content");
    WriteAppFile("secret.txt", "no");
    WriteAppFile("transfer/keys.ini", "[Keys]\n");
    struct Case
    {
        std::string Tunnel;
        bool Sent;
    };
    const std::vector<Case> cases = {
        {Open + "7ithere.txt" + End, true},        {Open + "32ithere.txt" + End, true},
        {Open + "7imissing.txt" + End, false},     {Open + "7i..\\secret.txt" + End, false},
        {Open + "7i..\\Default.ini" + End, false}, {Open + "7ikeys.ini" + End, false},
    };
    for (const Case& c : cases) {
        // Both are left over from the case before and would make a refused request look accepted
        // or a good one look answered.
        port->Sent.clear();
        Pending.OutgoingFileStart = false;
        Feed(c.Tunnel);
        EXPECT_EQ(Pending.OutgoingFileStart, c.Sent) << c.Tunnel;
        if (c.Sent) {
            EXPECT_EQ(Pending.OutgoingFileName, "there.txt");
            EXPECT_EQ(port->Sent, "");
        } else {
            EXPECT_EQ(port->Sent, "\x1b[85;16i2\x1b[86;1i") << c.Tunnel;
        }
    }
}

TEST_F(DataTunnelTest, ALargeRequestedFileShowsItsProgress)
{
    Start();
    WriteAppFile("transfer/big.bin", std::string(60000, 'b'));
    TProgressSeen progress;
    Feed(Open + "32ibig.bin" + End);
    ASSERT_TRUE(Pending.OutgoingFileStart);
    // Each pass stands for one turn of the idle loop. The limit of 20 makes a stuck upload fail
    // the test instead of hanging it.
    for (int pass = 0; pass < 20 && (Pending.OutgoingFileStart || Pending.OutgoingFileContinue); ++pass)
        RunUploadStep(*main);
    EXPECT_EQ(port->Sent.substr(port->Sent.size() - 7), End);
    // 0 %, then 13, 27, 40, 54, 68, 81 and 95 for the seven whole blocks, hidden at 100 with the last.
    EXPECT_EQ(progress.Values, (std::vector<int>{0, 13, 27, 40, 54, 68, 81, 95}));
    EXPECT_EQ(progress.Events, (std::vector<std::string>{"show", "hide"}));
    // Type 7 shows none.
    progress.Clear();
    Feed(Open + "7ibig.bin" + End);
    for (int pass = 0; pass < 20 && (Pending.OutgoingFileStart || Pending.OutgoingFileContinue); ++pass)
        RunUploadStep(*main);
    EXPECT_TRUE(progress.Events.empty());
}

TEST_F(DataTunnelTest, TheFileTheClientAskedForArrives)
{
    Start();
    port->Sent.clear();
    RequestExpectedFile(*main, "report.pdf");
    // The client asks with the same type 7 tunnel that the host uses, followed by a carriage
    // return.
    EXPECT_EQ(port->Sent, "\x1b[85;7ireport.pdf\x1b[86;1i\r");
    EXPECT_TRUE(ExpectedFiles.ExpectingFile);
    Feed(Open + "6ireport.pdf^PDF" + End);
    EXPECT_FALSE(ExpectedFiles.ExpectingFile);
    EXPECT_TRUE(Logged("ProcessExpectedFile"));
    // Because the name matches the awaited one, the file is placed in runfiles with the local
    // address and .dat added to its name. ExpectedFileName then holds that path.
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/report.pdf.10.0.0.5.dat")), "PDF");
    EXPECT_EQ(pf::ResolveName(ExpectedFiles.ExpectedFileName),
              pf::ResolveName(AppPath("runfiles/report.pdf.10.0.0.5.dat")));
    port->Sent.clear();
    // A name that climbs out of its folder must not even be asked for, so nothing goes to the
    // host.
    RequestExpectedFile(*main, "..\\x");
    EXPECT_EQ(port->Sent, "");
}

// ---- Message windows, other types ---------------------------------------------------------------------

TEST_F(DataTunnelTest, ModalTextMessages)
{
    Start();
    Feed(Open + "20i200^300^Note^Line 1^Line 2" + End);
    EXPECT_TRUE(DataTunnel.ModalTextPending);
    EXPECT_FALSE(DataTunnel.ModalTextReplyPending);
    EXPECT_EQ(DataTunnel.ModalHeight, 200);
    EXPECT_EQ(DataTunnel.ModalWidth, 300);
    EXPECT_EQ(DataTunnel.ModalCaption, "Note");
    EXPECT_EQ(DataTunnel.ModalText, "Line 1^Line 2");
    DataTunnel.ModalTextPending = false;
    Feed(Open + "21i200^300^Note^Line 1^Line 2" + End);
    EXPECT_TRUE(DataTunnel.ModalTextReplyPending);
    // Without sizes the window keeps what it had and shows the whole text.
    Feed(Open + "20ijust text" + End);
    EXPECT_EQ(DataTunnel.ModalCaption, "Note");
    EXPECT_EQ(DataTunnel.ModalText, "just text");
    DataTunnel.ModalTextPending = false;
    // There are enough tokens here, but the height is not a number: the error is logged with the
    // token count and no window is left pending.
    Feed(Open + "20ix^300^Note^t" + End);
    EXPECT_FALSE(DataTunnel.ModalTextPending);
    EXPECT_TRUE(Logged("EXCEPTION-handleModalTextMessage-tokenCount=4"));
}

TEST_F(DataTunnelTest, TheMessageWindowAnswersOnlyForType21)
{
    Start();
    Feed(Open + "20i200^300^Note^Line 1^Line 2" + End);
    TModalTextMsgForm* w = FindOrCreateModalTextMsgForm();
    EXPECT_EQ(w->width(), 300);
    EXPECT_EQ(w->height(), 200);
    EXPECT_EQ(w->windowTitle().toStdString(), "Note");
    EXPECT_EQ(w->MsgLabel->text().toStdString(), "Line 1^Line 2");
    port->Sent.clear();
    w->OKBtn->click();
    EXPECT_EQ(port->Sent, "");
    Feed(Open + "21i200^300^Note^Line 1^Line 2" + End);
    // The same window serves both types, so after a type 21 message its button must answer,
    // although it stayed silent for the type 20 message before.
    w->OKBtn->click();
    EXPECT_EQ(port->Sent, "\r");
}

// Source and target are both checked: one bad name of the two is enough to refuse the conversion.
// The list covers a source outside, a target that climbs out and an absolute target.
TEST_F(DataTunnelTest, ConversionsStayInsideTheAllowedFolders)
{
    Start();
    WriteAppFile("transfer/list.txt", "a\tb\n");
    WriteAppFile("private.txt", "x");
    Feed(Open + "24ilist.txt^list.xls" + End);
    EXPECT_TRUE(Pending.XLSConvertPending);
    EXPECT_EQ(pf::ResolveName(Pending.XLSConvertTextFile), pf::ResolveName(AppPath("transfer/list.txt")));
    EXPECT_EQ(pf::ResolveName(Pending.XLSConvertXLSFile), pf::ResolveName(AppPath("transfer/list.xls")));
    for (const std::string payload :
         {"..\\private.txt^x.xls", "list.txt^..\\..\\x.xls", "list.txt^/tmp/x.xls"}) {
        // The accepted conversion above left this flag set, so it is cleared before each refusal
        // is checked.
        Pending.XLSConvertPending = false;
        Feed(Open + "24i" + payload + End);
        EXPECT_FALSE(Pending.XLSConvertPending) << payload;
    }
    Feed(Open + "24ino caret" + End);
    EXPECT_TRUE(Logged("DataTunnel-24-NoDelimiter"));
}

TEST_F(DataTunnelTest, PayloadsWithoutUseDisappear)
{
    Start();
    // Two tunnels directly behind each other, one of a known type and one with a three-digit
    // number, must both vanish and leave Z in the first column.
    Feed(Open + "16ignore me" + End + Open + "100iand me" + End + "Z");
    EXPECT_EQ(Row1().substr(0, 1), "Z");
    EXPECT_EQ(TouchQueue.TouchControlCount, 0);
}

TEST_F(DataTunnelTest, MenuItemsToShowReachTheIdleStep)
{
    Start();
    Feed(Open + "3i1;3" + End);
    EXPECT_TRUE(Pending.ProcessTunnelDataPending);
    // The payload travels in two steps: the tunnel only marks its data as pending, and this call,
    // made by hand here, turns it into the menu request.
    main->ProcessTunnelData();
    EXPECT_TRUE(LatePending.ShowMenuItemsPending);
    EXPECT_EQ(LatePending.ShowMenuItemsText, "1;3");
}

// ---- Transparent print --------------------------------------------------------------------------------

TEST_F(DataTunnelTest, TransparentPrintJob)
{
    FakeClock clock(1000);
    Start("[Keys]\nTransparentPrintInterval=2\n");
    // ESC [5i opens the print stream and ESC [4i closes it, but the job stays open for the
    // configured quiet time in case more follows. X is on screen at once, while the file appears
    // only after the two seconds.
    Feed("\x1b[5iabc\rdef\x1b[4iX");
    EXPECT_EQ(Row1().substr(0, 1), "X");
    EXPECT_TRUE(DataTunnel.PrintJobOpen);
    EXPECT_TRUE(PrintedJobs().empty());
    clock.Advance(2000);
    EXPECT_FALSE(DataTunnel.PrintJobOpen);
    ASSERT_EQ(PrintedJobs().size(), 1u);
    // The lone carriage return gained a line feed, and a form feed was added at the end because
    // the data had none.
    EXPECT_EQ(PrintedJobs()[0], "abc\r\ndef\f");
    EXPECT_TRUE(Logged("AppendFF"));
}

TEST_F(DataTunnelTest, TransparentPrintKeepsBytesThatNearlyEndIt)
{
    FakeClock clock(1000);
    Start("[Application]\nSlavePrint=TEXT\n");
    // ESC [4j differs from the end sequence only in its last byte and must be printed whole. The
    // ESC directly before the real end is data as well.
    Feed("\x1b[5ia\x1b[4jb\x1b\x1b[4i");
    clock.Advance(5000);
    ASSERT_EQ(PrintedJobs().size(), 1u);
    EXPECT_EQ(PrintedJobs()[0], "a\x1b[4jb\x1b");  // no form feed for TEXT
}

TEST_F(DataTunnelTest, PrintThatStartsAgainContinuesTheJob)
{
    FakeClock clock(1000);
    Start();
    Feed("\x1b[5iab\x1b[4i");
    // One second is shorter than the default quiet time, so the second stream joins the first job.
    // Its data already ends in a form feed, and no second one is added.
    clock.Advance(1000);
    Feed("\x1b[5icd\f\x1b[4i");
    clock.Advance(5000);
    ASSERT_EQ(PrintedJobs().size(), 1u);
    EXPECT_EQ(PrintedJobs()[0], "abcd\f");
}

TEST_F(DataTunnelTest, NoPrinterShowsTheErrorAndTheTerminalGoesOn)
{
    DialogRecorder dialogs;
    Start();
    // A folder that does not exist makes opening the job fail. The print mode must then be left at
    // once, so that abc goes to the screen instead of being swallowed.
    pf::SetPrintJobFactory([this] { return pf::NewFilePrintJob(AppPath("no-such-folder")); });
    Feed("\x1b[5iabc");
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Unable to access printer");
    EXPECT_FALSE(DataTunnel.TransparentPrintActive);
    EXPECT_EQ(Row1().substr(0, 3), "abc");
}

// ---- The host's file commands -------------------------------------------------------------------------

class HostFilesTest : public DataTunnelTest
{
};

TEST_F(HostFilesTest, FirstLineReplies)
{
    Start();
    // The replies are framed with the form's delimiters, so they are loaded before the first one
    // is built.
    main->LoadDelimiters();
    WriteAppFile("transfer/one.txt", "first\r\nsecond\r\n");
    WriteAppFile("transfer/empty.txt", "");
    WriteAppFile("transfer/x.ini", "[a]\n");
    WriteAppFile("outside.txt", "secret\n");
    const std::string t = TransferFolder();
    struct Case
    {
        std::string Name;
        std::string Text;
    };
    const std::vector<Case> cases = {
        {t + "\\one.txt", "first"},
        {t + "\\empty.txt", ""},
        {t + "\\missing.txt", "ERROR-FILE-NOT-FOUND"},
        {t + "\\x.ini", "ERROR-ON-FILEOPEN"},
        {AppPath("outside.txt"), "ERROR-ON-FILEOPEN"},
    };
    for (const Case& c : cases) {
        port->Sent.clear();
        SendFirstLineOfTextFile(*main, c.Name);
        // A reply is the byte FD, L1, the name as the host gave it, FD, the text, FE and a
        // carriage return. An empty file gives an empty text, while a missing file and a forbidden
        // one give different error words.
        EXPECT_EQ(port->Sent, "\xFD"
                              "L1" +
                                  c.Name + "\xFD" + c.Text + "\xFE\r")
            << c.Name;
    }
}

TEST_F(HostFilesTest, ReplaceByte)
{
    Start();
    const std::string t = TransferFolder();
    WriteAppFile("transfer/b.dat", "a,b,,c");
    ReplaceByteInFile(t + "\\b.dat", ',', ';');
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/b.dat")), "a;b;;c");
    // Replacing a byte by itself leaves the content alone.
    ReplaceByteInFile(t + "\\b.dat", ';', ';');
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/b.dat")), "a;b;;c");
    // 256 does not fit in a byte, so the request is logged and the file is not touched.
    ReplaceByteInFile(t + "\\b.dat", ';', 256);
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/b.dat")), "a;b;;c");
    EXPECT_TRUE(Logged("RbyteError:rByte1=59rByte2=256"));
    ReplaceByteInFile("<APPDIR>\\Default.ini", 'a', 'b');
    EXPECT_TRUE(Logged("-refused"));
    ReplaceByteInFile(t + "\\none.dat", 'a', 'b');
    EXPECT_TRUE(Logged("-doesNotExist"));
    // The temporary copy cannot be written (a folder stands in its place): the file stays as it was.
    QDir(QString::fromStdString(AppPath("transfer"))).mkpath("b.dat.tmp");
    ReplaceByteInFile(t + "\\b.dat", ';', ',');
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/b.dat")), "a;b;;c");
    EXPECT_TRUE(Logged("1exception-ReplaceByteInFile"));
}

TEST_F(HostFilesTest, ScrambledCopies)
{
    Start();
    WriteAppFile("empty.txt", "");
    eFile(AppPath("empty.txt"), AppPath("e.out"));
    // Even an empty source gives output: a byte FF and a line feed.
    EXPECT_EQ(ReadWholeFile(AppPath("e.out")), "\xff\n");
    WriteAppFile("text.txt", "Hello, World~\r\nlast line");
    eFile(AppPath("text.txt"), AppPath("s.out"));
    const std::string scrambled = ReadWholeFile(AppPath("s.out"));
    EXPECT_EQ(scrambled.find("Hello"), std::string::npos);
    dFile(AppPath("s.out"), AppPath("back.txt"));
    // The copy works line by line and ends each line with CR LF, so a last line without an end
    // comes back with one. The round trip is therefore not byte for byte.
    EXPECT_EQ(ReadWholeFile(AppPath("back.txt")), "Hello, World~\r\nlast line\r\n");
    // A missing source must not leave an empty target behind.
    eFile(AppPath("missing.txt"), AppPath("m.out"));
    EXPECT_FALSE(pf::FileExists(AppPath("m.out")));
}

}  // namespace
