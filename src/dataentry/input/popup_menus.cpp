// The configured pop-up menus of the data-entry form and the main window, and their function-key items.
#include "dataentry/input/popup_menus.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_selection.h"
#include "dataentry/input/de_input_state.h"
#include "dataentry/input/function_keys.h"
#include "dataentry/input/user_menus.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_key_input.h"
#include "navigation/browse_idle_steps.h"
#include "platform/app/application.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "platform/text/string_list.h"
#include "platform/text/strings.h"
#include "screen/lookup_panel.h"
#include "services/config_files.h"
#include "services/controls/gradient_panel.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/key_strokes.h"
#include "services/key_tokens.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/packet_table.h"
#include "services/screen_services.h"
#include "session/ports.h"

#include <QCursor>
#include <QMenu>

// Turns the configuration's "Keys" section into the items of three pop-up menus and carries out
// their clicks. The two SetupPopupMenuObject methods create the actions once, then re-read
// captions, visibility and key texts on every call and give the menu browser a matching list. An
// item's position is also its tag: it indexes the action, the key text and, for field items, the
// key macro, so these arrays must stay aligned. A click ends as text for the host, as queued
// keystrokes or as a local action such as a screen copy. Function-key items follow HostFKeys for
// visibility and search the key map when clicked.
TConfiguredPopups ConfiguredPopups;

// Drops the key texts and the pointers but deletes no action: those still belong to their menus. A
// setup run afterwards on a menu that is still alive therefore adds a second set of items.
void ResetConfiguredPopupsForTests()
{
    ConfiguredPopups = TConfiguredPopups{};
}

