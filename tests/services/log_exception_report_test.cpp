/*
 * Checks how an error becomes a line of report text and how ReportException turns that text into
 * log lines, dialogs, a window image, a zip and a mail. The fixture puts recorders in place of the
 * capture, pause, zip and mail services. A test sets the state that steers the report, such as
 * captureWorks, zipResult or LogState.AutoEmailErrorRpt, then calls ReportException and reads what
 * was recorded. Some tests set a service to null instead, which makes the report use its built-in
 * one on real files.
 */
#include "log_test_support.h"

#include "support/dialog_recorder.h"

#include "platform/fs/unzip.h"
#include "services/gui_form.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <filesystem>

#include <stdexcept>

namespace {

TEST(ErrorReportText, WithAndWithoutASourceLocation)
{
    TExceptionInfo located;
    located.ClassName = "EConvertError";
    located.Message = "'x' is not a valid integer value";
    located.RoutineName = "TGUIform.Start";
    located.LineNumber = 812;
    located.UnitName = "GUI.pas";
    EXPECT_EQ(
        ErrorReportText(located),
        "Exception EConvertError in TGUIform.Start, line 812 of GUI.pas; 'x' is not a valid integer value");

    // The empty class name falls back to "Exception" and the empty address to "unknown address",
    // which is why the word appears twice in the expected text.
    TExceptionInfo focus;
    focus.Message = "Focus Error 1 would have occurred.";
    EXPECT_EQ(ErrorReportText(focus),
              "Exception Exception at unknown address; Focus Error 1 would have occurred.");

    TExceptionInfo unitOnly = located;
    unitOnly.LineNumber = 0;  // no line: the location is not known
    unitOnly.Address = "0040A1B2";
    EXPECT_EQ(ErrorReportText(unitOnly),
              "Exception EConvertError at 0040A1B2; 'x' is not a valid integer value");
}

TEST(ErrorReportText, FromCaughtExceptions)
{
    // The class name is the full type name with its namespace, not that of a base class.
    EXPECT_EQ(ExceptionInfoOf(std::out_of_range("index 30")).ClassName, "std::out_of_range");
    EXPECT_EQ(ExceptionInfoOf(std::out_of_range("index 30")).Message, "index 30");
    try {
        // An int is no std::exception, so it has neither a class name nor a message to offer and
        // gets the fixed fallback for both.
        throw 42;
    } catch (...) {
        const TExceptionInfo info = CurrentExceptionInfo();
        EXPECT_EQ(info.ClassName, "Exception");
        EXPECT_EQ(info.Message, "unknown error");
    }
    try {
        // CurrentExceptionInfo takes no argument and works on the exception being handled, so it
        // has to be called inside the catch block.
        throw std::runtime_error("boom");
    } catch (...) {
        EXPECT_EQ(CurrentExceptionInfo().ClassName, "std::runtime_error");
    }
}

// Prepares a network session with logging on, both ports registered and one error ready to report.
// The recording vectors grow over a test, except zipped, which holds the file list of the latest
// zip call. Tests that report more than once therefore clear the vectors or compare counts from
// before and after.
class ExceptionReportTest : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        // These values have to follow the base SetUp, which resets the logging and report state.
        LogState.LoggingEnabled = true;
        Startup.RegisteredName = "ACME Ltd";
        RegisterPorts();
        // The window image is written into runfiles, so that folder has to exist before the
        // capture runs.
        WriteAppFile("runfiles/readme.txt", "");
        auto& s = ExceptionReport.Services;
        s.CaptureWindowImage = [this](const std::string& name) {
            // The name is recorded before captureWorks is looked at, so a failed capture counts as
            // an attempt too. It then leaves no file behind.
            captured.push_back(name);
            if (!captureWorks) return false;
            return pf::WriteFileBytes(name, "BM-image");
        };
        s.Pause = [this](int ms) { pauses.push_back(ms); };
        s.Zip = [this](const std::string& archive, const std::vector<std::string>& files) {
            zips.push_back(archive);
            zipped = files;
            // An empty file list answers ZipNoFile whatever zipResult says. A test that wants
            // another result therefore needs at least the log copy or the image in the list.
            return files.empty() ? ZipNoFile : zipResult;
        };
        s.Mail = [this](const TReportMail& mail) { mails.push_back(mail); };
        error.ClassName = "EAccessViolation";
        // The lone CR is there for the mail tests, which expect it changed in the body. Dialogs
        // and log lines are compared with the text just as ErrorReportText returns it.
        error.Message = "Access violation\rread of address 00000000";
    }

    std::string Text() const { return ErrorReportText(error); }
    QString Q(const std::string& s) const { return QString::fromStdString(s); }

    // Services receive names built from pf::AppDir with backslashes. Checks on disk and the file
    // names in dialogs use AppPath for the same files.
    std::string PortLog() const { return pf::AppDir() + "\\Selvane.10.1.2.3.LOG"; }
    std::string ImageName() const { return pf::AppDir() + "\\runfiles\\WindowImage.bmp"; }

    TGUIform form;
    DialogRecorder dialogs;
    TExceptionInfo error;
    bool captureWorks = true;
    std::vector<std::string> captured;
    std::vector<int> pauses;
    std::vector<std::string> zips;
    std::vector<std::string> zipped;
    int zipResult = ZipDone;  // what the zip service answers when it was given files
    std::vector<TReportMail> mails;
};

