// The demo application's protocol mode: after the log-in on the terminal it announces the host message
// protocol with its "mqinit" marker, waits for the client's echo, and then serves the customer screen as
// messages (init, a button, the field layout, the screen's cells, the cursor, a wait for a key) and reads
// the client's key and field-leave messages. F3 ends the session with a shutdown message.
#include "demo_protocol.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace demohost {

namespace {

const std::string Marker("\xff\xfemqinit\xfe\xff", 10);
constexpr unsigned KeyF3 = 263;
constexpr int HeaderSize = 20;
constexpr int MarkerWaitMs = 10000;

std::string Word(unsigned v)
{
    return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

std::string Long(unsigned long v)
{
    return Word(static_cast<unsigned>((v >> 16) & 0xFFFF)) + Word(static_cast<unsigned>(v & 0xFFFF));
}

unsigned WordAt(const std::string& s, std::size_t at)
{
    if (at + 2 > s.size()) return 0;
    return (static_cast<unsigned char>(s[at]) << 8) | static_cast<unsigned char>(s[at + 1]);
}

class TProtocol
{
public:
    // One frame: id, type, reserved, text length, item length, extra word, body length, reserved.
    bool Send(unsigned type, const std::string& body, const std::string& text = "", unsigned itemLen = 0)
    {
        const std::string frame = Word(++lastId_) + Word(type) + Word(0) + Word(static_cast<unsigned>(text.size())) +
                                  Word(itemLen ? itemLen : static_cast<unsigned>(text.size())) + Word(0) +
                                  Long(body.size()) + Long(0) + body + text;
        return WriteAll(frame);
    }
    bool WriteAll(const std::string& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Reads what comes within ms; false when the terminal went away or nothing came in time.
    bool ReadMore(int ms)
    {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        const int r = poll(&p, 1, ms);
        if (r <= 0) return false;
        char buf[4096];
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) return false;
        in_.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    bool WaitForMarkerEcho()
    {
        for (int waited = 0; in_.find(Marker) == std::string::npos; waited += 100) {
            if (waited >= MarkerWaitMs) return false;
            ReadMore(100);
        }
        in_.erase(0, in_.find(Marker) + Marker.size());
        return true;
    }
    // The next whole message from the client: its type, body and text; false when the terminal went away.
    bool NextMessage(unsigned& type, std::string& body, std::string& text)
    {
        for (;;) {
            if (in_.size() >= HeaderSize) {
                const unsigned textLen = WordAt(in_, 6);
                const unsigned long bodyLen = (static_cast<unsigned long>(WordAt(in_, 12)) << 16) | WordAt(in_, 14);
                if (bodyLen > 65535) return false;  // not a frame of this client: nothing to resynchronise on
                const std::size_t total = HeaderSize + bodyLen + textLen;
                if (in_.size() >= total) {
                    type = WordAt(in_, 2);
                    body = in_.substr(HeaderSize, bodyLen);
                    text = in_.substr(HeaderSize + bodyLen, textLen);
                    in_.erase(0, total);
                    return true;
                }
            }
            pollfd p{STDIN_FILENO, POLLIN, 0};
            if (poll(&p, 1, -1) < 0 && errno != EINTR) return false;
            if ((p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN)) return false;
            if (!ReadMore(0)) return false;
        }
    }

private:
    unsigned lastId_ = 0;
    std::string in_;
};

// The customer screen's rows as the terminal shows them.
std::vector<std::string> CustomerScreenRows()
{
    std::vector<std::string> rows(24, std::string(80, ' '));
    auto put = [&rows](int row, int col, const std::string& text) { rows[row].replace(col, text.size(), text); };
    put(0, 1, "DEMO TRADING CO.");
    put(0, 59, "CUSTOMER MAINTENANCE");
    put(2, 2, "Customer no.");
    put(3, 2, "Name");
    put(23, 1, "F3=Exit");
    return rows;
}

// Message 3: the whole screen from row 0, column 0, one plain cell (character word, attribute word) each.
std::string DrawScreenBody()
{
    const std::vector<std::string> rows = CustomerScreenRows();
    std::string cells;
    unsigned count = 0;
    for (const std::string& row : rows)
        for (char c : row) {
            cells += Word(static_cast<unsigned char>(c)) + Word(0x07);
            ++count;
        }
    constexpr unsigned DrawScreenOption = 4;
    return Word(0) + Word(0) + Word(count) + Word(DrawScreenOption) + cells;
}

// Message 10: replace the layout with the customer number and the name.
std::string FieldLayoutBody()
{
    auto field = [](unsigned row, unsigned col, unsigned len, unsigned number) {
        return Word(row) + Word(col) + Word(len) + Word(number) + Word(0) + Word(1) + Word(number) + Word(0);
    };
    return Word(2) + Word(0) + field(2, 19, 6, 1) + field(3, 19, 30, 2);
}

// Message 22: a SYSTEM button "Exit" that sends F3; three text items of 8 bytes (label, hint, third).
bool DefineExitButton(TProtocol& p)
{
    constexpr unsigned ItemLen = 8;
    std::string text = std::string("Exit", 4) + std::string(4, '\0');
    text += std::string("Leave", 5) + std::string(3, '\0');
    text += std::string(ItemLen, '\0');
    constexpr unsigned SystemButton = 2;
    return p.Send(22, Word(1) + Word(SystemButton) + Word(1) + Word(KeyF3), text, ItemLen);
}

// Message 4 with the cursor in the customer number, then message 36: the host waits for a key.
bool AskForAKey(TProtocol& p)
{
    constexpr unsigned CursorVisible = 1;
    return p.Send(4, Word(CursorVisible) + Word(0) + Word(2) + Word(19)) &&
           p.Send(36, Word(1) + Word(1) + Word(0) + Word(0) + Word(0) + Word(0));
}

}  // namespace

int RunProtocolMode()
{
    // Binary both ways from here on: no line discipline between the frames and the client.
    termios t{};
    if (tcgetattr(STDIN_FILENO, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(STDIN_FILENO, TCSANOW, &t);
    }
    TProtocol p;
    if (!p.WriteAll(Marker) || !p.WaitForMarkerEcho()) return 1;
    std::string init = Word(0) + Word(24) + std::string(28, '\0') + Word(50) + Word(0);
    if (!p.Send(1, init) || !DefineExitButton(p) || !p.Send(10, FieldLayoutBody()) ||
        !p.Send(3, DrawScreenBody()) || !AskForAKey(p))
        return 1;
    unsigned type = 0;
    std::string body, text;
    while (p.NextMessage(type, body, text)) {
        if (type == 5 && WordAt(body, 4) == KeyF3) {
            p.Send(2, "");
            // The client ends the connection after the last session; the terminal's hang-up ends this.
            while (p.ReadMore(5000)) {
            }
            return 0;
        }
        if (type == 5 || type == 13) {
            if (!AskForAKey(p)) return 1;
        }
    }
    return 0;
}

}  // namespace demohost