namespace {

constexpr int FirstConfiguredFieldItem = 8;
// The field pop-up's designed items 0 to 7, as their captions name them.
const char* const FieldItemCaptions[FirstConfiguredFieldItem] = {
    "Cut", "Copy", "Paste", "Select All", "Calendar...", "Calculator...", "Colors", "3d Borders"};

bool Shown(const pf::TIniFile& ini, const std::string& key)
{
    // Only the exact text "True" shows an item; a missing key reads as "F" and hides it.
    return ini.ReadString("Keys", key, "F") == "True";
}

TGUIform* Main()
{
    return pf::Application().FindForm<TGUIform>();
}

void Send(const std::string& text)
{
    // Without a main window the text is dropped silently.
    if (TGUIform* gui = Main()) gui->OutputString(text);
}

std::string Lower(const std::string& s)
{
    return pf::LowerCase(s);
}

// The field pop-up's designed item with that caption (not one of the configured items), null none.
QAction* DesignedFieldItem(QMenu& menu, const char* caption)
{
    // A configured item may carry a designed caption, for instance DEpopup9Item=Copy, so a caption
    // match alone is not enough: actions held in FieldItems are passed over. Slots 0 to 7 of
    // FieldItems are not filled by this code, and a null slot matches no action.
    for (QAction* a : menu.actions()) {
        if (a->text() != QString::fromLatin1(caption)) continue;
        bool configured = false;
        for (const QPointer<QAction>& c : ConfiguredPopups.FieldItems)
            configured = configured || c == a;
        if (!configured) return a;
    }
    return nullptr;
}

QAction* NewItem(QObject& owner, const QString& caption)
{
    auto* a = new QAction(caption, &owner);
    // Hidden until the configuration or, for a function-key item, the host's mask shows it.
    a->setVisible(false);
    return a;
}

// The function-key items' captions: position 25 + k is "F" k + 1, 37 + k "SF" k + 1.
QString FKeyCaption(int position)
{
    // Position 25 gives "F1", 36 "F12", 37 "SF1" and 48 "SF12". FKeyMenuPopupXClick parses these
    // captions back, so the two must change together.
    return position <= 36 ? QString("F%1").arg(position - 24) : QString("SF%1").arg(position - 36);
}

// Items 0..48 of a pop-up made once: 25 configured items, then the function-key items, inserted before
// `before` (null: at the end).
void EnsureItems(QMenu& menu, QAction* before, std::array<QPointer<QAction>, FKeyPopupLast + 1>& items,
                 void (*click)(int))
{
    // The slots are QPointers: they turn null when the menu that owns the actions is destroyed, so
    // a new menu gets its own set, while a repeated setup on a living menu adds nothing.
    if (items[0]) return;
    for (int p = 0; p <= FKeyPopupLast; ++p) {
        const bool fkey = p >= FKeyPopupFirst;
        QAction* a = NewItem(menu, fkey ? FKeyCaption(p) : QString::number(p));
        a->setProperty("Tag", p);
        // The action is the connection's context object, so the handler goes with it. A
        // function-key item passes on its caption, a configured one its position.
        if (fkey)
            QObject::connect(a, &QAction::triggered, a, [a] {
                if (TGUIform* gui = Main()) gui->FKeyMenuPopupXClick(a->text().toStdString());
            });
        else
            QObject::connect(a, &QAction::triggered, a, [click, p] { click(p); });
        menu.insertAction(before, a);
        items[p] = a;
    }
}

void MenuPopupClick(int tag)
{
    if (TGUIform* gui = Main()) gui->MenuPopupXClick(tag);
}

void FormPopupClick(int tag)
{
    DEPopupFormXClick(tag);
}

// The form pop-up's items in place (unless a user menu file replaced them) and its OnPopup bound.
void EnsureFormPopupItems(TDataEntryForm& form)
{
    // Besides avoiding duplicate items, this check keeps the two connections below from being made
    // twice, which would run DEFormPopupPopup twice for one opening.
    if (!form.DEFormPopup || ConfiguredPopups.FormItems[0]) return;
    EnsureItems(*form.DEFormPopup, form.FontsandColors1, ConfiguredPopups.FormItems, FormPopupClick);
    QObject::connect(form.DEFormPopup, &QMenu::aboutToShow, form.DEFormPopup, [] { DEFormPopupPopup(); });
    if (form.ISGGradient1)
        QObject::connect(form.ISGGradient1, &QWidget::customContextMenuRequested, form.ISGGradient1,
                         [&form](const QPoint& at) {
                             if (form.DEFormPopup) form.DEFormPopup->popup(form.ISGGradient1->mapToGlobal(at));
                         });
}

void EnsureFieldPopupItems(TDataEntryForm& form)
{
    // The first configured slot, 8, tells whether the items exist; slot 0 would stay null here and
    // let each setup append another set.
    if (!form.DEFieldPopup || ConfiguredPopups.FieldItems[FirstConfiguredFieldItem]) return;
    for (int p = FirstConfiguredFieldItem; p < ConfiguredPopupItems; ++p) {
        QAction* a = NewItem(*form.DEFieldPopup, QString::number(p));
        a->setProperty("Tag", p);
        QObject::connect(a, &QAction::triggered, a, [p] { DEPopupXClick(p); });
        form.DEFieldPopup->addAction(a);
        ConfiguredPopups.FieldItems[p] = a;
    }
    QObject::connect(form.DEFieldPopup, &QMenu::aboutToShow, form.DEFieldPopup, [] { DEFieldPopupPopup(); });
}

// One configured item: caption, visibility and key text from <prefix>n, <prefix>nItem, <prefix>nSend.
// A key text whose function key has no mapping keeps the previous one.
void SetUpItem(QAction* item, const pf::TIniFile& ini, const std::string& prefix, int position, std::string& keys,
               bool expand = true)
{
    // Configuration names count from 1: position 8 with prefix "DEpopup" reads DEpopup9,
    // DEpopup9Item and DEpopup9Send.
    const std::string n = std::to_string(position + 1);
    const std::string raw = ini.ReadString("Keys", prefix + n + "Send", "");
    // A missing action skips only the caption and visibility; the key text is still stored below.
    if (item) {
        item->setText(pf::FromCp1252(ini.ReadString("Keys", prefix + n + "Item", "")));
        item->setVisible(Shown(ini, prefix + n));
    }
    // The unexpanded text is stored as read, so a function key without a mapping brings up no
    // message at this point.
    if (!expand) {
        keys = raw;
        return;
    }
    std::string expanded;
    if (ExpandPopupKeyText(raw, expanded)) keys = expanded;
}

// The "?" of an item captioned "Lookup" arms the two lookup-start packets under the Pevra2 switch, so the
// host's next lookup screen starts the lookup panel.
void ArmLookupPacketsFor(const std::string& keys, const QString& caption)
{
    // Both comparisons are exact and case-sensitive: "?" with further text, or a caption such as
    // "lookup", arms nothing.
    if (!Families.Pevra2 || keys != "?" || caption != QLatin1String("Lookup")) return;
    MyPacket(30).pEnabled = true;
    MyPacket(31).pEnabled = true;
}

QString CaptionOf(const QPointer<QAction>& item)
{
    return item ? item->text() : QString();
}

bool ClipboardHasText()
{
    return !pf::Application().ClipboardText().isEmpty();
}

}  // namespace

