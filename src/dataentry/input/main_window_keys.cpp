// The main window's keys: its key preview (key down, key press, the Tab of an edit), the raw terminal
// switch it carries, the terminal control's key down and cell inspector, and the toolbar's hidden
// function-key buttons and clipboard buttons.
#include "dataentry/input/main_window_keys.h"

#include "dataentry/input/access_check.h"
#include "platform/app/key_events.h"
#include "platform/app/virtual_key_map.h"
#include "platform/app/virtual_keys.h"
#include "platform/text/qt_text.h"
#include "services/access_password.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_state.h"
#include "services/screen_services.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/raw_terminal.h"
#include "session/session_terminal.h"
#include "session/terminal_window.h"
#include "session/trigger_settings.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <cstdio>

namespace {

constexpr int UnibolType = 2;
constexpr int MainWindowReturn = 1;  // IdleMachine.ReturnForm: the raw terminal gives the screen back here

// ---- the right Ctrl key ----------------------------------------------------------------------------

// Whether the right-hand Ctrl key is held. Qt gives both Ctrl keys the same key code, so the key's own
// press and release are watched before any widget sees them: a key posted with the right Ctrl's code (or
// as the extended Ctrl), or a real one whose native key names the right-hand key.
bool RightCtrlHeld = false;

bool IsRightCtrlEvent(const QKeyEvent& e)
{
    if (auto* posted = dynamic_cast<const pf::TKeyMessageEvent*>(&e))
        return posted->VirtualKey() == pf::VK_RCONTROL ||
               (posted->VirtualKey() == pf::VK_CONTROL && posted->Extended());
    if (e.key() != Qt::Key_Control) return false;
    constexpr quint32 X11ControlR = 0xFFE4;  // the X keysym Control_R
    return e.nativeVirtualKey() == X11ControlR || e.nativeVirtualKey() == quint32(pf::VK_RCONTROL);
}

class TRightCtrlWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
            IsRightCtrlEvent(*static_cast<QKeyEvent*>(event)))
            RightCtrlHeld = type == QEvent::KeyPress;
        return false;
    }
};

bool RightCtrlDown()
{
    // A release the program never saw (the focus went elsewhere) must not leave the key held forever.
    return RightCtrlHeld && (pf::LiveShiftState() & pf::ssCtrl);
}

void WatchRightCtrl()
{
    static QPointer<TRightCtrlWatch> watch;
    if (watch || !QCoreApplication::instance()) return;
    watch = new TRightCtrlWatch(QCoreApplication::instance());  // owned by the application
    QCoreApplication::instance()->installEventFilter(watch);
}

// ---- log texts -------------------------------------------------------------------------------------

// Keys typed in the main window are mostly the host session's own typing, log-in passwords included:
// the log names control keys and characters by their codes and every other key or character only as
// "*".
bool TypesPrintable(int key)
{
    const int c = pf::KeyCharOfVirtualKey(key, 0);
    return c >= 32 && c != 127;
}

std::string KeyCodeForLog(int key)
{
    return TypesPrintable(key) ? std::string("*") : std::to_string(key);
}

std::string CharForLog(unsigned char c)
{
    return c < 32 || c == 127 ? "#" + std::to_string(c) : std::string("*");
}

// ---- the raw terminal switch -----------------------------------------------------------------------

// The raw terminal view opened from the main window, or closed when it is up. ownWindow: the view opens
// in its own window rather than in the data-entry form's panel.
void SwitchRawTerminal(TGUIform& form, bool ownWindow)
{
    TDataArrivalState& d = DataArrival;
    if (d.RawTermMode) {
        d.RawTermMode = false;
        // The next screen is built in full: the view drew over whatever the form showed.
        Screen.LastBuiltScreenXAttribs(1, 1) = 255;
        form.RawTermEnd();
        return;
    }
    MainWindowSettings.UseTermModePanelSaved = RawTerminal.UseTermModePanel;
    if (ownWindow) RawTerminal.UseTermModePanel = false;
    if (!RawTermAccessCheck()) {
        // No spell begins, so no end will put the view's place back.
        RawTerminal.UseTermModePanel = MainWindowSettings.UseTermModePanelSaved;
        return;
    }
    d.RawTermMode = true;
    IdleMachine.ReturnForm = MainWindowReturn;
    RawTerminal.RawTermStartedFromMenu = true;
    form.RawTermStart();
}

// ---- the key preview -------------------------------------------------------------------------------

