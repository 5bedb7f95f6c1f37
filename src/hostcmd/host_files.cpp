// The host's file requests on the client side and the scrambled copies of text files.
#include "hostcmd/host_files.h"

#include "hostcmd/data_tunnel.h"
#include "platform/app/application.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "services/delimiters.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/paths.h"
#include "services/records/families.h"
#include "services/records/session_settings.h"
#include "services/text_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// Shared record of the one file awaited from the host; a new request overwrites the previous one.
TExpectedFiles ExpectedFiles;

namespace {

// The client's own settings and keys are never read or changed for the host, wherever they lie.
bool PrivateFile(const std::string& name)
{
    // The extension is lowered first, so "SERVER.PEM" is caught like "server.pem".
    const std::string ext = pf::LowerCase(pf::ExtractFileExt(name));
    return ext == ".ini" || ext == ".key" || ext == ".pem" || ext == ".p12" || ext == ".pfx";
}

}  // namespace

bool HostMayRead(const std::string& name)
{
    // This test comes first, so a settings or key file is refused even when it lies inside one of
    // the allowed folders.
    if (PrivateFile(name)) return false;
    std::vector<std::string> folders = {TransferFolder()};
    if (!Folders.FormFolder.empty()) folders.push_back(Folders.FormFolder);
    return InsideAnyFolder(name, folders);
}

namespace {

void FirstLineReply(TGUIform& form, const std::string& name, const std::string& text)
{
    if (Families.HalbekSwitch) {
        form.OutputString("\xFD"
                          "L1" +
                          name + "\xFD" + text + "\xFE\r");
        return;
    }
    const TDelimiterSettings& d = Delimiters;
    form.OutputString(d.DelimiterD1 + "L1" + name + d.DelimiterD1 + text + d.DelimiterD2 + d.DelimiterD4);
}

constexpr int ScrambleSpan = 95;  // the printable bytes 32 to 126

// Moves a printable byte by the given number of places around the 95 printable ones; other bytes,
// such as tab or 200, pass unchanged.
unsigned char Shift(unsigned char c, int by)
{
    if (c < 32 || c > 126) return c;
    // The inner remainder can be negative when unscrambling, so the span is added before the
    // second one. '~' (126) moved by 47 gives 94 + 47 = 141, remainder 46, byte 78 'N'. Back by
    // 47, 46 - 47 = -1 becomes 94, which is '~' again.
    return static_cast<unsigned char>(32 + ((c - 32 + by) % ScrambleSpan + ScrambleSpan) % ScrambleSpan);
}

}  // namespace

void SendFirstLineOfTextFile(TGUIform& form, const std::string& fileName)
{
    toLog("SendFirstLineOfTextFile=" + fileName);
    if (!pf::FileExists(fileName)) {
        toLog("File-not-found");
        FirstLineReply(form, fileName, "ERROR-FILE-NOT-FOUND");
        return;
    }
    if (!HostMayRead(fileName)) {
        // The host gets the same word as for a file that fails to open; only the log tells the two
        // apart.
        toLog("error-on-fileopen:refused");
        FirstLineReply(form, fileName, "ERROR-ON-FILEOPEN");
        return;
    }
    TTextFile f;
    bool ok = false;
    assignAndResetTextFile(f, fileName, ok);
    if (!ok) {
        toLog("error-on-fileopen");
        FirstLineReply(form, fileName, "ERROR-ON-FILEOPEN");
        return;
    }
    const std::string line = f.ReadLn();
    f.Close();
    FirstLineReply(form, fileName, line);
}

void ReplaceByteInFile(const std::string& fileName, int findByte, int replaceByte)
{
    toLog("ReplaceByteInFile");
    const bool hourGlass = SessionSettings.HourGlassOnFileTransfer;
    if (hourGlass) pf::Application().SetWaitCursor(true);
    // The destructor restores the cursor on every way out, including the early returns, and only
    // if this call changed it.
    struct TCursorBack
    {
        bool on;
        ~TCursorBack()
        {
            if (on) pf::Application().SetDefaultCursor();
        }
    } cursorBack{hourGlass};

    // The existence test, the folder test and the replacement all work from this resolved name,
    // not from the text the host sent.
    const std::string name = ResolvePath(fileName, "");
    if (!pf::FileExists(name)) {
        toLog("RbyteError:" + name + "-doesNotExist");
        return;
    }
    if (findByte < 0 || findByte > 255 || replaceByte < 0 || replaceByte > 255) {
        toLog("RbyteError:rByte1=" + std::to_string(findByte) + "rByte2=" + std::to_string(replaceByte));
        return;
    }
    // The host may change only files it could have sent: those inside the download root.
    if (PrivateFile(name) || !InsideAnyFolder(name, {TransferFolder()})) {
        toLog("RbyteError:" + name + "-refused");
        return;
    }
    const std::string path = pf::ResolveName(name);
    const std::string tmp = path + ".tmp";
    toLog("before-deleteFile(" + tmp);
    // Clears a copy left by an earlier run.
    pf::DeleteFile(tmp);
    toLog("after-deleteFile(" + tmp);
    bool ok = true;
    {
        std::ifstream in(path, std::ios::binary);
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!in || !out) ok = false;
        char block[2048];
        while (ok) {
            // The last read usually comes up short and sets the stream's fail state, so the byte
            // count decides and not the stream. A file of 5000 bytes comes as 2048, 2048 and 904,
            // then 0 ends the loop.
            in.read(block, sizeof block);
            const std::streamsize n = in.gcount();
            if (n <= 0) break;
            // The cast to unsigned char matters where char is signed: byte 200 would read as -56
            // and never equal findByte.
            for (std::streamsize i = 0; i < n; ++i)
                if (static_cast<unsigned char>(block[i]) == findByte)
                    block[i] = static_cast<char>(replaceByte);
            if (!out.write(block, n)) ok = false;
        }
        // Only bad() marks a real read error here; reaching the end of the file also sets the fail
        // state and must not count.
        if (in.bad()) ok = false;
        // Closing flushes what is still buffered, so a full disk may show only now. Both streams
        // are gone at the end of this block, before the rename.
        out.close();
        if (out.fail()) ok = false;
    }
    toLog("after-CloseFiles");
    // The file is replaced in one step, and only by a copy written whole: it is never lost half-way.
    std::error_code ec;
    // The error_code form reports a failed rename through ec instead of throwing, so the copy can
    // still be removed below.
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        toLog("1exception-ReplaceByteInFile");
        pf::DeleteFile(tmp);
        toLog("2exception-ReplaceByteInFile");
        return;
    }
    toLog("ReplaceByteInFile-end");
}