// Returns false, after telling the user, when the function key has no sequence, and leaves keys
// untouched then; SetUpItem relies on that to keep the previous text. General tokens are expanded
// before the function-key token is looked for.
bool ExpandPopupKeyText(const std::string& raw, std::string& keys)
{
    std::string text = ExpandKeyTokens(raw);
    // "<f4>" is as much a function-key token as "<F4>", as in the links of the form's pages.
    const TFunctionKeyToken token = FirstFunctionKeyToken(text, true);
    if (!token.Text.empty()) {
        // A two-digit token can name up to 99, but only 1 to 24 are looked up. "<F0>" and "<F30>"
        // get an empty sequence here and so end in the message, as an unmapped key does.
        const std::string sequence =
            token.Number >= 1 && token.Number <= 24 ? GetFunctionKeySequence(token.Number) : std::string();
        if (sequence.empty()) {
            ShowMessageText(FunctionKeyNoMappingMessage(token.Number, "this program"));
            return false;
        }
        text = pf::StringReplace(text, token.Text, sequence, true, false);
    }
    keys = std::move(text);
    return true;
}

// The items must exist before the later steps, which write captions and visibility into them, and
// the browser's list is filled from the finished actions, so it is handed over only after both
// field loops. Running this again refreshes everything from the configuration.
void TDataEntryForm::SetupPopupMenuObject()
{
    const pf::TIniFile& ini = ConfigIni();
    TConfiguredPopups& c = ConfiguredPopups;
    EnsureFieldPopupItems(*this);
    EnsureFormPopupItems(*this);
    std::vector<TBrowsePopupItem> browse(ConfiguredPopupItems);
    // 1. The designed field items.
    const bool typeAhead = ini.ReadString("Application", "TypeAheadMode", "False") == "True";
    for (int p = 0; p < FirstConfiguredFieldItem; ++p) {
        // Type-ahead mode hides Cut (position 0) even when DEpopup1 is "True".
        const bool shown = Shown(ini, "DEpopup" + std::to_string(p + 1)) && !(p == 0 && typeAhead);
        if (QAction* a = DEFieldPopup ? DesignedFieldItem(*DEFieldPopup, FieldItemCaptions[p]) : nullptr)
            a->setVisible(shown);
        browse[p] = {FieldItemCaptions[p], shown};
    }
    // 2. The configured field items, with their key macros for the host message protocol. A key whose
    // function key has no mapping keeps that item's previous keys; the later items still get theirs.
    for (int p = FirstConfiguredFieldItem; p < ConfiguredPopupItems; ++p) {
        // The macro is parsed from the raw text, not from the expanded keys, and stored under the
        // same position, where DEPopupXClick finds it when keystrokes rather than text are wanted.
        ParseKeyMacro(ini.ReadString("Keys", "DEpopup" + std::to_string(p + 1) + "Send", ""), p);
        SetUpItem(c.FieldItems[p], ini, "DEpopup", p, c.FieldKeys[p]);
        if (c.FieldItems[p]) browse[p] = {c.FieldItems[p]->text().toStdString(), c.FieldItems[p]->isVisible()};
    }
    // 3. The menu browser's field pop-up follows.
    BrowseSetFieldPopupItems(browse);
    // 4. The form items.
    for (int p = 0; p < ConfiguredPopupItems; ++p)
        SetUpItem(c.FormItems[p], ini, "DEFormPopup", p, c.FormKeys[p]);
    // 5.
    if (TGUIform* gui = Main()) gui->SetFKeyMenuItems(DEFormPopup);
}

void TGUIform::SetupPopupMenuObject()
{
    const pf::TIniFile& ini = ConfigIni();
    // The menu and its actions are made on the first call only; later calls just refresh the
    // configured items. The function-key items are not touched here and wait for SetFKeyMenuItems.
    if (!MenuPopupMenu) {
        MenuPopupMenu = new QMenu(this);
        MenuPopupMenu->setObjectName("MenuPopupMenu");
        EnsureItems(*MenuPopupMenu, nullptr, ConfiguredPopups.MenuItems, MenuPopupClick);
    }
    std::vector<TBrowsePopupItem> browse(ConfiguredPopupItems);
    for (int p = 0; p < ConfiguredPopupItems; ++p) {
        // Block-mode hosts take the key names as written.
        SetUpItem(ConfiguredPopups.MenuItems[p], ini, "MenuPopup", p, MenuPopupKeys[p], !Families.BlockMode);
        const QPointer<QAction>& a = ConfiguredPopups.MenuItems[p];
        browse[p] = {a ? pf::ToCp1252(a->text()) : std::string(), a && a->isVisible()};
    }
    BrowseSetMenuPopupItems(browse);
}