// Mailing is off after the fixture's reset and the report is not silent, so the user sees the
// error first and then the request to send the zip.
TEST_F(ExceptionReportTest, ReportedByTheUserOverTheNetwork)
{
    form.ReportException(error, false);

    ASSERT_EQ(dialogs.Count(), 2);
    EXPECT_EQ(dialogs.Requests()[0].text, Q("Please report the following error:\r\n" + Text()));
    EXPECT_EQ(dialogs.Requests()[1].text,
              Q("Please send this file to tech support: " + AppPath("Selvane.10.1.2.3.LOG.exception.zip")));
    // The pause is only recorded, so the test does not spend the 1500 ms.
    EXPECT_EQ(pauses, std::vector<int>{1500});
    EXPECT_EQ(captured, std::vector<std::string>{ImageName()});
    EXPECT_EQ(zips, std::vector<std::string>{PortLog() + ".exception.zip"});
    // The log copy comes first and the image last. The default capture test relies on this order
    // when it looks for the image at the end of the list.
    EXPECT_EQ(zipped, (std::vector<std::string>{PortLog() + ".exception.log", ImageName()}));
    EXPECT_TRUE(mails.empty());
    // A null override cursor means the report has left no cursor of its own in place for the
    // application.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The port log's lines, in the report's order, and the copy that went into the zip.
    const auto lines = UserLines(winsock);
    // These six lines are fixed and take indexes 0 to 5. Those from index 6 on hold values such as
    // folders that differ between machines, so several are checked by their beginning alone.
    const std::vector<std::string> expected = {
        "BinaryXfer:=F2",      "Error:" + Text(), "WindowImageCapture",
        "Exception-" + Text(), "ACME Ltd",        "10.1.2.3",
    };
    // Six fixed lines and seven more make 13, so the highest index used below, 12, exists. The
    // assertion ends the test before a shorter list could be read past its end.
    ASSERT_GE(lines.size(), expected.size() + 7);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the line begins with this text.
    EXPECT_EQ(lines[6].rfind("QL_version=", 0), 0u);
    EXPECT_EQ(lines[7].rfind("Temp=", 0), 0u);
    EXPECT_EQ(lines[8].rfind("WindowsDir=", 0), 0u);
    EXPECT_EQ(lines[9], "AppDir=" + pf::AppDir());
    // The address and port are the answers of the functions that RegisterPorts hands over.
    EXPECT_EQ(lines[10], "WsAddress=host.example");
    EXPECT_EQ(lines[11], "WsPort=23");
    EXPECT_EQ(lines[12].rfind("D0=", 0), 0u) << "then the delimiter settings";
    std::string copy;
    ASSERT_TRUE(pf::ReadFileBytes(AppPath("Selvane.10.1.2.3.LOG.exception.log"), copy));
    // WsAddress is among the later report lines. Finding it in the copy shows that the settings
    // were logged before the copy was made.
    EXPECT_NE(copy.find("WsAddress=host.example"), std::string::npos);
    // The trace has to be running again after its log was written out, or later session data would
    // not be stored.
    EXPECT_EQ(winsock.State(), pf::TTraceState::On);
}

