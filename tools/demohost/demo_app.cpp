// A deterministic order-entry application over ncurses: no clock, no random, so a recorded session replays
// byte for byte. Every byte it writes comes from the terminfo entry named by TERM.
#include "demo_app.h"

#include "demo_protocol.h"

#include <curses.h>
#include <form.h>
#include <menu.h>

#include <poll.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace demohost {

namespace {

constexpr int KeyHangUp = -2;  // the terminal went away: end quietly
constexpr int KeyQuiet = -3;   // no input for the tick's length
constexpr int FieldCol = 20;

int TickMs = 0;  // the customer screen's own status writes (--tick); 0: none
bool WithDateField = false;  // the customer screen's "Last order" date field (--date-field)
bool AnswerField = false;  // --answer-field

struct TCustomer
{
    const char* Number;
    const char* Name;
    const char* Address;
    const char* Town;
    const char* Postcode;
    const char* Phone;
    const char* Credit;
};

const TCustomer Customers[] = {
    {"100101", "Harbour Supplies Ltd", "12 Quay Street", "Portmill", "PM1 4QS", "01632 960123", "5000"},
    {"100102", "Northgate Hardware", "3 Market Row", "Ashby Fold", "AF2 9LT", "01632 960456", "2500"},
    {"100117", "Kestrel Office Goods", "Unit 7, Mill Lane", "Brackwater", "BW5 1KD", "01632 960789", "7500"},
    {"100120", "Lantern Foods", "41 Station Road", "Corran", "CR3 8HN", "01632 960321", "1200"},
    {"100134", "Meadow and Sons", "The Old Forge", "Dunmere", "DM7 2EX", "01632 960654", "3000"},
    {"100142", "Riverside Garage", "88 Bridge End", "Eskford", "EF4 6RB", "01632 960987", "10000"},
};
constexpr int CustomerCount = sizeof Customers / sizeof Customers[0];

// The customer screen's fields, marked the ways real hosts mark them.
struct TFieldSpec
{
    const char* Label;
    int Row;
    int Width;
    chtype Attr;
    bool Brackets;
};

const TFieldSpec FieldSpecs[] = {
    {"Customer no.", 3, 6, A_REVERSE, false},  {"Name", 4, 30, A_REVERSE, false},
    {"Address", 5, 30, A_UNDERLINE, false},    {"Town", 6, 20, A_UNDERLINE, false},
    {"Postcode", 7, 10, A_UNDERLINE, true},       {"Telephone", 8, 15, A_UNDERLINE, false},
    {"Credit limit", 9, 10, A_REVERSE, false},
};
constexpr int FieldCount = sizeof FieldSpecs / sizeof FieldSpecs[0];
// The date field of --date-field: typed over, character by character, its slashes in place.
const TFieldSpec DateFieldSpec = {"Last order", 10, 10, A_UNDERLINE, false};
constexpr const char* BlankDate = "  /  /    ";

// Function keys for terminals whose entry names none (ansi) or that send another family's sequences.
void DefineExtraKeys()
{
    struct TExtraKey
    {
        const char* Sequence;
        int Key;
    };
    static const TExtraKey Extra[] = {
        {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
        {"\033[M", KEY_F(1)},   {"\033[N", KEY_F(2)},    {"\033[O", KEY_F(3)},   {"\033[P", KEY_F(4)},
        {"\033[V", KEY_F(10)},  {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},
        {"\033[14~", KEY_F(4)}, {"\033[21~", KEY_F(10)},
    };
    for (const auto& k : Extra) {
        if (key_defined(k.Sequence) == 0) define_key(k.Sequence, k.Key);
    }
}

bool IsEnter(int c)
{
    return c == '\r' || c == '\n' || c == KEY_ENTER;
}

bool IsBackspace(int c)
{
    return c == KEY_BACKSPACE || c == 8 || c == 127;
}

int GetKey(WINDOW* win)
{
    for (;;) {
        const int c = wgetch(win);
        if (c == ERR) return KeyHangUp;
        if (c == KEY_RESIZE) continue;
        if (c == 27) return KEY_F(3);  // a lone Escape leaves, as F3 does
        return c;
    }
}

// A key, or KeyQuiet when none came within TickMs milliseconds.
int GetKeyOrQuiet(WINDOW* win)
{
    if (TickMs <= 0) return GetKey(win);
    wtimeout(win, TickMs);
    int c = wgetch(win);
    wtimeout(win, -1);
    if (c == ERR) {
        // A time-out, unless the terminal went away.
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (poll(&in, 1, 0) > 0 && (in.revents & (POLLHUP | POLLERR))) return KeyHangUp;
        return KeyQuiet;
    }
    if (c == KEY_RESIZE) return KeyQuiet;
    if (c == 27) return KEY_F(3);
    return c;
}

// The heading of a screen, on a screen that is already blank.
void Heading(const char* screen)
{
    attron(A_BOLD);
    mvaddstr(0, 1, "DEMO TRADING CO.");
    mvaddstr(0, 79 - static_cast<int>(std::string(screen).size()), screen);
    attroff(A_BOLD);
    mvhline(1, 0, ACS_HLINE, COLS);
}

void Title(const char* screen)
{
    erase();
    Heading(screen);
}

void FunctionKeys(const char* text)
{
    move(LINES - 1, 0);
    clrtoeol();
    mvaddstr(LINES - 1, 1, text);
}

void Message(const std::string& text)
{
    move(LINES - 2, 0);
    clrtoeol();
    mvaddstr(LINES - 2, 1, text.c_str());
}

// Hidden selection 7: the day's order file goes to the client through the data tunnel, and the host
// asks the client to send it back and reads the reply.
void ExchangeOrderFile()
{
    static const std::string Tunnel =
        "\x1b[85;6idemo-orders.txt^500231,100101,1240.00;500232,100117,385.50;\x1b[86;1i"
        "\x1b[85;7idemo-orders.txt\x1b[86;1i";
    refresh();
    std::size_t done = 0;
    while (done < Tunnel.size()) {
        const ssize_t n = write(STDOUT_FILENO, Tunnel.data() + done, Tunnel.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
    // The client's answer (the file in a tunnel, or its "missing" reply) is read here, not as keys: its
    // ESC would read as the Escape key. Up to its closing ESC "[86;1i", or 10 seconds.
    std::string reply;
    while (reply.find("\x1b[86;1i") == std::string::npos) {
        pollfd in = {STDIN_FILENO, POLLIN, 0};
        if (poll(&in, 1, 10000) <= 0) break;
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    Message(reply.find("\x1b[86;1i") == std::string::npos ? "Order file sent."
                                                          : "Order file sent and received.");
}

// A one-line entry at (row, col); false when the terminal hung up.
bool ReadLine(int row, int col, int width, bool echo, std::string& out)
{
    out.clear();
    move(row, col);
    clrtoeol();
    for (;;) {
        move(row, col + (echo ? static_cast<int>(out.size()) : 0));
        refresh();
        const int c = GetKey(stdscr);
        if (c == KeyHangUp) return false;
        if (IsEnter(c)) return true;
        if (IsBackspace(c)) {
            if (!out.empty()) {
                out.pop_back();
                if (echo) mvaddch(row, col + static_cast<int>(out.size()), ' ');
            }
        } else if (c >= 32 && c < 127 && static_cast<int>(out.size()) < width) {
            out += static_cast<char>(c);
            if (echo) addch(static_cast<chtype>(c));
        }
    }
}

bool Login()
{
    bool failed = false;
    for (;;) {
        Title("SIGN ON");
        mvaddstr(3, 2, "Welcome to the order-entry demonstration.");
        if (failed) mvaddstr(9, 2, "Login incorrect - please try again.");
        mvaddstr(5, 2, "Login: ");
        std::string user, password;
        if (!ReadLine(5, 9, 16, true, user)) return false;
        mvaddstr(6, 2, "Password: ");
        if (!ReadLine(6, 12, 16, false, password)) return false;
        if (user == "demo" && password == "demo") return true;
        failed = true;
    }
}

// Returns the number chosen (1, 2, 3, 9) or 0 when the terminal hung up.
int MainMenu()
{
    static const char* const Names[] = {"1. Customers", "2. Orders", "3. Stock enquiry", "9. Log off"};
    static const int Numbers[] = {1, 2, 3, 9};
    constexpr int Count = 4;
    Title("MAIN MENU");
    std::vector<ITEM*> items;
    for (const char* name : Names) {
        items.push_back(new_item(name, ""));
    }
    items.push_back(nullptr);
    MENU* menu = new_menu(items.data());
    menu_opts_off(menu, O_SHOWDESC);
    set_menu_mark(menu, " ");
    // The entry under the menu's cursor is bold, not reverse: reverse video marks input fields here.
    set_menu_fore(menu, A_BOLD);
    WINDOW* sub = derwin(stdscr, Count, 30, 4, 10);
    set_menu_win(menu, stdscr);
    set_menu_sub(menu, sub);
    post_menu(menu);
    constexpr int PromptRow = 10;
    constexpr int PromptCol = 10 + 11;
    mvaddstr(PromptRow, 10, "Selection: ");
    FunctionKeys("Type a number and press Enter     F3=Log off");

    int chosen = -1;
    std::string typed;
    while (chosen < 0) {
        move(PromptRow, PromptCol + static_cast<int>(typed.size()));
        refresh();
        const int c = GetKey(stdscr);
        if (c == KeyHangUp) {
            chosen = 0;
        } else if (c == KEY_F(3)) {
            chosen = 9;
        } else if (c == KEY_DOWN) {
            menu_driver(menu, REQ_DOWN_ITEM);
        } else if (c == KEY_UP) {
            menu_driver(menu, REQ_UP_ITEM);
        } else if (c >= '0' && c <= '9' && typed.size() < 2) {
            typed += static_cast<char>(c);
            mvaddch(PromptRow, PromptCol + static_cast<int>(typed.size()) - 1, static_cast<chtype>(c));
        } else if (IsBackspace(c) && !typed.empty()) {
            typed.pop_back();
            mvaddch(PromptRow, PromptCol + static_cast<int>(typed.size()), ' ');
        } else if (IsEnter(c) && typed == "7") {
            ExchangeOrderFile();
            typed.clear();
            move(PromptRow, PromptCol);
            clrtoeol();
        } else if (IsEnter(c)) {
            if (typed.empty()) {
                chosen = Numbers[item_index(current_item(menu))];
                break;
            }
            for (int i = 0; i < Count; ++i) {
                if (typed == std::to_string(Numbers[i])) chosen = Numbers[i];
            }
            if (chosen < 0) {
                Message("Invalid selection - type 1, 2, 3 or 9.");
                typed.clear();
                move(PromptRow, PromptCol);
                clrtoeol();
            }
        }
    }
    unpost_menu(menu);
    free_menu(menu);
    for (ITEM* item : items) {
        if (item) free_item(item);
    }
    delwin(sub);
    return chosen;
}

// The lookup pop-up: index of the customer chosen, -1 when cancelled, KeyHangUp when the terminal went away.
int Lookup()
{
    constexpr int Height = CustomerCount + 4;
    constexpr int Width = 44;
    WINDOW* win = newwin(Height, Width, 6, 18);
    keypad(win, TRUE);
    box(win, 0, 0);
    mvwaddstr(win, 0, 2, " Customer lookup #1 ");
    std::vector<ITEM*> items;
    for (const auto& c : Customers) {
        items.push_back(new_item(c.Number, c.Name));
    }
    items.push_back(nullptr);
    MENU* menu = new_menu(items.data());
    WINDOW* sub = derwin(win, CustomerCount, Width - 4, 2, 2);
    set_menu_win(menu, win);
    set_menu_sub(menu, sub);
    set_menu_mark(menu, " ");
    post_menu(menu);
    mvwaddstr(win, Height - 1, 2, " Enter=Select  F3=Cancel ");

    int result = -3;
    while (result == -3) {
        pos_menu_cursor(menu);
        wrefresh(win);
        const int c = GetKey(win);
        if (c == KeyHangUp) {
            result = KeyHangUp;
        } else if (c == KEY_F(3)) {
            result = -1;
        } else if (c == KEY_DOWN) {
            menu_driver(menu, REQ_DOWN_ITEM);
        } else if (c == KEY_UP) {
            menu_driver(menu, REQ_UP_ITEM);
        } else if (IsEnter(c)) {
            result = item_index(current_item(menu));
        }
    }
    unpost_menu(menu);
    free_menu(menu);
    for (ITEM* item : items) {
        if (item) free_item(item);
    }
    delwin(sub);
    delwin(win);
    touchwin(stdscr);
    return result;
}

// 1 for Y, 0 for N, KeyHangUp when the terminal went away. The question stands on the message line in
// reverse video across the screen, ending in its "(Y/N):" marker, as the host's prompts do.
int AskYesNo(const char* question)
{
    move(LINES - 2, 0);
    clrtoeol();
    if (AnswerField) {
        // The question in normal video, then its answer field in reverse video holding the default,
        // which Enter takes.
        const std::string text = std::string(" ") + question + " ";
        mvaddstr(LINES - 2, 0, text.c_str());
        attron(A_REVERSE);
        addch('N');
        attroff(A_REVERSE);
        move(LINES - 2, static_cast<int>(text.size()));
        for (;;) {
            refresh();
            const int c = GetKey(stdscr);
            if (c == KeyHangUp) return KeyHangUp;
            if (c == 'y' || c == 'Y') return 1;
            if (c == 'n' || c == 'N' || IsEnter(c)) return 0;
        }
    }
    std::string line = std::string(" ") + question;
    line.resize(static_cast<std::size_t>(COLS - 1), ' ');
    attron(A_REVERSE);
    mvaddstr(LINES - 2, 0, line.c_str());
    attroff(A_REVERSE);
    move(LINES - 2, static_cast<int>(std::string(question).size()) + 1);
    for (;;) {
        refresh();
        const int c = GetKey(stdscr);
        if (c == KeyHangUp) return KeyHangUp;
        if (c == 'y' || c == 'Y') return 1;
        if (c == 'n' || c == 'N') return 0;
    }
}

std::string FieldText(FIELD* field)
{
    std::string text = field_buffer(field, 0);
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Customer numbers have six digits: a shorter one is written back with leading zeros when the cursor
// leaves the field, so the host redraws that field while the user goes on in the others.
void NormaliseCustomerNumber(FORM* form, FIELD* number)
{
    if (current_field(form) != number) return;
    form_driver(form, REQ_VALIDATION);
    const std::string text = FieldText(number);
    if (text.empty() || text.size() >= 6) return;
    for (char c : text) {
        if (c < '0' || c > '9') return;
    }
    set_field_buffer(number, 0, (std::string(6 - text.size(), '0') + text).c_str());
}

// The cursor's place in a field just entered: after its text, or in the date field on its first
// character (the field's start request skips its leading blanks, so the cursor is walked back there).
void EnterAt(FORM* form, FIELD* dateField)
{
    if (current_field(form) != dateField) {
        form_driver(form, REQ_END_LINE);
        return;
    }
    form_driver(form, REQ_BEG_FIELD);
    while (form->curcol > 0 && form_driver(form, REQ_PREV_CHAR) == E_OK) {
    }
}

// False when the terminal hung up.
bool CustomerScreen()
{
    std::vector<TFieldSpec> specs(std::begin(FieldSpecs), std::end(FieldSpecs));
    if (WithDateField) specs.push_back(DateFieldSpec);
    std::vector<FIELD*> fields;
    for (const auto& spec : specs) {
        FIELD* f = new_field(1, spec.Width, spec.Row, FieldCol, 0, 0);
        set_field_back(f, spec.Attr);
        field_opts_off(f, O_AUTOSKIP);
        fields.push_back(f);
    }
    FIELD* dateField = WithDateField ? fields.back() : nullptr;
    if (dateField) set_field_buffer(dateField, 0, BlankDate);
    fields.push_back(nullptr);
    FORM* form = new_form(fields.data());
    set_form_win(form, stdscr);
    post_form(form);  // erases the window: the heading goes on afterwards
    Heading("CUSTOMER MAINTENANCE");
    for (const auto& spec : specs) {
        mvaddstr(spec.Row, 2, spec.Label);
        if (spec.Brackets) {
            mvaddch(spec.Row, FieldCol - 1, '[');
            mvaddch(spec.Row, FieldCol + spec.Width, ']');
        }
    }
    FunctionKeys("F1=Help F3=Exit F4=Lookup F10=Save");

    bool connected = true;
    bool done = false;
    int ticks = 0;
    while (!done) {
        pos_form_cursor(form);
        refresh();
        const int c = GetKeyOrQuiet(stdscr);
        if (c == KeyQuiet) {
            Message("Host status check " + std::to_string(++ticks));
        } else if (c == KeyHangUp) {
            connected = false;
            done = true;
        } else if (c == KEY_F(3)) {
            done = true;
        } else if (c == KEY_F(1)) {
            Message("Tab/Enter: next field  Shift-Tab: back  F4: pick a customer  F10: save");
        } else if (c == KEY_F(4)) {
            const int chosen = Lookup();
            if (chosen == KeyHangUp) {
                connected = false;
                done = true;
            } else if (chosen >= 0) {
                const TCustomer& cu = Customers[chosen];
                const char* values[FieldCount] = {cu.Number,   cu.Name,  cu.Address, cu.Town,
                                                  cu.Postcode, cu.Phone, cu.Credit};
                for (int i = 0; i < FieldCount; ++i) {
                    set_field_buffer(fields[i], 0, values[i]);
                }
                Message(std::string("Customer ") + cu.Number + " selected.");
            } else {
                Message("Lookup cancelled.");
            }
        } else if (c == KEY_F(10)) {
            form_driver(form, REQ_VALIDATION);
            const int answer = AskYesNo("Save changes? (Y/N):");
            if (answer == KeyHangUp) {
                connected = false;
                done = true;
            } else if (answer == 1) {
                const std::string number = FieldText(fields[0]);
                Message(number.empty() ? "Customer saved." : "Customer " + number + " saved.");
            } else {
                Message("Changes not saved.");
            }
        } else if (c == '\t' || IsEnter(c) || c == KEY_DOWN) {
            NormaliseCustomerNumber(form, fields[0]);
            form_driver(form, REQ_NEXT_FIELD);
            EnterAt(form, dateField);
        } else if (c == KEY_BTAB || c == KEY_UP) {
            NormaliseCustomerNumber(form, fields[0]);
            form_driver(form, REQ_PREV_FIELD);
            EnterAt(form, dateField);
        } else if (c == KEY_LEFT) {
            form_driver(form, REQ_PREV_CHAR);
        } else if (c == KEY_RIGHT) {
            form_driver(form, REQ_NEXT_CHAR);
        } else if (IsBackspace(c)) {
            form_driver(form, REQ_DEL_PREV);
        } else if (c == KEY_DC) {
            form_driver(form, REQ_DEL_CHAR);
        } else if (c >= 32 && c < 127) {
            // The date is typed over its slashes: in the date field each character replaces the one
            // under the cursor.
            form_driver(form, current_field(form) == dateField ? REQ_OVL_MODE : REQ_INS_MODE);
            form_driver(form, c);
        }
    }
    unpost_form(form);
    free_form(form);
    for (FIELD* f : fields) {
        if (f) free_field(f);
    }
    return connected;
}

// A read-only screen left with F3; false when the terminal hung up. Every other key goes to onKey.
bool InfoScreen(const char* screen, const std::vector<const char*>& lines,
                const std::function<void(int)>& onKey = {})
{
    Title(screen);
    int row = 3;
    for (const char* line : lines) {
        mvaddstr(row++, 2, line);
    }
    FunctionKeys("F3=Exit");
    for (;;) {
        move(LINES - 2, 1);
        refresh();
        const int c = GetKey(stdscr);
        if (c == KeyHangUp) return false;
        if (c == KEY_F(3)) return true;
        if (onKey) onKey(c);
    }
}

// The client's answer to a named-value question, read as keys: 0xFD, the name, 0xFD, the value, 0xFE, CR.
class TNamedValueAnswer
{
public:
    // Takes one key; true when it ended an answer, whose value is then in Value().
    bool Take(int c)
    {
        if (!answering_) {
            answering_ = c == 0xFD;
            text_.clear();
            return false;
        }
        if (IsEnter(c)) {
            answering_ = false;
            return true;
        }
        if (c >= 0 && c < 256 && text_.size() < 60) text_ += static_cast<char>(c);
        return false;
    }
    // The value between the name's closing 0xFD and the 0xFE, printable characters only.
    std::string Value() const
    {
        const std::size_t mark = text_.find('\xFD');
        const std::size_t end = text_.find('\xFE');
        if (mark == std::string::npos || end == std::string::npos || end < mark) return "?";
        std::string value = text_.substr(mark + 1, end - mark - 1);
        for (char& ch : value)
            if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ch = '?';
        return value;
    }

private:
    bool answering_ = false;
    std::string text_;
};

// The stock screen asks the client which version it is, as hosts do: the command packet is written on the
// screen like any text (the client's packet matcher sees it in the stream and the terminal shows it), and
// the client answers with keys, which the screen shows. False when the terminal hung up.
bool StockScreen()
{
    TNamedValueAnswer answer;
    return InfoScreen("STOCK ENQUIRY",
                      {"Item     Description              On hand", "A1001    Steel bracket 40mm         1250",
                       "A1002    Steel bracket 60mm          830", "B2210    Hinge, brass                 46", "", "",
                       "Client check (@VERSION@)"},
                      [&answer](int c) {
                          if (!answer.Take(c)) return;
                          mvaddstr(10, 2, ("Client version " + answer.Value()).c_str());
                          clrtoeol();
                      });
}

// The Mirlow family's question before the terminal is released, written as those hosts write it: the
// cursor address and the text in one piece, past curses. Returns 1 for Y, 0 for anything else, KeyHangUp
// when the terminal hung up.
int AskReleaseTerminal()
{
    refresh();
    static const char Prompt[] = "\033[16;29HRELEASE THIS TERMINAL? (Y/N) ";
    if (write(STDOUT_FILENO, Prompt, sizeof Prompt - 1) < 0) return KeyHangUp;
    std::string typed;
    for (;;) {
        const int c = GetKey(stdscr);
        if (c == KeyHangUp) return KeyHangUp;
        if (IsEnter(c)) break;
        if (c >= 32 && c < 127) typed += static_cast<char>(c);
    }
    // What curses last drew is on the screen again.
    clearok(curscr, TRUE);
    return typed == "Y" || typed == "y" ? 1 : 0;
}

}  // namespace

int RunDemoApp(int tickMs, bool releasePrompt, bool dateField, bool answerField, bool protocol)
{
    TickMs = tickMs;
    WithDateField = dateField;
    AnswerField = answerField;
    if (!initscr()) return 1;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    // Output must not depend on how the input happened to be split in time.
    typeahead(-1);
    set_escdelay(300);
    DefineExtraKeys();

    bool connected = Login();
    if (connected && protocol) {
        endwin();
        return RunProtocolMode();
    }
    while (connected) {
        switch (MainMenu()) {
        case 1: connected = CustomerScreen(); break;
        case 2:
            connected = InfoScreen(
                "ORDERS", {"Order   Customer  Status      Value", "500231  100101    Open       1240.00",
                           "500232  100117    Picked      385.50", "500240  100142    Invoiced   9020.00"});
            break;
        case 3: connected = StockScreen(); break;
        case 9:
            if (releasePrompt) {
                const int released = AskReleaseTerminal();
                connected = released == 0;
            } else {
                connected = false;
            }
            break;
        default: connected = false; break;
        }
    }
    endwin();
    return 0;
}

}  // namespace demohost