void RequestExpectedFile(TGUIform& form, const std::string& name)
{
    toLog("RequestExpectedFile-" + name);
    // Taking the bytes as unsigned lets accented letters above 127 through; as signed values they
    // would be below 32 and be refused.
    for (unsigned char c : name)
        if (c < 32 || c == 127 || c == '\\' || c == '/' || c == ':') {
            toLog("RequestExpectedFile-refused");
            return;
        }
    if (name.empty() || name == "." || name == "..") {
        toLog("RequestExpectedFile-refused");
        return;
    }
    // The expectation is recorded before the request goes out. A refused name returns earlier and
    // leaves any previous expectation as it was.
    ExpectedFiles.ExpectedFileName = name;
    ExpectedFiles.ExpectingFile = true;
    form.OutputString(GetKeySequence(125));
    form.OutputString("\x1b[85;7i" + name + "\x1b[86;1i\r");
}

// Ends the wait only; ExpectedFileName keeps its value.
void ProcessExpectedFile()
{
    toLog("ProcessExpectedFile");
    ExpectedFiles.ExpectingFile = false;
}

// The shift grows with the position, from 47 to 59, and starts again every 13 bytes, so equal
// letters differ: "AA" becomes "pq". The line keeps its length.
std::string ScrambleLine(const std::string& line)
{
    std::string out = line;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(Shift(static_cast<unsigned char>(out[i]), 47 + static_cast<int>(i % 13)));
    return out;
}

// Must use the same 47 and 13 as ScrambleLine with the sign turned, or the text does not come
// back.
std::string UnscrambleLine(const std::string& line)
{
    std::string out = line;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] =
            static_cast<char>(Shift(static_cast<unsigned char>(out[i]), -(47 + static_cast<int>(i % 13))));
    return out;
}

void eFile(const std::string& source, const std::string& target)
{
    // A missing source is passed over silently and the old target stays; later failures throw,
    // after the old target has been deleted.
    if (!pf::FileExists(source)) return;
    const std::string tmpName = target + ".tmp";
    pf::DeleteFile(target);
    pf::DeleteFile(tmpName);
    TTextFile in;
    bool ok = false;
    assignAndResetTextFile(in, source, ok);
    if (!ok) throw std::runtime_error("eFile: cannot read " + source);
    std::string pass1;
    // The body runs once before Eof is asked, so a source without lines still gives one line end.
    do {
        pass1 += ScrambleLine(in.ReadLn()) + "\r\n";
    } while (!in.Eof());
    in.Close();
    if (!pf::WriteFileBytes(tmpName, pass1)) throw std::runtime_error("eFile: cannot write " + tmpName);
    std::string pass2 = pass1;
    // The second pass turns each CR into byte 255 and keeps the LF. The target gets this form,
    // while the .tmp file keeps the first pass.
    for (char& c : pass2)
        if (c == '\r') c = static_cast<char>(255);
    if (!pf::WriteFileBytes(target, pass2)) throw std::runtime_error("eFile: cannot write " + target);
}

void dFile(const std::string& source, const std::string& target)
{
    std::string bytes;
    if (!pf::ReadFileBytes(source, bytes)) throw std::runtime_error("dFile: cannot read " + source);
    // The CRs have to come back before the text is split into lines, as the unscrambling counts
    // positions from each line's start.
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) == 255) c = '\r';
    const std::string tmpName = target + ".tmp";
    if (!pf::WriteFileBytes(tmpName, bytes)) throw std::runtime_error("dFile: cannot write " + tmpName);
    TTextFile in = TTextFile::FromText(tmpName, bytes);
    std::string out;
    // Eof is asked first here, unlike in eFile. Each line ends in CR LF in the result, even if the
    // last one had no line end.
    while (!in.Eof())
        out += UnscrambleLine(in.ReadLn()) + "\r\n";
    if (!pf::WriteFileBytes(target, out)) throw std::runtime_error("dFile: cannot write " + target);
}

void ResetHostFilesForTests()
{
    ExpectedFiles = {};
}