TEST_F(ExceptionReportTest, TheReportsZipHoldsTheLogCopyAndTheImage)
{
    ExceptionReport.Services.Zip = nullptr;  // the real zip service
    // The recorded capture still writes its image bytes to disk, so the real zip service has a log
    // copy and an image to read.
    form.ReportException(error, false);

    const std::string zip = AppPath("Selvane.10.1.2.3.LOG.exception.zip");
    ASSERT_TRUE(pf::FileExists(zip));
    const std::string unpacked = AppPath("runfiles/unpacked");
    ASSERT_TRUE(pf::ForceDirectories(unpacked));
    pf::TUnzip unzip;
    unzip.ZipName = zip;
    unzip.DestDir = unpacked;
    ASSERT_TRUE(unzip.Extract().Ok);
    // Both files land directly in the target folder, so the image's runfiles folder is not
    // recreated.
    EXPECT_EQ(ReadWholeFile(unpacked + "/WindowImage.bmp"), "BM-image");
    EXPECT_NE(ReadWholeFile(unpacked + "/Selvane.10.1.2.3.LOG.exception.log").find("WsAddress=host.example"),
              std::string::npos);
}

TEST_F(ExceptionReportTest, MailedToSupport)
{
    WriteConfig("[Support]\nErrorRptMailbox=support@vendor.example\nErrorRptSender=reports@vendor.example\n"
                "ErrorRptSMTPHost=smtp.vendor.example\n");
    LogState.AutoEmailErrorRpt = true;
    form.ReportException(error, false);

    // The announcement is the one dialog here. With the mail on its way, the user is not asked to
    // send the zip.
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text, Q("This error will be automatically reported to support.\r\n" + Text() +
                                     "\r\nThis may take several seconds, please wait..."));
    ASSERT_EQ(mails.size(), 1u);
    const TReportMail& m = mails[0];
    EXPECT_EQ(m.From, "reports@vendor.example");
    EXPECT_EQ(m.To, "support@vendor.example");
    EXPECT_EQ(m.SMTPHost, "smtp.vendor.example");
    EXPECT_EQ(m.Subject, "Error Rpt from ACME Ltd");
    EXPECT_EQ(m.Attachment, PortLog() + ".exception.zip");
    // The lone CR of the message becomes CR LF.
    EXPECT_EQ(m.Body, "ACME Ltd\r\nException EAccessViolation at unknown address; Access violation\r\n"
                      "read of address 00000000");
    EXPECT_EQ(zips.size(), 1u);
    // The "Error:" line belongs to reports that are not mailed, so the port log must not hold it
    // here.
    EXPECT_FALSE(Contains(UserLines(winsock), "Error:" + Text()));
}

TEST_F(ExceptionReportTest, WithoutASupportMailboxOnlyAnOpenReportAsksTheUserToSendIt)
{
    // Only the mail host is configured. The missing mailbox is what stops the mail, even though
    // mailing is switched on.
    WriteConfig("[Support]\nErrorRptSMTPHost=smtp.vendor.example\n");
    LogState.AutoEmailErrorRpt = true;
    const QString sendIt =
        Q("Please send this file to tech support: " + AppPath("Selvane.10.1.2.3.LOG.exception.zip"));
    struct Case
    {
        bool Silent;
        int Dialogs;  // the announcement of the mail, then the request to send the zip
    };
    for (const Case c : {Case{false, 2}, Case{true, 0}}) {
        SCOPED_TRACE(c.Silent ? "silent" : "not silent");
        // The dialog recorder keeps counting across both rounds, so each round is judged by the
        // difference, while mails and zips are simply cleared.
        const int before = dialogs.Count();
        mails.clear();
        zips.clear();
        form.ReportException(error, c.Silent);

        ASSERT_EQ(dialogs.Count() - before, c.Dialogs);
        if (c.Dialogs > 0) {
            EXPECT_EQ(dialogs.Last().text, sendIt);
        }
        EXPECT_EQ(zips.size(), 1u) << "the zip is made either way";
        EXPECT_TRUE(mails.empty());
        EXPECT_TRUE(Contains(UserLines(winsock), "Error:SupportMailNotConfigured"));
    }
}

