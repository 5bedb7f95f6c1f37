/*
 * Turns a TMimeMail into the bytes of an Internet message. ComposeMimeMessage writes the header
 * block, two text parts and an optional attachment into one string, in the order they are sent.
 * Header texts pass through HeaderText, part texts through QuotedPrintable and file bytes through
 * Base64Lines, which HeaderText also uses for its encoded words. MailAddresses is separate from
 * that path: it splits a typed recipient list into bare addresses. No state is kept between calls.
 */
#include "platform/net/mime_message.h"

#include <fstream>
#include <iterator>

namespace pf {

namespace {

// A header text kept to one line: CR and LF would start a header of the reader's choosing.
std::string OneLine(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// Tabs and other control characters count as not plain, so a subject holding a tab is encoded as a
// whole even when the rest is ASCII.
bool PlainAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// Header text with bytes beyond ASCII as RFC 2047 encoded words.
std::string HeaderText(const std::string& text, const std::string& charset)
{
    const std::string line = OneLine(text);
    if (PlainAscii(line)) return line;
    std::string out;
    // Encoded words stay under 76 characters: 45 bytes give 60 characters of base64.
    for (std::size_t i = 0; i < line.size(); i += 45) {
        // 45 bytes are 15 whole groups of three, so only the last word can carry "=" padding.
        // Their 60 characters fit one Base64Lines line, which leaves just the CR LF at the end to
        // strip.
        std::string word = Base64Lines(line.substr(i, 45));
        while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) word.pop_back();
        // CR LF and a blank fold the header: the next word continues the same header, where a line
        // without the blank would start a new one.
        if (!out.empty()) out += "\r\n ";
        out += "=?" + charset + "?B?" + word + "?=";
    }
    return out;
}

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    // Without this check a text of blanks alone would reach substr with npos as its start, which
    // throws.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool PlainAddress(const std::string& a)
{
    if (a.empty() || a.find('@') == std::string::npos) return false;
    for (unsigned char c : a)
        if (c <= 0x20 || c >= 0x7f || c == '<' || c == '>' || c == '"' || c == '(' || c == ')') return false;
    return true;
}

// ok tells whether the file could be opened. An empty file gives ok with an empty string, so the
// content alone can't show a failure.
std::string FileBytes(const std::string& path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    return ok ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

std::string BaseName(const std::string& path)
{
    // Both separators count on every platform: "C:\docs\a.txt" and "/docs/a.txt" both give
    // "a.txt".
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file name for the Content-Disposition parameter: quotes and backslashes would end it early.
std::string QuotedParameter(const std::string& name)
{
    std::string out;
    // Works byte by byte, so a character of two bytes in UTF-8 becomes "__".
    for (unsigned char c : OneLine(name))
        out += (c == '"' || c == '\\' || c < 0x20 || c > 0x7e) ? '_' : static_cast<char>(c);
    return out;
}

const char* PriorityText(int priority)
{
    static const char* const texts[] = {"1 (Highest)", "2 (High)", "3 (Normal)", "4 (Low)", "5 (Lowest)"};
    // Out-of-range priorities are clamped to the nearest end: -3 gives "1 (Highest)", 9 gives "5
    // (Lowest)".
    return texts[priority < 0 ? 0 : priority > 4 ? 4 : priority];
}

}  // namespace

std::vector<std::string> MailAddresses(const std::string& list, std::vector<std::string>* refused)
{
    std::vector<std::string> out;
    std::string item;
    auto take = [&] {
        std::string a = Trimmed(item);
        item.clear();
        if (a.empty()) return;
        // The last brackets are used, and only when they are in order; otherwise the item stays
        // whole and PlainAddress rejects it for its bracket.
        const auto open = a.rfind('<');
        const auto close = a.rfind('>');
        if (open != std::string::npos && close != std::string::npos && close > open)
            a = Trimmed(a.substr(open + 1, close - open - 1));
        if (PlainAddress(a))
            out.push_back(a);
        else if (refused)
            refused->push_back(a);
    };
    for (char c : list) {
        if (c == ';' || c == ',')
            take();
        else
            item += c;
    }
    // The last item has no separator after it, so it is taken here.
    take();
    return out;
}

std::string QuotedPrintable(const std::string& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t column = 0;
    auto put = [&](const std::string& piece) {
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Only the CR LF pair is a line end. A lone CR or LF falls through to the encoding below
        // and becomes =0D or =0A.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            // A blank before a line end would be lost on the way.
            if (!out.empty() && (out.back() == ' ' || out.back() == '\t')) {
                const char last = out.back();
                out.pop_back();
                // The removed blank must leave the count too, before put adds the three characters
                // of =20 or =09 and perhaps a soft break ahead of them.
                --column;
                put(std::string("=") + hex[last >> 4] + hex[last & 15]);
            }
            out += "\r\n";
            column = 0;
            ++i;
            continue;
        }
        // A leading dot is left to the SMTP client's dot stuffing; "=" and bytes outside ASCII are encoded.
        if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t')
            put(std::string(1, static_cast<char>(c)));
        else
            put(std::string("=") + hex[c >> 4] + hex[c & 15]);
    }
    // A blank ending the text has no CR LF after it in bytes, but the caller adds one, so it is
    // encoded as well.
    if (!out.empty() && (out.back() == ' ' || out.back() == '\t')) {
        const char last = out.back();
        out.pop_back();
        out += std::string("=") + hex[last >> 4] + hex[last & 15];
    }
    return out;
}

std::string Base64Lines(const std::string& bytes)
{
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned v = 0;
        // Missing bytes count as zero so that v always holds 24 bits. The single byte "A" (0x41)
        // gives "QQ==": two characters of data, then padding for the two absent bytes.
        for (std::size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += n > 1 ? table[(v >> 6) & 63] : '=';
        out += n > 2 ? table[v & 63] : '=';
        column += 4;
        // Each group adds four characters, so column hits 76 exactly, after 19 groups or 57 input
        // bytes.
        if (column >= 76) {
            out += "\r\n";
            column = 0;
        }
    }
    // Ends a partly filled line only. A full one already has its CR LF, and empty input gives an
    // empty string.
    if (column > 0) out += "\r\n";
    return out;
}

std::string ComposeMimeMessage(const TMimeMail& mail, const std::string& date, const std::string& boundary)
{
    // The character set goes into part headers and encoded words, so it is held to one line like
    // the other header texts.
    const std::string cs = OneLine(mail.Charset);
    std::string m;
    m += "Date: " + OneLine(date) + "\r\n";
    m += "From: " + HeaderText(mail.From, cs) + "\r\n";
    if (!mail.To.empty()) m += "To: " + HeaderText(mail.To, cs) + "\r\n";
    if (!mail.Cc.empty()) m += "Cc: " + HeaderText(mail.Cc, cs) + "\r\n";
    m += "Subject: " + HeaderText(mail.Subject, cs) + "\r\n";
    m += std::string("X-Priority: ") + PriorityText(mail.Priority) + "\r\n";
    if (!mail.ReturnReceiptTo.empty())
        m += "Disposition-Notification-To: " + HeaderText(mail.ReturnReceiptTo, cs) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
    m += "\r\nThis is a multi-part message in MIME format.\r\n";

    std::string body;
    for (std::size_t i = 0; i < mail.BodyLines.size(); ++i) {
        // CR LF goes between the lines, not after the last; textPart ends the part itself.
        if (i > 0) body += "\r\n";
        body += mail.BodyLines[i];
    }
    auto textPart = [&](const char* type, const std::string& text) {
        // The CR LF before "--" belongs to the delimiter, which must begin on a line of its own.
        m += "\r\n--" + boundary + "\r\n";
        m += std::string("Content-Type: ") + type + "; charset=\"" + cs + "\"\r\n";
        m += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
        m += QuotedPrintable(text) + "\r\n";
    };
    textPart(mail.Html ? "text/html" : "text/plain", body);
    textPart("text/plain", "");
    if (!mail.AttachmentPath.empty()) {
        bool ok = false;
        const std::string bytes = FileBytes(mail.AttachmentPath, ok);
        // A file that can't be opened leaves the message without this part, and the returned
        // string carries no sign of it.
        if (ok) {
            const std::string name = QuotedParameter(BaseName(mail.AttachmentPath));
            m += "\r\n--" + boundary + "\r\n";
            m += "Content-Type: application/octet-stream; name=\"" + name + "\"\r\n";
            m += "Content-Transfer-Encoding: base64\r\n";
            m += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
            m += Base64Lines(bytes);
        }
    }
    // The "--" after the boundary marks the end of the last part; the separators above lack it.
    m += "\r\n--" + boundary + "--\r\n";
    return m;
}

}  // namespace pf
