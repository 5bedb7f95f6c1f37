// One outgoing mail written as an Internet message (headers and MIME parts), ready for SMTP.
#pragma once

#include <string>
#include <vector>

namespace pf {

// The mail as the sender describes it. Texts are bytes in the declared character set; every header
// text is a single line (CR and LF become blanks), so no text can add a header or a part.
struct TMimeMail
{
    std::string From;  // the sender, as the From header shows it
    std::string To;    // recipient lists as typed ("Name <a@b>; c@d")
    std::string Cc;
    std::string Subject;
    std::vector<std::string> BodyLines;
    bool Html = false;            // the body part's type: text/html, else text/plain
    std::string AttachmentPath;   // a file attached under its own name; empty: none
    int Priority = 2;             // 0 highest .. 4 lowest
    std::string ReturnReceiptTo;  // empty: no receipt asked for
    std::string Charset = "iso-8859-1";
};

// The addresses of a recipient list split at ";" and ",": of "Name <addr>" the part in angle
// brackets, otherwise the item with its blanks trimmed. Empty items are skipped; an item that is no
// plain address (blanks, control characters, angle brackets or no "@" left in it) is dropped too and
// returned in refused when given.
std::vector<std::string> MailAddresses(const std::string& list, std::vector<std::string>* refused = nullptr);

// The whole message with CR LF line ends: the headers (no Bcc), a multipart/mixed body of the text
// part, an empty text/plain part and the attachment (base64) when the file could be read. date is
// the Date header's value; boundary separates the parts and must not occur in the texts.
std::string ComposeMimeMessage(const TMimeMail& mail, const std::string& date, const std::string& boundary);

// Quoted-printable text (RFC 2045) of bytes with CR LF line ends, lines of at most 76 characters.
std::string QuotedPrintable(const std::string& bytes);
// Base64 in lines of 76 characters, each ended by CR LF.
std::string Base64Lines(const std::string& bytes);

}  // namespace pf