TEST_F(ExceptionReportTest, SilentAndNotMailedOnlyLogs)
{
    // A fresh record has no class name, so the logged text uses the "Exception" and "unknown
    // address" fallbacks.
    error = TExceptionInfo{};
    error.Message = "Focus Error 1 would have occurred.";
    form.ReportException(error, true);

    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_TRUE(captured.empty());
    EXPECT_TRUE(zips.empty());
    // The whole list is compared, so the report must stop after the error line and add neither the
    // image line nor the settings.
    EXPECT_EQ(UserLines(winsock),
              (std::vector<std::string>{
                  "BinaryXfer:=F2", "Error:Exception Exception at unknown address; Focus Error 1 would have "
                                    "occurred."}));
    EXPECT_FALSE(LogState.AutoEmailErrorRpt);
}

TEST_F(ExceptionReportTest, SilentAndMailedShowsNothingAndDoesNotWait)
{
    WriteConfig("[Support]\nErrorRptMailbox=support@vendor.example\nErrorRptSMTPHost=smtp.vendor.example\n");
    LogState.AutoEmailErrorRpt = true;
    // Silence removes the dialogs and the pause, but the capture and the mail still take place.
    // This differs from a silent report without mailing, which ends after its log line.
    form.ReportException(error, true);

    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(captured.size(), 1u);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].From, "support@vendor.example") << "the sender defaults to the mailbox";
}

TEST_F(ExceptionReportTest, ASerialSessionShowsAndCapturesButZipsNothing)
{
    // The network port stays open in this test. That its trace remains empty shows the kind of
    // connection picks the trace, not which ports are open.
    serialConnection = true;
    serialOpen = true;
    LogState.AutoEmailErrorRpt = false;
    form.ReportException(error, false);

    // No zip is made, so the second dialog that asks the user to send one has no reason to appear.
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text, Q("Please report the following error:\r\n" + Text()));
    EXPECT_EQ(captured.size(), 1u);
    EXPECT_TRUE(zips.empty());
    EXPECT_TRUE(mails.empty());
    EXPECT_FALSE(pf::FileExists(AppPath("Selvane.10.1.2.3.LOG.exception.log")));
    EXPECT_TRUE(UserLines(winsock).empty());
    EXPECT_TRUE(Contains(UserLines(serial), "Error:" + Text()));
}

TEST_F(ExceptionReportTest, ATimedOutCaptureLeavesTheImageOut)
{
    captureWorks = false;
    form.ReportException(error, false);
    EXPECT_EQ(zipped, std::vector<std::string>{PortLog() + ".exception.log"});

    // Without logging there is no log copy either: the zip is made empty.
    zipped = {"sentinel"};
    LogState.LoggingEnabled = false;
    // The first report left its log copy on disk. It is removed so that the second report starts
    // without one.
    std::filesystem::remove(AppPath("Selvane.10.1.2.3.LOG.exception.log"));
    form.ReportException(error, false);
    // The sentinel is gone only if the zip service was called again, so this tells a call with an
    // empty list from no call at all.
    EXPECT_TRUE(zipped.empty());
    EXPECT_EQ(zips.size(), 2u);
}

TEST_F(ExceptionReportTest, WithoutAWrittenZipTheUserIsNotSentToOne)
{
    const QString noFile = Q("No error report file could be written, so there is no file to send to tech "
                             "support. Please report the following error to tech support:\r\n" +
                             Text());
    // An old archive kept under the zip's name is the last report's, not this one's.
    WriteAppFile("Selvane.10.1.2.3.LOG.exception.zip", "old report");
    struct Case
    {
        int ZipResult;
        bool MailIt;  // mailing asked for, but no support mailbox: the user is the one to send it
        bool Silent;
        int Dialogs;
    };
    // A count of 2 stands for the opening dialog, which is either the error or the mail
    // announcement, followed by the notice that no file could be written. The last row is silent,
    // so even a failed zip shows nothing.
    const Case cases[] = {
        {ZipNoFile, false, false, 2}, {ZipOldArchiveKept, false, false, 2}, {ZipNoFolder, false, false, 2},
        {ZipFailed, false, false, 2}, {ZipNoFile, true, false, 2},          {ZipFailed, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ZipResult) + (c.MailIt ? " mail" : "") + (c.Silent ? " silent" : ""));
        // Capture and logging both work here, so the file list is not empty and the recorder
        // answers with the row's own result.
        zipResult = c.ZipResult;
        LogState.AutoEmailErrorRpt = c.MailIt;
        const int before = dialogs.Count();
        form.ReportException(error, c.Silent);

        ASSERT_EQ(dialogs.Count() - before, c.Dialogs);
        if (c.Dialogs > 0) {
            EXPECT_EQ(dialogs.Last().text, noFile);
        }
        // This walks the dialogs of the earlier rows as well, so a request to send the old archive
        // is caught wherever it came up.
        for (const pf::TDialogRequest& r : dialogs.Requests())
            EXPECT_FALSE(r.text.contains(QStringLiteral("Please send this file"))) << r.text.toStdString();
        EXPECT_TRUE(mails.empty());
        EXPECT_TRUE(Contains(UserLines(winsock), "Error:ReportZip=" + std::to_string(c.ZipResult)));
    }
}