int TGUIform::PopupMenuItemCount()
{
    // Hidden items count too, so the result is the upper limit for n in SetPopupMenuItemVisible,
    // not the number of items the user sees.
    return MenuPopupMenu ? static_cast<int>(MenuPopupMenu->actions().size()) : 0;
}

void TGUIform::SetPopupMenuItemVisible(int n, bool visible)
{
    if (!MenuPopupMenu) return;
    const QList<QAction*> items = MenuPopupMenu->actions();
    // n counts from 1 over all actions in menu order: 1 is the configured item at position 0, 26
    // the item "F1". Numbers outside the menu are ignored.
    if (n >= 1 && n <= items.size()) items[n - 1]->setVisible(visible);
}

void TGUIform::SetFKeyMenuItems(QMenu* popup)
{
    if (!popup) return;
    // Only the main window's menu and the current data-entry form's menu have function-key items;
    // for another menu items stays null and nothing changes.
    std::array<QPointer<QAction>, FKeyPopupLast + 1>* items = nullptr;
    if (popup == MenuPopupMenu) items = &ConfiguredPopups.MenuItems;
    if (TDataEntryForm* form = DataEntryForm(); form && popup == form->DEFormPopup)
        items = &ConfiguredPopups.FormItems;
    if (!items) return;
    // Item positions equal the host's key numbers, so k indexes both arrays: 25 is F1 in the mask
    // and in the menu, 37 is Shift+F1.
    for (int k = FKeyPopupFirst; k <= FKeyPopupLast; ++k)
        if (QAction* a = (*items)[k]) a->setVisible(HostFKeys.FKeyEnabled[k]);
}

// Finds the key map line whose first two comma-separated fields are the key's code and state, and
// sends its third. "F3" looks for "114,14", "SF3" for "114,6".
void TGUIform::FKeyMenuPopupXClick(const std::string& caption)
{
    const bool shifted = !caption.empty() && caption[0] == 'S';
    int number = 0;
    // The minimum keeps substr within the text for an empty caption or a lone "S"; both then fail
    // the number conversion and nothing is sent.
    if (!pf::TryStrToInt(caption.substr(std::min<std::size_t>(caption.size(), shifted ? 2 : 1)), number)) return;
    const std::string code = std::to_string(number + 111);
    const std::string state = shifted ? "6" : "14";
    const pf::TStringList& lines = KeyMap.KeyMapValues;
    std::string sequence;
    for (int i = 0; i < lines.Count(); ++i) {
        std::string entry = lines.ValueFromIndex(i);
        // Tokens are translated before the line is split, so the third field is already in the
        // form that goes to the host.
        if (Families.AppTypeCode == 2) TranslateCmdTokens(entry);
        entry = pf::StringReplace(entry, "<CR>", "\r", true, false);
        entry = pf::StringReplace(entry, "<ESC>", "\x1b", true, false);
        const std::vector<std::string> fields = pf::SplitAt(entry, ',');
        if (fields.size() >= 2 && fields[0] == code && fields[1] == state) {
            // The first matching line decides: if it has no third field, the search still ends and
            // nothing is sent.
            sequence = fields.size() >= 3 ? fields[2] : std::string();
            break;
        }
    }
    if (!sequence.empty()) OutputString(sequence);
}

void TGUIform::MenuPopupXClick(int tag)
{
    if (tag < 0 || tag >= ConfiguredPopupItems) return;
    const std::string& keys = MenuPopupKeys[tag];
    // The command is recognised in the stored text, regardless of case, before expansion; it acts
    // locally and sends nothing.
    if (Lower(keys) == "<copymsgserverscreen>") {
        CopyScreenDumpToClipboard();
        return;
    }
    // Block-mode hosts have their key texts stored unexpanded, so this is where those tokens are
    // resolved.
    OutputString(ExpandKeyTokens(keys));
    // The panel is hidden only after the keys have gone out, and only when the session shows a
    // menu as a lookup.
    if (LookupPanelVisible() && SessionPorts.MenuAsLookup) LookupPanelHide(6);
}

void DEPopupXClick(int tag)
{
    // Tags 0 to 7 are the designed items, which have no configured keys.
    if (tag < FirstConfiguredFieldItem || tag >= ConfiguredPopupItems) return;
    if (HostMessages.MQMsgRawMode) {
        const std::string keys = ExpandKeyTokens(ConfiguredPopups.FieldKeys[tag]);
        // The packets are armed before the "?" is sent, so they are already enabled when the host
        // answers.
        ArmLookupPacketsFor(keys, CaptionOf(ConfiguredPopups.FieldItems[tag]));
        Send(keys);
        return;
    }
    // The host message protocol takes keystrokes: every key of the item's macro is queued.
    const TKeyMacro& macro = KeyMap.KeyMacros[tag];
    // Keystrokes need an active field; without one the click does nothing.
    if (InputFields.ActiveFieldNdx <= 0) return;
    // The loop is bounded by the stored keys as well as by Count, so a larger Count cannot read
    // past the end of the vector.
    for (int i = 0; i < macro.Count && i < static_cast<int>(macro.Keys.size()); ++i)
        enQ(macro.Keys[i].Key, macro.Keys[i].Shift);
}

