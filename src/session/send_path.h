#pragma once
// The send path's routing state and hooks (TGUIform::OutputString and OutputChar, session/send_path.cpp).
//
// Routing of every send: the external emulator window when Families.ExternalEmulatorMode (blocks of at
// most 100 bytes, in order, as copy-data messages with id 0); else the serial port for the connection
// types "phone" and "comport", else the network port. While the host message protocol is active
// (HostMessages.MQMsgRawMode false) each byte goes as one key message instead of raw bytes.
//
// Every byte sent is data: the network port doubles a 0xFF for telnet, so no text can pass for a
// telnet command. The program's own negotiation commands go through the port's WriteControl instead.
//
// Pacing: with [Connection] InterCharDelay > 0 on the network connection, a string goes out one byte at
// a time, each write pushed to the wire at once and followed by a pause of InterCharDelay ms on the main
// thread. Nothing else runs meanwhile: the host's answers to the first bytes are handled only after the
// whole string is out, and the quiet timer cannot fall due in the middle of it.
//
// A send that cannot go out (the port is closed) is logged as "OutputString:PortClosed" or
// "OutputChar:PortClosed" with the number of bytes (never the bytes) and reported with false.
#include <functional>
#include <string>

struct TSendPath
{
    // Runs before every send: the data-entry form clears its field-navigation step and counter and the
    // HTML outline its screen-drawn mark through it.
    std::function<void()> OnBeforeSend;
    // One key message of the host message protocol; empty: mqKeyInputMsg.
    std::function<void(unsigned char key)> SendKeyMessage;
    // The pause between paced bytes; empty: the main thread sleeps. Tests record the pauses instead.
    std::function<void(int ms)> Pause;
};
extern TSendPath SendPath;

void ResetSendPathForTests();
