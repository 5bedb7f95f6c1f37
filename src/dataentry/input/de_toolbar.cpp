// The data-entry form's toolbar: the user buttons of a toolbar file and the designed buttons' clicks.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/input/de_field_send.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_input_services.h"
#include "dataentry/input/de_input_state.h"
#include "dataentry/input/de_window_neighbours.h"
#include "dataentry/input/user_menus.h"
#include "hostcmd/mq_host_buttons.h"
#include "platform/app/application.h"
#include "platform/ini/ini_file.h"
#include "platform/app/key_events.h"
#include "platform/app/virtual_keys.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "screen/lookup_panel.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/paths.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/screen_capture.h"
#include "services/text_files.h"
#include "session/idle_step.h"
#include "session/session_timers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

TGUIform* Main()
{
    return pf::Application().FindForm<TGUIform>();
}

// The text is dropped without a message when the application has no TGUIform, so the click
// handlers need no check of their own.
void Send(const std::string& text)
{
    if (TGUIform* gui = Main()) gui->OutputString(text);
}

// The field-navigation state most buttons clear first; the reaction delay back to its setting.
void ResetNavigation(bool pauseUpdates = false)
{
    DEFieldFocus.PrevEditField = 0;
    DEFieldFocus.PrevEditField2 = 0;
    // 0 means no walk: without this, the next cursor report would carry on a walk that an earlier
    // click started, while the host is already handling the button's key.
    SessionTimers.TargetEditField = 0;
    DEFocus.ComboChangePending = 0;
    // With pauseUpdates the main form's StartPauseUpdates takes the place of the delay reset, and
    // CurrReactionDelay is not touched here.
    if (pauseUpdates) {
        if (TGUIform* gui = Main()) gui->StartPauseUpdates();
    } else {
        SessionTimers.CurrReactionDelay = SessionTimers.ReactionDelay;
    }
    pf::Application().SetDefaultCursor();
}

// Function key n under the modifiers held now.
void SendLiveFunctionKey(int n)
{
    TGUIform* gui = Main();
    if (!gui) return;
    std::string keys;
    // GetFKeyValue empties keys before it searches, so a function key without a map line for the
    // held modifiers passes an empty string to OutputString.
    gui->GetFKeyValue(n, keys);
    gui->OutputString(keys);
}

// Only the number is handed on. SendLiveFunctionKey differs in that it matches the map against the
// modifiers held at the moment of the click.
void SendTableFunctionKey(int n)
{
    Send(GetFunctionKeySequence(n));
}

void cancelBtnClick()
{
    ResetNavigation();
    SendLiveFunctionKey(4);
}

void clearBtnClick()
{
    ResetNavigation();
    SendLiveFunctionKey(8);
}

void addBtnClick()
{
    // The pause is started before function key 6 goes out, so it is already in force when the host
    // begins to answer.
    ResetNavigation(true);
    SendTableFunctionKey(6);
}

// Sends function key 4 like cancelBtnClick, but through the table lookup, so the two buttons can
// send different sequences when a modifier is held.
void abortBtnClick()
{
    ResetNavigation();
    SendTableFunctionKey(4);
}

// The active field's value goes out first and function key 1 after it, so that the host has the
// value before the key that acts on it. With no active field (0), or an index beyond BevelCount,
// the key goes alone.
void saveBtnClick()
{
    ResetNavigation();
    const int n = InputFields.ActiveFieldNdx;
    if (n > 0 && n <= InputFields.BevelCount) {
        // A combo box's value goes every time; an edit only when it was changed.
        const bool combo = InputFields.Bevels[n].Kind == 2;
        DESendUpdates(combo ? 0 : 1, false);
    }
    SendTableFunctionKey(1);
}

void LookupBtnClick()
{
    // Without KelmarSwitch the click does nothing. ResetNavigation is not called here, so a
    // running walk keeps its target.
    if (Families.KelmarSwitch) SendLiveFunctionKey(12);
}

void jumpBtnClick()
{
    ResetNavigation();
    SendTableFunctionKey(11);
}