TEST_F(ExceptionReportTest, AMailWithoutAWrittenZipCarriesNoAttachment)
{
    WriteConfig("[Support]\nErrorRptMailbox=support@vendor.example\nErrorRptSMTPHost=smtp.vendor.example\n");
    LogState.AutoEmailErrorRpt = true;
    // A file does lie under the zip's name. Choosing the attachment by its existence alone would
    // mail the previous report, so the zip result has to decide.
    WriteAppFile("Selvane.10.1.2.3.LOG.exception.zip", "old report");
    for (const int result : {ZipOldArchiveKept, ZipFailed}) {
        SCOPED_TRACE(result);
        zipResult = result;
        mails.clear();
        const int before = dialogs.Count();
        form.ReportException(error, false);

        ASSERT_EQ(mails.size(), 1u) << "the error text still reaches support";
        EXPECT_EQ(mails[0].Attachment, "");
        EXPECT_EQ(mails[0].Subject, "Error Rpt from ACME Ltd");
        EXPECT_EQ(mails[0].Body, "ACME Ltd\r\nException EAccessViolation at unknown address; Access "
                                 "violation\r\nread of address 00000000");
        ASSERT_EQ(dialogs.Count() - before, 1) << "only the announcement, which stays true";
        EXPECT_TRUE(Contains(UserLines(winsock), "Error:ReportZip=" + std::to_string(result)));
    }
}

TEST_F(ExceptionReportTest, NothingToZipWithTheRealZipService)
{
    // No image and no log copy: the real service writes no archive, and the user hears so.
    ExceptionReport.Services.Zip = nullptr;
    captureWorks = false;
    LogState.LoggingEnabled = false;
    WriteAppFile("Selvane.10.1.2.3.LOG.exception.zip", "old report");
    form.ReportException(error, false);

    // The old archive must be gone although no new one took its place, or it could pass for this
    // report's file.
    EXPECT_FALSE(pf::FileExists(AppPath("Selvane.10.1.2.3.LOG.exception.zip")));
    ASSERT_EQ(dialogs.Count(), 2);
    EXPECT_EQ(dialogs.Last().text,
              Q("No error report file could be written, so there is no file to send to tech support. Please "
                "report the following error to tech support:\r\n" +
                Text()));
}

TEST_F(ExceptionReportTest, BeforeTheSessionTheReportGoesBesideTheProgram)
{
    // SetUp has registered the ports already, so they are taken away again to get the state before
    // a session. The log name then falls back to Ws.LOG.
    UnregisterLoggedPorts();
    form.ReportException(error, false);
    EXPECT_EQ(zips, std::vector<std::string>{pf::AppDir() + "\\Ws.LOG.exception.zip"});
    EXPECT_EQ(dialogs.Last().text,
              Q("Please send this file to tech support: " + AppPath("Ws.LOG.exception.zip")));
}

}  // namespace

namespace {

TEST_F(ExceptionReportTest, TheDefaultCaptureWritesABitmapOrLeavesTheImageOut)
{
    // With no service set, the report uses its own capture, whose success depends on the machine
    // running the test. Both outcomes are accepted as long as the zip list agrees with the image
    // on disk.
    ExceptionReport.Services.CaptureWindowImage = nullptr;
    form.ReportException(error, false);
    std::string image;
    if (pf::ReadFileBytes(ImageName(), image)) {
        EXPECT_EQ(image.substr(0, 2), "BM");
        EXPECT_EQ(zipped.back(), ImageName());
    } else {
        EXPECT_EQ(zipped, std::vector<std::string>{PortLog() + ".exception.log"});
    }
}

}  // namespace
