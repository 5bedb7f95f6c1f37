/*
 * Serves two host requests on client files: sending back a first line, and swapping one byte value
 * throughout a file. The first answers through OutputString whatever happens, with an error word
 * in place of the line on failure. The second sends the host nothing and leaves its outcome in the
 * log.
 */
#include "hostcmd/host_file_requests.h"

#include "platform/app/application.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "services/delimiters.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "services/records/session_settings.h"
#include "services/text_files.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

TByteReplaceRequest ByteReplace;

// With HalbekSwitch on, name "a.txt" and text "Hi" give 0xFD, "L1a.txt", 0xFD, "Hi", 0xFE, CR.
// Otherwise the delimiters are read at the time of the call, so a changed setting applies to the
// next reply.
std::string FirstLineReply(const std::string& name, const std::string& text)
{
    if (Families.HalbekSwitch) return "\xFD" "L1" + name + "\xFD" + text + "\xFE\r";
    const TDelimiterSettings& d = Delimiters;
    return d.DelimiterD1 + "L1" + name + d.DelimiterD1 + text + d.DelimiterD2 + d.DelimiterD4;
}

void TGUIform::SendFirstLineOfTextFile(const std::string& FileName)
{
    toLog("SendFirstLineOfTextFile=" + FileName);
    std::string text;
    if (!pf::FileExists(FileName)) {
        toLog("File-not-found");
        text = "ERROR-FILE-NOT-FOUND";
    } else {
        TTextFile f;
        bool ok = false;
        assignAndResetTextFile(f, FileName, ok);
        if (!ok) {
            toLog("error-on-fileopen");
            text = "ERROR-ON-FILEOPEN";
        } else {
            text = f.ReadLn();
            f.Close();
        }
    }
    OutputString(FirstLineReply(FileName, text));
}

void TGUIform::ReplaceByteInFile(const std::string& FileName, int FindByte, int ReplaceByte)
{
    toLog("ReplaceByteInFile");
    pf::TApplication& app = pf::Application();
    if (SessionSettings.HourGlassOnFileTransfer) app.SetWaitCursor(true);
    const std::string name = pf::StringReplace(FileName, "<APPDIR>", pf::AppDir(), true, true);
    if (!pf::FileExists(name)) {
        toLog("RbyteError:" + name + "-doesNotExist");
        // Each exit after the wait cursor may have been set must restore the default one, so a new
        // early return needs this call too.
        app.SetDefaultCursor();
        return;
    }
    // The range is checked before the casts to char below, which would otherwise fold 321 into 65
    // and replace the wrong byte.
    if (FindByte < 0 || FindByte > 255 || ReplaceByte < 0 || ReplaceByte > 255) {
        toLog("RbyteError:rByte1=" + std::to_string(FindByte) + "rByte2=" + std::to_string(ReplaceByte));
        app.SetDefaultCursor();
        return;
    }
    // The new content goes to a temporary file that replaces the file only once it is written whole:
    // a failed read or write leaves the file as it was.
    const QString path = QString::fromStdString(pf::ResolveName(name));
    QFile in(path);
    QSaveFile out(path);
    bool done = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
    // Both values are cast to char because the block holds char: where char is signed, 200 becomes
    // -56 on both sides and still matches.
    const char find = static_cast<char>(FindByte);
    const char replace = static_cast<char>(ReplaceByte);
    char block[2048];
    while (done) {
        const qint64 got = in.read(block, sizeof block);
        if (got < 0) done = false;
        // Zero is the end of the file and leaves done true, so an empty file is still committed; a
        // negative count has already cleared done.
        if (got <= 0) break;
        for (qint64 i = 0; i < got; ++i)
            if (block[i] == find) block[i] = replace;
        if (out.write(block, got) != got) done = false;
    }
    // The source is closed before the commit, since Windows may refuse to replace a file that is
    // still open.
    in.close();
    toLog("after-CloseFiles");
    if (done && out.commit()) {
        toLog("ReplaceByteInFile-end");
    } else {
        out.cancelWriting();
        toLog("1exception-ReplaceByteInFile");
        toLog("2exception-ReplaceByteInFile");
    }
    app.SetDefaultCursor();
}

void ResetHostFileRequestsForTests()
{
    ByteReplace = TByteReplaceRequest{};
}
