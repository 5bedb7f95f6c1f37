#pragma once
// The data tunnel and transparent print: two escape-sequence channels in the terminal stream whose bytes
// never reach the screen.
//
// ESC "[85;" type "i" opens a tunnel; every byte up to the terminator ESC "[86;1i" is its payload, which
// the type's collector keeps as text or writes to a file; the type's completion action then runs.
// ESC "[5i" starts transparent print: the bytes up to ESC "[4i" go to the printer (platform/print), and
// the job closes when no print data has come for [Keys] TransparentPrintInterval seconds.
//
// While either channel receives, the terminal's byte handler (TBuffer::ByteHandler) sends every byte to
// TunnelProcessChar instead of the emulator. A byte that breaks a terminator match is tested again as the
// terminator's first byte, and the bytes held back for the broken match go to the collector, so no
// payload byte is lost. A tunnel that sees no byte for TunnelQuietTimeoutMs is given up with a log line
// and the terminal shows the stream again, so a host that never closes one cannot blank the screen.
//
// Files the host names (types 6, 19, 31) are written only inside the download root (TransferFolder):
// absolute names, drive letters, ".." steps and control bytes are refused, and so is a name that leads
// out of the root through a link. New files are written under a temporary name beside the target and
// renamed when the tunnel completes, so an abandoned tunnel leaves the old file as it was.
#include <cstdint>
#include <memory>
#include <string>

namespace pf {
class TPrintJob;
class TTimer;
}  // namespace pf
class TGUIform;

constexpr int TunnelQuietTimeoutMs = 60000;

struct TDataTunnelState
{
    bool TunnelReceiving = false;
    int TunnelType = 0;
    std::string TunnelText;
    std::string PopupShowItemsText, PopupHideItemsText;
    std::string TunnelFileName;  // the target of the file types
    bool TunnelFileNameDone = false;
    bool TunnelFileError = false;
    std::string TunnelFieldID;
    bool TunnelFieldIDDone = false;
    std::string GridID;
    int GridFileCounter = 0;
    int TunnelFileState = 1;  // type 31: 1 name, 2 byte count, 3 file bytes
    std::string byteCountStr;
    long long IncomingByteCount = 0;
    long long IncomingBytesReceived = 0;
    bool showFileTransferProgressBar = false;
    int IncomingPercentShown = 0;
    std::string OutgoingFileName;
    bool OutgoingShowProgress = false;
    bool ModalTextPending = false;
    bool ModalTextReplyPending = false;
    bool ScreenRefreshSuspended = false;
    std::string InputFieldsInfo;
    bool StopTunnelOnEscapeBracket = false;  // [Application] StopIncomingMessageOnEscapeBracket
    int TunnelEndNdx = 1;                    // 1-based position of the terminator byte expected next
    int64_t LastTunnelByteMs = 0;
    // The file being written: its temporary name, renamed to TunnelFileName at completion (not for
    // type 19, which appends in place).
    std::string TunnelTempName;
    std::FILE* TunnelFile = nullptr;
    // Type 1 to 4 work for the idle step machine, raised by ProcessTunnelData.
    bool MenuSubWindowReady = false;
    bool PopupItemsReady[2] = {};  // show, hide

    // Transparent print.
    bool TransparentPrintActive = false;
    int PrintEndNdx = 1;
    bool PrintJobOpen = false;
    bool PrintLastWasCR = false;
    bool PrintLastWasFF = false;
    bool SlavePrintRaw = true;  // [Application] SlavePrint "RAW"
    std::unique_ptr<pf::TPrintJob> PrintJob;
    std::unique_ptr<pf::TTimer> TransparentPrintTimer;
    std::unique_ptr<pf::TTimer> TunnelQuietTimer;

    // The modal text window of types 20 and 21 as the message prepared it.
    std::string ModalCaption = "Message";
    std::string ModalText;
    int ModalHeight = 0, ModalWidth = 0;
    bool ModalSized = false;  // the last message gave the size
    TDataTunnelState();
    ~TDataTunnelState();
};
extern TDataTunnelState DataTunnel;

// The connection's start: both channels reset, the settings read ([Application]
// StopIncomingMessageOnEscapeBracket and SlavePrint), the terminal's emulator hooked.
void StartDataTunnel(TGUIform& form);
// The emulator's media-copy report (Mode = p1 + 256 * p2).
void Emulator1MediaCopy(int mode);
// The byte handler: one byte of a tunnel or of transparent print.
void TunnelProcessChar(unsigned char b);
void ProcessTransparentPrintData(unsigned char b);
void TransparentPrintTimerTimer();
// The quiet check: gives a tunnel up when no byte has come for TunnelQuietTimeoutMs.
void TunnelQuietCheck();
// Types 20 and 21: the window's size, caption and text from TunnelText.
void handleModalTextMessage();

// The names the host gives, made safe: a path inside the download root for a host-named file (empty,
// with the reason in why, when refused), and whether a grid id may stand in a file name.
std::string DownloadPath(const std::string& hostName, std::string& why);
bool SafeGridID(const std::string& id);

void ResetDataTunnelForTests();
