/*
 * Drives a QSerialPort behind the TPort interface. Open picks the device, applies the settings and
 * connects two signal handlers; the read handler passes chunks through the optional filter to
 * Received, and the error handler closes the port when the device is gone. Callbacks into the
 * session may close or pause the port, so the handlers keep comparing the open flag and the
 * current port pointer with the ones they started with. After a pause, ReceiveResumed restarts
 * reading from the event loop.
 */
#include "platform/comm/serial_port.h"

#include <QSerialPort>

namespace pf {

struct TSerialPort::TImpl
{
    std::unique_ptr<QSerialPort> Port;
    bool Open = false;
};

TSerialPort::TSerialPort() : TPort(TraceBytes, "Serial.LOG"), impl_(std::make_unique<TImpl>()) {}

TSerialPort::~TSerialPort()
{
    // Signals are cut before the close, so no handler holding this runs during destruction.
    if (impl_->Port) {
        impl_->Port->disconnect();
        impl_->Port->close();
    }
}

std::string TSerialPort::DeviceForComNumber(int comNumber)
{
    if (comNumber < 1) return {};
    return "/dev/ttyS" + std::to_string(comNumber - 1);
}

std::string TSerialPort::Device() const
{
    return DeviceName.empty() ? DeviceForComNumber(ComNumber) : DeviceName;
}

bool TSerialPort::ApplySettings()
{
    QSerialPort* p = impl_->Port.get();
    if (!impl_->Open || !p) return false;
    // Each setter stands before "&& ok", so it still runs when an earlier one was refused; the
    // other way round the first refusal would skip the rest.
    bool ok = p->setBaudRate(Baud);
    const QSerialPort::DataBits bits = DataBits == 5   ? QSerialPort::Data5
                                       : DataBits == 6 ? QSerialPort::Data6
                                       : DataBits == 7 ? QSerialPort::Data7
                                                       : QSerialPort::Data8;
    ok = p->setDataBits(bits) && ok;
    ok = p->setStopBits(StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    switch (Parity) {
    case TParity::pNone: parity = QSerialPort::NoParity; break;
    case TParity::pOdd: parity = QSerialPort::OddParity; break;
    case TParity::pEven: parity = QSerialPort::EvenParity; break;
    case TParity::pMark: parity = QSerialPort::MarkParity; break;
    case TParity::pSpace: parity = QSerialPort::SpaceParity; break;
    }
    ok = p->setParity(parity) && ok;
    QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
    // HWFlowOptions 3 (DTR and RTS) gives 3 & 10 = 2, so RTS/CTS is chosen, and 3 & 1 then raises
    // DTR as well. The defaults, 0 with swfBoth, end in software flow.
    if (HWFlowOptions & (hwfUseRTS | hwfRequireCTS))
        flow = QSerialPort::HardwareControl;
    else if (SWFlowOptions != TSWFlowOptions::swfNone)
        flow = QSerialPort::SoftwareControl;
    ok = p->setFlowControl(flow) && ok;
    if (HWFlowOptions & hwfUseDTR) p->setDataTerminalReady(true);
    return ok;
}

bool TSerialPort::Open()
{
    if (impl_->Open) return true;
    const std::string device = Device();
    if (device.empty()) {
        SetError(-1, "no serial device for port number " + std::to_string(ComNumber));
        return false;
    }
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(QString::fromStdString(device));
    // The port stays local until it has opened, so a failure leaves impl_ as it was.
    if (!port->open(QIODevice::ReadWrite)) {
        SetError(static_cast<int>(port->error()), device + ": " + port->errorString().toStdString());
        return false;
    }
    impl_->Port = std::move(port);
    impl_->Open = true;
    MarkOpened();
    // Must follow the two assignments to impl_, because ApplySettings returns false without an
    // open port.
    ApplySettings();
    QSerialPort* p = impl_->Port.get();
    // Bounded, so that a paused session leaves the rest to the device and the line's flow control.
    p->setReadBufferSize(static_cast<qint64>(4 * BufferSize));
    QObject::connect(p, &QSerialPort::readyRead, p, [this, p] {
        // Tested again on every pass, since the filter, Received and afterwards_ can each close or
        // pause the port. Bytes left by a pause stay in Qt's buffer.
        while (impl_->Open && impl_->Port.get() == p && !ReceivePaused() && p->bytesAvailable() > 0) {
            const QByteArray raw = p->read(BufferSize);
            std::string bytes(raw.constData(), static_cast<size_t>(raw.size()));
            if (filter_) bytes = filter_(bytes);
            if (!bytes.empty()) Received(bytes);
            if (afterwards_ && impl_->Open) afterwards_();
        }
    });
    QObject::connect(p, &QSerialPort::errorOccurred, p, [this, p](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::NoError || !impl_->Open || impl_->Port.get() != p) return;
        // The error text is taken while the port is still current. Close comes before the
        // callbacks, so they find the port closed and a new Open is not cut short by the flag.
        SetError(static_cast<int>(e), p->errorString().toStdString());
        // The device went away (a USB adapter pulled, the other end of a pseudo-terminal closed).
        if (e == QSerialPort::ResourceError) {
            Close();
            RaiseError(static_cast<int>(e));
            RaiseDisconnect();
            return;
        }
        RaiseError(static_cast<int>(e));
    });
    return true;
}

void TSerialPort::Close()
{
    if (!impl_->Open) return;
    impl_->Open = false;
    if (impl_->Port) {
        // Close may run inside a signal of this very object, so deletion is left to the event
        // loop.
        QSerialPort* p = impl_->Port.release();
        p->disconnect();
        p->close();
        p->deleteLater();
    }
    MarkClosed();
}

bool TSerialPort::IsOpen() const
{
    return impl_->Open && impl_->Port && impl_->Port->isOpen();
}

size_t TSerialPort::OutBuffFree() const
{
    if (!IsOpen()) return 0;
    const qint64 pending = impl_->Port->bytesToWrite();
    // With OutSize 4096 and 1000 bytes pending the result is 3096; with 5000 pending it is 0,
    // where the unsigned subtraction would wrap.
    return pending >= static_cast<qint64>(OutSize) ? 0 : OutSize - static_cast<size_t>(pending);
}

void TSerialPort::SetDTR(bool on)
{
    if (IsOpen()) impl_->Port->setDataTerminalReady(on);
}

void TSerialPort::ReceiveResumed()
{
    QSerialPort* p = impl_->Port.get();
    if (!p) return;
    // Queued, so reading does not restart inside the caller. AnnounceWaiting may close or pause
    // the port, hence the second check. Raising readyRead by hand runs the read loop for bytes
    // already buffered, which Qt would not signal again.
    QMetaObject::invokeMethod(
        p,
        [this, p] {
            if (!impl_->Open || impl_->Port.get() != p || ReceivePaused()) return;
            AnnounceWaiting();
            if (impl_->Open && impl_->Port.get() == p && !ReceivePaused() && p->bytesAvailable() > 0)
                emit p->readyRead();
        },
        Qt::QueuedConnection);
}

bool TSerialPort::WriteWire(const std::string& bytes)
{
    if (!IsOpen()) return false;
    if (bytes.empty()) return true;
    // True means Qt took all the bytes, not that they have left the device.
    const bool taken = impl_->Port->write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                       static_cast<qint64>(bytes.size());
    impl_->Port->flush();  // out now, whether or not the event loop runs next
    return taken;
}

}  // namespace pf