// The window's key down. The Tab of an edit is its dialog key: the key handler gets it (with Shift when
// the Shift key is down) and the focus stays where it is; every other key goes to the key handler as it
// is.
void PreviewKeyDown(TGUIform& form, int& key, pf::TShiftState shift)
{
    if (key == pf::VK_TAB && qobject_cast<QLineEdit*>(pf::CurrentKeyTarget())) {
        int tab = pf::VK_TAB;
        form.FormKeyDown(tab, pf::LiveShiftState() & pf::ssShift);
        key = 0;
        return;
    }
    form.FormKeyDown(key, shift);
}

// The terminal control's mouse press reaches the cell inspector; the control's own handling follows.
class TTerminalMouseWatch : public QObject
{
public:
    TTerminalMouseWatch(TGUIform& form, QObject* parent) : QObject(parent), form_(form) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            form_.Terminal1MouseDown(at.x(), at.y());
        }
        return false;
    }

private:
    TGUIform& form_;
};

// The cell a client pixel coordinate falls in: negative coordinates count as 0, and a coordinate on an
// exact non-zero multiple of the cell size belongs to the cell before.
int CellOfPixel(int coordinate, int cellSize)
{
    if (coordinate <= 0 || cellSize <= 0) return 0;
    return (coordinate - 1) / cellSize;
}

std::string Hex2(unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFF);
    return buffer;
}

const char* const ColourNames[8] = {"Blk", "Red", "Grn", "Yel", "Blu", "Mag", "Cyan", "Wht"};

void SendFunctionKey(TGUIform& form, int n)
{
    const std::string sequence = GetFunctionKeySequence(n);
    if (!sequence.empty()) form.OutputString(sequence);
}

}  // namespace

// ---- TGUIform ----------------------------------------------------------------------------------------

void TGUIform::FormKeyDown(int& Key, unsigned Shift)
{
    toLog("GUIForm.FormKeyDown-" + KeyCodeForLog(Key));
    const unsigned modifiers = Shift & pf::ssModifierKeys;
    // 1. The screen-dump key of the support staff.
    if (Key == pf::VK_F11 && modifiers == (pf::ssCtrl | pf::ssAlt) && MainWindowSettings.AdminMode &&
        AccessPasswordAccepted(TAccessLevel::Support)) {
        CopyScreenDumpToClipboard();
        Key = 0;
        return;
    }
    // 2. Ctrl+A is the raw terminal's switch, which the key press carries out.
    if (Key == 'A' && (Shift & pf::ssCtrl)) return;
    // 3. A Unibol NT server takes the right Ctrl key as Enter; the key itself goes on.
    if (SessionState.UnibolNT) {
        if (RightCtrlDown()) OutputString("\r");
        return;
    }
    // 4.
    if (Key == pf::VK_INSERT) {
        const std::string sequence = GetKeySequence(pf::VK_INSERT);
        if (!sequence.empty()) OutputString(sequence);
        Key = 0;
    }
}

void TGUIform::FormKeyPress(char& Key)
{
    const unsigned char typed = static_cast<unsigned char>(Key);
    toLog("GUIform.FormKeyPress-key=" + CharForLog(typed));
    // 1. Ctrl+A, Ctrl+D, Ctrl+P and Ctrl+R belong to the Corvane host.
    if (Families.CorvaneSwitch && (typed == 1 || typed == 4 || typed == 16 || typed == 18)) {
        OutputChar(Key);
        Key = 0;
        return;
    }
    // 2. Ctrl+O stands for Ctrl+B.
    if (Families.TolvaSwitch && typed == 15) Key = 2;
    const unsigned char c = static_cast<unsigned char>(Key);
    // 3. Ctrl+A (Ctrl+B too for Halbek).
    if (c == 1 || (c == 2 && Families.HalbekSwitch)) {
        Key = 0;
        SwitchRawTerminal(*this, false);
        return;
    }
    // 4. The raw-mode key opens the view in its own window.
    if (c != 0 && c == TrigSettings.RawModeKey) {
        Key = 0;
        SwitchRawTerminal(*this, true);
    }
}

void TGUIform::Terminal1KeyDown(int& Key, unsigned)
{
    if (Families.AppTypeCode == UnibolType) return;
    // The terminal control would send these keys once more from the key map or as the character Delete
    // types, so the key stops here once its sequence is out.
    if (Key == pf::VK_DELETE) {
        OutputString(DEParameters.DelKeySequence);
        Key = 0;
    } else if (Key == pf::VK_F10) {
        std::string sequence;
        GetFKeyValue(10, sequence);
        if (!sequence.empty()) OutputString(sequence);
        Key = 0;
    }
}

