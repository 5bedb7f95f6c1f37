#pragma once
// The mail server settings in Mail.ini (the executable's folder), which the e-mail form sends with and
// the setup form edits.
//
// The file holds passwords, so it is kept readable by its owner only (mode 0600) and the passwords
// are stored as typed under "Password"; the old scrambled "ServerPassword" is only read, to move a
// file written before into this form. A plain, unencrypted connection is made only when [Smtp]
// PlainLocalRelay is "True" and the server is this machine; otherwise the connection is TLS (port 465:
// from the start, any other port: STARTTLS, required) with the server's certificate checked.
#include <string>

struct TMailServerSettings
{
    std::string ServerName;
    int ServerPort = 0;
    std::string ServerUser;
    std::string ServerPassword;
};

struct TMailSettings
{
    TMailServerSettings Pop3;
    TMailServerSettings Smtp;
    int SMTPAuthenticationType = 0;  // 0 none, 1 login
    bool UseHTML = true;
    bool PlainLocalRelay = false;
};

// The file's program-style name.
std::string MailIniName();
// Reads Mail.ini (defaults for missing keys). An old file's scrambled passwords are moved to the
// stored form, and the file's mode is narrowed to 0600, on the way.
TMailSettings LoadMailSettings();
// Writes the setup form's keys (and the passwords in their stored form) with the file at mode 0600.
bool SaveMailSettings(const TMailSettings& settings);