void DEPopupFormXClick(int tag)
{
    toLog("PopupFormXClick");
    if (tag < 0 || tag >= ConfiguredPopupItems) return;
    std::string keys = ConfiguredPopups.FormKeys[tag];
    const std::string lower = Lower(keys);
    // With this setting off, "<copy>" and "<paste>" are not commands: they fall through to the end
    // and are handled as ordinary key text.
    if (DESettings.allowDEpanelCopyPaste) {
        if (lower == "<copy>" || lower == "<copy-trim>") {
            DEcopySelectedDEformToClipboard(lower == "<copy-trim>");
            return;
        }
        if (lower == "<paste>") {
            DEpasteClipboardToTerminal();
            return;
        }
    }
    if (lower == "<appearance>") {
        if (TDataEntryForm* form = DataEntryForm()) form->AppearanceMenu()->popup(QCursor::pos());
        return;
    }
    if (lower == "<copymsgserverscreen>") {
        CopyScreenDumpToClipboard();
        return;
    }
    // A packet command written in the configuration runs as if the host had sent it.
    if (keys.size() > 6 && keys.compare(0, 3, "<(@") == 0 && keys.compare(keys.size() - 3, 3, "@)>") == 0) {
        if (TGUIform* gui = Main())
            for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
                Packets.StuffChar = static_cast<unsigned char>(keys[i]);
                gui->CheckPackets();
            }
        return;
    }
    keys = ExpandKeyTokens(keys);
    ArmLookupPacketsFor(keys, CaptionOf(ConfiguredPopups.FormItems[tag]));
    Send(keys);
}

// Sets which editing items can be used for the field the mouse was pressed on. If that component
// belongs to no field, the items keep their previous state.
void DEFieldPopupPopup()
{
    TDataEntryForm* form = DataEntryForm();
    if (!form || !form->DEFieldPopup) return;
    const int component = DEFieldFocus.MouseDownFieldComponent;
    if (component <= 0) return;
    int field = 0;
    bool combo = false;
    for (int n = 1; n <= InputFields.BevelCount && n <= MaxBevels; ++n) {
        const tBevels& b = InputFields.Bevels[n];
        // The component number is compared with EditNdx for kind 0 and with SpecialNdx for kind 2;
        // fields of other kinds are not matched.
        if ((b.Kind == 0 && b.EditNdx == component) || (b.Kind == 2 && b.SpecialNdx == component)) {
            field = n;
            combo = b.Kind == 2;
            break;
        }
    }
    if (field == 0) return;
    const bool active = field == InputFields.ActiveFieldNdx;
    for (const char* caption : {"Cut", "Copy", "Paste", "Select All", "Calendar...", "Calculator..."}) {
        QAction* a = DesignedFieldItem(*form->DEFieldPopup, caption);
        if (!a || !a->isVisible()) continue;
        // The prefix "Cal" covers "Calendar..." and "Calculator..." but none of the other four
        // captions. These two stay disabled for a kind 2 field even when it is active.
        const bool calendarOrCalculator = std::string(caption).rfind("Cal", 0) == 0;
        a->setEnabled(active && !(combo && calendarOrCalculator));
    }
}

void DEFormPopupPopup()
{
    // A lookup selection that differs from the server's is passed to LKPSelect before the menu
    // opens, so that an item chosen next follows that call.
    if (Families.UseGenericBrowseLookup && LookupPanelVisible() &&
        LookupModel.LKPSelected != LookupModel.LKPServerSelected)
        LKPSelect(LookupModel.LKPSelected, false);
    for (int p = 0; p < ConfiguredPopupItems; ++p) {
        QAction* a = ConfiguredPopups.FormItems[p];
        if (!a || !a->isVisible()) continue;
        // The stored key text decides, not the caption, so a renamed copy or paste item is still
        // recognised. Items with other key texts keep their enabled state.
        const std::string lower = Lower(ConfiguredPopups.FormKeys[p]);
        if (lower == "<copy>" || lower == "<copy-trim>")
            a->setEnabled(DESelectionPresent());
        else if (lower == "<paste>")
            a->setEnabled(ClipboardHasText());
    }
}