void TGUIform::Terminal1MouseDown(int X, int Y)
{
    if (!tRows || !tRows->isVisible()) return;
    const TTerminalWindow* window = Terminal1.Window;
    const int row = CellOfPixel(Y, window ? window->CellHeight() : 0);
    const int col = CellOfPixel(X, window ? window->CellWidth() : 0);
    const std::string text = TerminalRowText(row + 1);
    const bool hasChar = col < static_cast<int>(text.size());
    const unsigned char ch = hasChar ? static_cast<unsigned char>(text[col]) : 0;
    tRows->setText(
        pf::FromCp437(CellInspectorText(row, col, hasChar, ch, Screen.CurrScreenAttribs(row + 1, col + 1),
                                        Screen.CurrScreenXAttribs(row + 1, col + 1))));
}

void TGUIform::goBtnClick()
{
    SendFunctionKey(*this, 1);
}

void TGUIform::abortBtnClick()
{
    SendFunctionKey(*this, 4);
}

void TGUIform::addBtnClick()
{
    SendFunctionKey(*this, 6);
}

void TGUIform::clearBtnClick()
{
    SendFunctionKey(*this, 8);
}

void TGUIform::searchBtnClick()
{
    SendFunctionKey(*this, 9);
}

void TGUIform::deleteBtnClick()
{
    SendFunctionKey(*this, 10);
}

void TGUIform::CutBtnClick()
{
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) edit->cut();
}

void TGUIform::CopyBtnClick()
{
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) edit->copy();
}

void TGUIform::PasteBtnClick()
{
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) edit->paste();
}

// ---- free functions --------------------------------------------------------------------------------

std::string CellInspectorText(int row, int col, bool hasChar, unsigned char ch, unsigned char attr,
                              unsigned char xattr)
{
    std::string text = "r" + std::to_string(row + 1) + "c" + std::to_string(col + 1);
    if (hasChar && ch != 0) text += static_cast<char>(ch);
    text += "=$" + Hex2(ch) + " xattr=$" + Hex2(xattr);
    const struct
    {
        unsigned char Bit;
        const char* Name;
    } xattrNames[] = {{XAttrBlink, "(Blnk)"},
                      {XAttrInverse, "(Rev)"},
                      {XAttrBold, "(Bold)"},
                      {XAttrHidden, "(Invi)"},
                      {XAttrUnderline, "(UndL)"}};
    for (const auto& x : xattrNames)
        if (xattr & x.Bit) text += x.Name;
    text += " attr=$" + Hex2(attr) + "(";
    if (attr & 8) text += "Bld-";
    text += ColourNames[attr & 7];
    text += "/";
    if (attr & 128) text += "Bld-";
    text += ColourNames[(attr >> 4) & 7];
    text += ")";
    return text;
}

void InstallMainWindowKeys(TGUIform& form)
{
    WatchRightCtrl();
    pf::TKeyHandlers preview;
    preview.OnKeyDown = [&form](QWidget*, int& key, pf::TShiftState shift) {
        PreviewKeyDown(form, key, shift);
    };
    preview.OnKeyPress = [&form](QWidget*, char& key) { form.FormKeyPress(key); };
    pf::SetFormKeyPreview(&form, std::move(preview));

    if (TTerminalWindow* terminal = Terminal1.Window) {
        pf::TKeyHandlers own;
        own.OnKeyDown = [&form](QWidget*, int& key, pf::TShiftState shift) {
            form.Terminal1KeyDown(key, shift);
        };
        pf::SetControlKeyHandlers(terminal, std::move(own));
        terminal->installEventFilter(new TTerminalMouseWatch(form, terminal));
    }

    const struct
    {
        QAction* Button;
        void (TGUIform::*Click)();
    } buttons[] = {
        {form.goBtn, &TGUIform::goBtnClick},         {form.abortBtn, &TGUIform::abortBtnClick},
        {form.addBtn, &TGUIform::addBtnClick},       {form.clearBtn, &TGUIform::clearBtnClick},
        {form.searchBtn, &TGUIform::searchBtnClick}, {form.deleteBtn, &TGUIform::deleteBtnClick},
        {form.CutBtn, &TGUIform::CutBtnClick},       {form.CopyBtn, &TGUIform::CopyBtnClick},
        {form.PasteBtn, &TGUIform::PasteBtnClick},
    };
    for (const auto& b : buttons)
        if (b.Button)
            QObject::connect(b.Button, &QAction::triggered, &form,
                             [&form, click = b.Click] { (form.*click)(); });
}

void ResetMainWindowKeysForTests()
{
    RightCtrlHeld = false;
}