void notesBtnClick()
{
    ResetNavigation();
    // Shift is passed as a constant, so the click asks for Shift+F10 whatever keys the user is
    // holding.
    Send(GetKeySequenceShift(pf::VK_F10, pf::ssShift));
}

void journalStatusBtnClick()
{
    ResetNavigation();
    Send(GetKeySequenceShift(pf::VK_F4, pf::ssShift));
}

void helpBtnClick()
{
    ResetNavigation();
    // The help request is a single backspace character (code 8) and does not go through the key
    // map.
    Send(std::string(1, '\b'));
}

// The clipboard buttons act on the form's active control when it is a text edit.
QLineEdit* ActiveTextEdit()
{
    TDataEntryForm* form = DataEntryForm();
    if (!form) return nullptr;
    QWidget* w = QApplication::focusWidget();
    // Focus in another window gives null, so the clipboard buttons leave text outside this form
    // alone. Clicking a QToolButton does not take the focus by default, so the edit still has it
    // here.
    if (!w || !form->isAncestorOf(w)) return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit;
    // lineEdit() is null for a combo box that is not editable; the callers' null test covers that
    // case too.
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
    return nullptr;
}

// A button the form does not have may be passed as null. The button is also the connection's
// context object, so the connection ends with it. The handler is a plain function pointer, which a
// lambda converts to only while it captures nothing.
void QToolButtonClicked(QToolButton* button, void (*click)())
{
    if (button) QObject::connect(button, &QToolButton::clicked, button, click);
}

}  // namespace

// ---- the user toolbar ---------------------------------------------------------------------------------

void DECreateToolbarButtons()
{
    TDataEntryForm* form = DataEntryForm();
    if (!form || !form->Toolbar) return;
    const QFont font = DEToolBarBtnFont();
    for (int slot = 1; slot <= MaxToolbarSections; ++slot) {
        // Slots that already have a button are skipped, so this can run at each load of a toolbar
        // file without adding a second set.
        if (DEUserMenus.ToolbarBtns[slot]) continue;
        auto* b = new QToolButton(form->Toolbar);
        b->setObjectName(QString("DEtoolbarBtn%1").arg(slot));
        b->setProperty("Tag", slot);
        b->setFont(font);
        b->setFixedWidth(100);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The slot is captured by value, because the loop variable is gone by the time a click
        // arrives.
        QObject::connect(b, &QToolButton::clicked, b, [slot] { DEtoolbarBtnClick(slot); });
        form->Toolbar->addWidget(b);
        // A new button starts hidden; DEupdateDEtoolbar shows the slots for which the file has a
        // section.
        form->SetToolButtonVisible(b, false);
        DEUserMenus.ToolbarBtns[slot] = b;
    }
}

QFont DEToolBarBtnFont()
{
    return DEQFont(DEAppearance.ToolBarBtnFontLabel);
}

// Fills one slot's button and its send text together. A slot out of range, or one whose button has
// not been created yet, is ignored and its send text is not stored, so DECreateToolbarButtons has
// to run first.
void DESetToolbarSlot(int slot, const std::string& caption, const std::string& hint, const std::string& glyph,
                      const std::string& sendText, int width)
{
    if (slot < 1 || slot > MaxToolbarSections) return;
    QToolButton* b = DEUserMenus.ToolbarBtns[slot];
    if (!b) return;
    b->setText(pf::FromCp1252(caption));
    b->setToolTip(pf::FromCp1252(hint));
    const std::string file = pf::ResolveName(glyph);
    // An empty name or a missing file sets an empty icon, so that the picture of a previously
    // loaded toolbar does not stay on the button.
    b->setIcon(!glyph.empty() && pf::FileExists(file) ? QIcon(QString::fromStdString(file)) : QIcon());
    b->setFixedWidth(width);
    // DEtoolbarBtnClick reads this at the click, so loading another file changes what the button
    // sends without connecting it again.
    DEUserMenus.ToolbarSend[slot] = sendText;
}

