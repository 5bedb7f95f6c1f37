#pragma once
// The send path's routing state and hooks (TGUIform::OutputString and OutputChar, session/send_path.cpp).
//
// Routing of every send: the external emulator window when Families.ExternalEmulatorMode (blocks of at
// most 100 bytes, in order, as copy-data messages with id 0); else the serial port for the connection
// types "phone" and "comport", else the network port. While the host message protocol is active
// (MQMsgRawMode false) each byte goes as one key message instead of raw bytes.
//
// Pacing: with [Connection] InterCharDelay > 0 on the network connection, a string goes out one byte
// (a telnet negotiation command written by the program: its three bytes) every InterCharDelay ms. The
// bytes wait in a queue driven by a timer instead of the main thread sleeping, so the window stays alive;
// anything sent while the queue is not empty (and during the pause after its last byte) joins the queue,
// so the host gets everything in the order it was sent.
//
// A send that cannot go out (the port is closed) is logged as "OutputString:PortClosed" or
// "OutputChar:PortClosed" with the number of bytes (never the bytes) and reported with false.
#include <functional>
#include <string>

struct TSendPath
{
    // True: the host takes raw terminal bytes; false: the host message protocol is active. The protocol
    // sets it.
    bool MQMsgRawMode = true;
    // Runs before every send: the data-entry form clears its field-navigation step and counter and the
    // HTML outline its screen-drawn mark through it.
    std::function<void()> OnBeforeSend;
    // One key message of the host message protocol; empty: mqKeyInputMsg.
    std::function<void(unsigned char key)> SendKeyMessage;
};
extern TSendPath SendPath;

// Bytes waiting in the paced queue.
size_t PacedBytesWaiting();

void ResetSendPathForTests();
