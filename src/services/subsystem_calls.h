#pragma once
// What the shared services ask of the subsystems above them. Each routine is declared here, below every
// subsystem, so that no include runs upward, and defined in the folder of the subsystem that owns it
// (named beside it).
#include "platform/term/emulator.h"

#include <string>

// The packet commands' two holds that the packet table's set-up clears: the trigger pause and the
// drop-down inhibit (hostcmd/packet_handlers.cpp).
void ClearPacketCommandFlags();

// Forms that the family set-up creates when a family needs them and they do not exist yet.
void EnsureYNDialogForm();   // the Yes/No box (hostcmd/prompt_bar.cpp)
void EnsureYNXDialogForm();  // the prompt bar with Yes/No and option buttons (hostcmd/prompt_bar.cpp)
void EnsureOKDialogForm();   // the stay-on-top message with OK (hostcmd/host_message_windows.cpp)
void EnsureHTMLpop1Form();   // the stay-on-top HTML pop-up (navigation/nav_services.cpp)
void EnsureTenzorCustomForms();  // the two main custom forms, CDEFormNdx 0
                                 // (customforms/custom_form_services.cpp)

// What the emulator set-up chose, handed to the session.
// The terminal type, exactly as written; the network port, when it exists, answers with it from now on,
// and so does one created later (session/ports.cpp).
void SetTelnetTerminalType(const std::string& type);
// The emulation. A Terminal1 that exists follows at once: a new emulator of that kind when the kind
// changes (the screen stays), the switch set on the emulator in any case (session/session_terminal.cpp).
void SetTerminal1Emulation(pf::TEmuType kind, bool zebrinGUIMode);

// What the shared dialogs ask of the session (session/shared_dialog_calls.cpp): whether the connection
// runs over the SSH relay and the relay's local port (the about window shows both), and switching the
// automatic reconnect off (the host log-on prompt does when the Halbek log-on is abandoned).
bool SSHConnectionInUse();
int SSHRelayLocalPort();
void StopAutoReconnect();

// The e-mail form of the host command channels (hostcmd/handoff_windows.cpp), which the error report
// fills and sends itself: created when it does not exist, filled with one message (From, To, CC, BCC,
// subject, attachment file, body), its SMTP host and its plain-text or HTML choice set, then sent by
// SMTP; the form's status line reports how the send went.
void EnsureEmailForm();
void EmailFormFillMessage(const std::string& from, const std::string& to, const std::string& cc,
                          const std::string& bcc, const std::string& subject, const std::string& attachment,
                          const std::string& body);
void EmailFormSetSMTPHost(const std::string& host);
void EmailFormSetUseHTML(bool useHTML);
void EmailFormSendCustomMessage();