void DESetToolbarButtonVisible(int slot, bool visible)
{
    if (slot < 1 || slot > MaxToolbarSections) return;
    TDataEntryForm* form = DataEntryForm();
    if (form && DEUserMenus.ToolbarBtns[slot]) form->SetToolButtonVisible(DEUserMenus.ToolbarBtns[slot], visible);
}

// Reads the whole file before touching the buttons, then hides all slots and fills them from slot
// 1 upwards, one per parsed section. A file that is missing or cannot be opened returns before the
// hiding, so the toolbar shown until then stays.
void DEupdateDEtoolbar(const std::string& fileName)
{
    toLog("updateDEtoolbar(" + fileName + ")");
    TDataEntryForm* form = DataEntryForm();
    if (!form) return;
    // A name that is not a file as it stands is looked for in the application folder.
    std::string name = fileName;
    if (!IsAbsolutePath(name) || !pf::FileExists(pf::ResolveName(name))) name = pf::AppDir() + "\\" + fileName;
    if (!pf::FileExists(pf::ResolveName(name))) {
        toLog(fileName + "-does not exist");
        return;
    }
    TTextFile f;
    bool ok = false;
    assignAndResetTextFile(f, name, ok);
    if (!ok) return;
    try {
        std::vector<std::string> lines;
        while (!f.Eof())
            lines.push_back(f.ReadLn());
        f.Close();
        DECreateToolbarButtons();
        for (int slot = 1; slot <= MaxToolbarSections; ++slot)
            DESetToolbarButtonVisible(slot, false);
        // Slots beyond the last section get no further call and stay hidden from the loop above.
        const std::vector<TToolbarSection> sections = ParseToolbarLines(lines);
        const QFont font = DEToolBarBtnFont();
        // Only the exact text "True" gives flat buttons; a missing entry counts as "True".
        const bool flat = ConfigIni().ReadString("Borders", "flatToolbarBtns", "True") == "True";
        for (int slot = 1; slot <= static_cast<int>(sections.size()); ++slot) {
            const TToolbarSection& s = sections[slot - 1];
            const std::string glyph = pf::AppDir() + "\\" + s.Glyph;
            const bool hasGlyph = !s.Glyph.empty() && pf::FileExists(pf::ResolveName(glyph));
            // Replaces the fixed width of 100 given at creation. A caption 60 pixels wide gives 24
            // + 60 + 10 = 94 with a glyph and 70 without one. The caption is measured in the
            // buttons' own font, so a font change needs a new load to fit.
            const int width = (hasGlyph ? 24 : 0) + TextWidthInFont(form, pf::FromCp1252(s.Caption), font) + 10;
            DESetToolbarSlot(slot, s.Caption, s.Hint, hasGlyph ? glyph : std::string(), s.Send, width);
            QToolButton* b = DEUserMenus.ToolbarBtns[slot];
            if (!b) continue;
            DESetToolbarButtonVisible(slot, true);
            b->setAutoRaise(flat);
            form->SetToolButtonEnabled(b, s.Enabled);
        }
    } catch (const std::exception&) {
        // The exception goes no further than this log line. If it came after the hiding loop, the
        // slots filled so far stay shown and the others stay hidden.
        toLog("updateDEtoolbar");
        f.Close();
    }
}

void DEtoolbarBtnClick(int tag)
{
    toLog("DEtoolbarBtnClick;Tag=" + std::to_string(tag));
    // Keeps the index inside the slots that ToolbarSend is filled for, 1 to MaxToolbarSections.
    if (tag < 1 || tag > MaxToolbarSections) return;
    Send(DEUserMenus.ToolbarSend[tag]);
}

void HideToolbarBtn(QToolButton* button)
{
    TDataEntryForm* form = DataEntryForm();
    if (form && button) form->SetToolButtonVisible(button, false);
}

// ---- the family button sets ---------------------------------------------------------------------------

