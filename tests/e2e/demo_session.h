// The whole program against the bundled demo host over loopback: the demo's own configuration package,
// the start-up forms, the log-on, the session and the idle step machine, on the offscreen platform.
// Tests wait for the hand-offs the idle machine announces, never for time to pass.
#pragma once

#include "platform/comm/demo_host_process.h"
#include "support/shell_fixture.h"

#include <QProcess>

#include <functional>
#include <ostream>

#include <string>
#include <vector>

class QLineEdit;

// One emulation the demo is run in: the configuration's name for it and the rows the client shows.
struct TDemoEmulation
{
    const char* EmuType;  // [Keys] EmuType
    const char* Name;     // for the test's messages
};

// A field as the host drew it: 1-based row and column, length.
struct THostField
{
    int Row = 0, Col = 0, Len = 0;
    bool operator==(const THostField&) const = default;
    bool operator<(const THostField& o) const
    {
        return Row != o.Row ? Row < o.Row : Col != o.Col ? Col < o.Col : Len < o.Len;
    }
};
inline void PrintTo(const THostField& f, std::ostream* os)
{
    *os << "(row " << f.Row << ", col " << f.Col << ", len " << f.Len << ")";
}

// A control of the data-entry form over a host field, as a user sees it.
struct TShownField
{
    THostField Field;
    QLineEdit* Edit = nullptr;
};

class DemoSessionTest : public ShellFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the demo host and the program on the demo's configuration (demo/Default.ini) with this
    // emulation, and logs on. False (with the reason added to the test's failures) when either fails.
    // hostOptions go to the demo host's command line; settings are written into the demo's configuration
    // (section, key, value) before it is packed.
    struct TSetting
    {
        std::string Section, Key, Value;
    };
    bool StartSession(const TDemoEmulation& emulation, const QStringList& hostOptions = {},
                      const std::vector<TSetting>& settings = {});

    // Waits until the idle machine has handed `receiver` a screen whose model holds `text`, counting
    // only hand-offs after the n-th one recorded (n = HandOffMark() taken before the host was asked).
    bool WaitForHandOff(const std::string& receiver, const std::string& text, std::size_t after = 0,
                        int ms = 20000);
    std::size_t HandOffMark() const { return handOffs.size(); }

    // What the user does, as it reaches the host: through the program's send path for now; the form's
    // key and mouse handling takes over once it sends by itself. The host's log has every byte it got.
    void TypeToHost(const std::string& bytes);
    std::string HostReceived() const;

public:
    // The model's text of one row (80 columns) and of the whole screen.
    static std::string ModelRow(int row);
    static std::string ModelText();
    // The host's own fields of the current screen, read from its attributes: reverse video (colour byte
    // 0x70) and underlined cells (extended attribute 16).
    static std::vector<THostField> HostFieldsOnScreen();
    // The visible field controls of the data-entry form, with the host field each one stands for.
    static std::vector<TShownField> ShownFields();
    // True when the control covers the first and the last cell of its field on the painted screen.
    static bool CoversItsCells(const TShownField& f);

protected:

    QProcess host;
    bool hostServesOnce = true;  // the demo host ends with the first connection (a test that connects
                                 // again sets it off before StartSession)
    std::string hostLog;
    std::vector<std::string> handOffs;
};

// Runs the event loop until cond() holds (true) or ms have passed (false).
bool RunLoopUntil(const std::function<bool()>& cond, int ms = 20000);

// The text a control shows and the text the host has in a field's cells, both without trailing blanks.
std::string ShownText(const TShownField& f);
std::string HostText(const THostField& f);
