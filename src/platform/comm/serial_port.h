// The serial port (QSerialPort on the main thread) with the settings of the classic serial component.
//
// The settings take effect when the port opens (and at once through ApplySettings while it is open).
// How they map onto what Qt offers:
//   Baud: as given; DataBits 5 to 8 (anything else: 8); StopBits 2 gives two, anything else one.
//   Parity: None, Odd, Even, Mark and Space all exist in Qt.
//   Software flow: Qt has XON/XOFF for both directions only, so Receive, Transmit and Both all give
//     XON/XOFF both ways; None gives none.
//   Hardware flow: hwfUseRTS / hwfRequireCTS give RTS/CTS flow. Qt has no DTR/DSR flow: with hwfUseDTR
//     the port raises DTR when it opens and keeps it raised, and hwfRequireDSR is not enforced (the line
//     is not watched). With both RTS and software flow asked for, RTS/CTS wins (Qt allows one).
//   Buffer sizes and the buffer-full and resume marks are kept for the session to read; Qt's own
//     buffers grow as needed, so they do not limit anything.
//   TapiMode is kept as a setting only (there is no TAPI here; a modem is dialled by modem.h).
// The device is DeviceName when set, else the one for ComNumber (DeviceForComNumber).
#pragma once

#include "platform/comm/port.h"

#include <functional>
#include <memory>
#include <string>

namespace pf {

enum class TParity { pNone, pOdd, pEven, pMark, pSpace };
enum class TSWFlowOptions { swfNone, swfReceive, swfTransmit, swfBoth };
enum THWFlowOption : unsigned {
    hwfUseDTR = 1,
    hwfUseRTS = 2,
    hwfRequireDSR = 4,
    hwfRequireCTS = 8,
};
enum class TTapiMode { tmAuto, tmOn, tmOff };

class TSerialPort : public TPort
{
public:
    // The trace ring of the serial port.
    static constexpr size_t TraceBytes = 1000000;

    TSerialPort();
    ~TSerialPort() override;

    int ComNumber = 0;
    std::string DeviceName;
    int Baud = 19200;
    int DataBits = 8;
    int StopBits = 1;
    TParity Parity = TParity::pNone;
    TSWFlowOptions SWFlowOptions = TSWFlowOptions::swfBoth;
    unsigned HWFlowOptions = 0;  // THWFlowOption bits
    size_t InSize = BufferSize;
    size_t OutSize = BufferSize;
    size_t BufferFull = 14384;
    size_t BufferResume = 2000;
    TTapiMode TapiMode = TTapiMode::tmAuto;

    // "/dev/ttyS0" for COM1 and so on; "" for numbers below 1.
    static std::string DeviceForComNumber(int comNumber);
    std::string Device() const;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    size_t OutBuffFree() const override;
    // False when the port is closed or Qt refused a setting.
    bool ApplySettings();
    // The DTR line (a modem hangs up when it drops).
    void SetDTR(bool on);

    // While set, received bytes go to the filter first and only what it returns reaches the triggers and
    // the input buffer (the dialler reads the modem's answers this way); after that delivery afterwards
    // runs (the dialler reports a lost carrier once the host's last bytes are through).
    using TReceiveFilter = std::function<std::string(const std::string&)>;
    void SetReceiveFilter(TReceiveFilter filter, std::function<void()> afterwards = {})
    {
        filter_ = std::move(filter);
        afterwards_ = std::move(afterwards);
    }

protected:
    bool WriteWire(const std::string& bytes) override;
    void ReceiveResumed() override;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
    TReceiveFilter filter_;
    std::function<void()> afterwards_;
};

}  // namespace pf