void PlavoSystemBtnClick(int tag)
{
    toLog("PlavosystemBtnClick;Tag=" + std::to_string(tag));
    if (Families.PlavoSwitch) {
        if (tag == 4 && Families.AppTypeCode == 3 && !Families.KelmarSwitch &&
            (LookupModel.LookupInProgress || LookupPanelVisible())) {
            toLog("VK_F4-LookupPanelClosePending2:=True");
            // Set before the function key goes out at the end, so the mark already stands when the
            // host's answer arrives.
            LatePending.LookupPanelClosePending = true;
        }
        if (tag == 6)
            if (TGUIform* gui = Main()) gui->DoLookupStart();
    }
    // The tag is itself the function key number: tag 4 sends function key 4 under the modifiers
    // held now. This happens with PlavoSwitch off as well; the switch only adds the lookup steps
    // above.
    SendLiveFunctionKey(tag);
}

void mqSystemBtnClick(int tag)
{
    toLog("mqSystemBtnClick;Tag=" + std::to_string(tag));
    mqBtnClick(tag);
}

// ---- the designed buttons and menu items --------------------------------------------------------------

void IndexSearchBtnClick()
{
    Send("\r");
}

void DECreateFileMenu(TDataEntryForm& form)
{
    if (!form.MainMenu1) return;
    // The menu bar owns the menu, and the menu owns its actions, so nothing has to be deleted by
    // hand.
    QMenu* file = new QMenu(QStringLiteral("&File"), form.MainMenu1);
    file->setObjectName("File1");
    QAction* setup = file->addAction(QStringLiteral("&Printer Setup"));
    setup->setObjectName("PrinterSetup1");
    QObject::connect(setup, &QAction::triggered, &form, [] {
        if (TGUIform* gui = Main()) gui->PrinterSetup1Click();
    });
    QAction* print = file->addAction(QStringLiteral("Print &Screen"));
    print->setObjectName("PrintScreen1");
    QObject::connect(print, &QAction::triggered, &form, [] {
        pf::Application().SetWaitCursor(true);
        RequestScreenCapture(false);
        pf::Application().SetWaitCursor(false);
    });
    // value(0) is null when the menu bar is still empty, and insertMenu then appends; otherwise
    // File goes in front of the first menu. It ends up first either way.
    form.MainMenu1->insertMenu(form.MainMenu1->actions().value(0), file);
}

// Meant to run once for a form: the connections are not unique, so a second call would make one
// click run its handler twice and send its keys twice.
void DEWireToolbarButtons(TDataEntryForm& form)
{
    QToolButtonClicked(form.cancelBtn, cancelBtnClick);
    QToolButtonClicked(form.clearBtn, clearBtnClick);
    QToolButtonClicked(form.addBtn, addBtnClick);
    QToolButtonClicked(form.abortBtn, abortBtnClick);
    for (QToolButton* b : {form.saveBtn, form.mqUpdateBtn, form.mqExitBtn})
        QToolButtonClicked(b, saveBtnClick);
    for (QToolButton* b : {form.LookupBtn, form.mqBrowseBtn})
        QToolButtonClicked(b, LookupBtnClick);
    QToolButtonClicked(form.jumpBtn, jumpBtnClick);
    QToolButtonClicked(form.notesBtn, notesBtnClick);
    QToolButtonClicked(form.journalStatusBtn, journalStatusBtnClick);
    QToolButtonClicked(form.helpBtn, helpBtnClick);
    QToolButtonClicked(form.DisconnectBtn, [] {
        if (TGUIform* gui = Main()) gui->DisconnectBtnClick();
    });
    QToolButtonClicked(form.CutBtn, [] {
        if (QLineEdit* e = ActiveTextEdit()) e->cut();
    });
    QToolButtonClicked(form.CopyBtn, [] {
        if (QLineEdit* e = ActiveTextEdit()) e->copy();
    });
    QToolButtonClicked(form.PasteBtn, [] {
        if (QLineEdit* e = ActiveTextEdit()) e->paste();
    });
    // Takes the same capture as the Print Screen menu item, but without switching the wait cursor
    // on and off around it.
    QToolButtonClicked(form.PrintBtn, [] { RequestScreenCapture(false); });
}
