// The data-entry form's user menus (menu bar and form pop-up from user menu files), what one item does
// (TGUIform::handleMenuChoice) and external programs (executeExternal).
#include "dataentry/input/user_menus.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance_commands.h"
#include "dataentry/build/de_html_views.h"
#include "dataentry/build/de_selection.h"
#include "navigation/browse_idle_steps.h"
#include "navigation/html_link_actions.h"
#include "platform/app/application.h"
#include "platform/app/mail_client.h"
#include "platform/ini/ini_file.h"
#include "platform/app/process.h"
#include "platform/app/shell_open.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "platform/widgets/menu_hotkeys.h"
#include "services/about_form.h"
#include "services/access_password.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/paths.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "services/screen_capture.h"

#include <QCursor>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

// Holds both menus' items and the objects built from them. An item's tag i stands for Items[i - 1]
// but Objects[i], because slot 0 of the objects stays empty; the two lists must be replaced
// together, or a click finds the wrong item.
TDEUserMenus DEUserMenus;

void ResetDEUserMenusForTests()
{
    // Only the pointers are dropped. A QPointer owns nothing, so bars and items already made
    // remain children of their form.
    DEUserMenus = TDEUserMenus{};
}

namespace {

TGUIform* Main()
{
    // Callers must test the result for null before using it.
    return pf::Application().FindForm<TGUIform>();
}

// Shows the bar as the form's menu bar (null: none). The bar taken off stays the form's, hidden: Qt
// would delete a menu bar that setMenuBar replaces.
void ShowMenuBar(TDataEntryForm& form, QMenuBar* bar)
{
    QLayout* layout = form.layout();
    if (!layout) return;
    QWidget* old = layout->menuBar();
    if (old && old != bar) {
        // Emptying the layout's slot first means form.setMenuBar finds no earlier bar to delete.
        // The order matters because DEUserMenus still points to the old bar and shows it again
        // later.
        layout->setMenuBar(nullptr);
        old->hide();
    }
    if (bar) {
        // A bar that is already in place is only made visible again.
        if (old != bar) form.setMenuBar(bar);
        bar->show();
    }
}

QMenuBar* DefaultMenuBar(TDataEntryForm& form)
{
    // Made at the first request and then reused. The bar shares the action objects of MainMenu1
    // without owning them, and it takes the list as it is now: an item added to MainMenu1 later
    // does not appear here.
    if (!DEUserMenus.DefaultMenuBar) {
        auto* bar = new QMenuBar(&form);
        bar->setObjectName("MainMenu1Bar");
        if (form.MainMenu1) bar->addActions(form.MainMenu1->actions());
        bar->hide();
        DEUserMenus.DefaultMenuBar = bar;
    }
    return DEUserMenus.DefaultMenuBar;
}

QMenuBar* OwnBar(TDataEntryForm& form, QPointer<QMenuBar>& bar, const char* name)
{
    // The bar is a reference to the pointer in DEUserMenus, so a new bar is remembered there. If
    // the earlier one was deleted along with its form, the pointer reads null and the present form
    // gets a new one.
    if (!bar) {
        bar = new QMenuBar(&form);
        bar->setObjectName(QString::fromLatin1(name));
        bar->hide();
    }
    return bar;
}

void FreeObjects(std::vector<QPointer<QAction>>& objects)
{
    // An item with sub-items is its menu's own action: freeing the menu frees it too.
    for (QPointer<QAction>& a : objects) {
        // Slot 0 is empty, and objects that are already gone read as null. Sub-items are children
        // of the form and not of their menu, so each is freed through its own entry.
        if (!a) continue;
        QMenu* menu = a->menu();
        if (menu && menu->menuAction() == a)
            delete menu;
        else
            delete a.data();
    }
    objects.clear();
}

// Selects the click handlers: every pop-up item goes to DEpopupMenuClick, while main menu items
// are told apart by row and by whether they have an action.
enum class TMenuKind { Main, Popup };

// Items 1..count under their parents; a top-row item goes to top (a menu bar or the pop-up).
void BuildItems(TDataEntryForm& form, QWidget& top, const menuItemsInfoArrayType& items,
                std::vector<QPointer<QAction>>& objects, TMenuKind kind)
{
    // The caller must have freed the earlier objects: the assign below overwrites their pointers,
    // and the old items would stay on the form with nothing left to free them.
    const std::vector<int> parents = UserMenuParents(items);
    const int count = static_cast<int>(items.size());
    // This has to be known before the first item is made, since an item with sub-items is created
    // as a QMenu and represented by that menu's own action, not by a separate QAction.
    std::vector<bool> hasChildren(count + 1, false);
    for (int i = 1; i <= count; ++i)
        if (parents[i] > 0) hasChildren[parents[i]] = true;
    objects.assign(count + 1, nullptr);
    std::vector<QMenu*> menus(count + 1, nullptr);
    for (int i = 1; i <= count; ++i) {
        const menuItemInfoType& item = items[i - 1];
        const QString caption = pf::FromCp1252(item.Caption);
        QAction* action = nullptr;
        if (hasChildren[i]) {
            auto* menu = new QMenu(caption, &form);
            menu->setObjectName(QString("UserMenu%1").arg(i));
            menus[i] = menu;
            action = menu->menuAction();
        } else {
            action = new QAction(caption, &form);
        }
        action->setProperty("Tag", i);
        // The caption must be exactly "-"; the separator still takes up an index, so the tags of
        // the items after it do not shift.
        if (item.Caption == "-") action->setSeparator(true);
        if (!item.BitMapStr.empty()) action->setIcon(QIcon(QString::fromStdString(item.BitMapStr)));
        action->setEnabled(item.Enabled);
        objects[i] = action;

        const int parent = parents[i];
        // A submenu "clicks" when it opens, as the platform's menus do.
        auto onClick = [action, menu = menus[i]](auto handler) {
            if (menu)
                QObject::connect(menu, &QMenu::aboutToShow, action, handler);
            else
                QObject::connect(action, &QAction::triggered, action, handler);
        };
        // The handlers keep only the index and look the item up in DEUserMenus when clicked. With
        // the action as context object, a connection ends when its item is freed.
        if (kind == TMenuKind::Popup) {
            onClick([i] { DEpopupMenuClick(i); });
        } else if (parent == 0) {
            // For a top-row item the handler only refreshes its clipboard sub-items; its own SEND=
            // or other text is not carried out from the menu bar.
            onClick([i] { UserDefinedDEmainMenuClick(i); });
        } else if (MenuItemHasAction(item)) {
            onClick([i] { UserDefinedDEmenuClick(i); });
        }
        // The parent was built in an earlier pass of this loop and has a menu, because hasChildren
        // was set from the same parents list.
        QWidget* into = parent == 0 ? &top : static_cast<QWidget*>(menus[parent]);
        into->addAction(action);
    }
    // Accelerator keys come from the menus themselves, level by level, as the file's author expects.
    pf::AssignAutomaticHotkeys(top);
    for (QMenu* menu : menus)
        if (menu) pf::AssignAutomaticHotkeys(*menu);
}

// The clipboard items among the direct children of item tag: copy only with a mouse selection, paste
// only with text on the clipboard.
void EnableClipboardChildren(const menuItemsInfoArrayType& items, const std::vector<QPointer<QAction>>& objects,
                             int tag)
{
    const std::vector<int> parents = UserMenuParents(items);
    for (int i = 1; i < static_cast<int>(parents.size()); ++i) {
        // The object list is checked separately from the items, since it may be shorter or hold
        // objects that have been deleted.
        if (parents[i] != tag || i >= static_cast<int>(objects.size()) || !objects[i]) continue;
        const std::string internal = pf::UpperCase(items[i - 1].InternalStr);
        // This replaces the state that BuildItems set from ENABLED=, each time the parent opens.
        if (internal == "<COPY>" || internal == "<COPY-TRIM>")
            objects[i]->setEnabled(DESelectionPresent());
        else if (internal == "<PASTE>")
            objects[i]->setEnabled(!pf::Application().ClipboardText().isEmpty());
    }
}

// Uses the same parent rule as BuildItems, so it is true exactly for the items that were built as
// submenus.
bool HasChildren(const menuItemsInfoArrayType& items, int tag)
{
    const std::vector<int> parents = UserMenuParents(items);
    for (int i = 1; i < static_cast<int>(parents.size()); ++i)
        if (parents[i] == tag) return true;
    return false;
}

void OpenWithDesktop(const std::string& url)
{
    if (url.empty()) return;
    const int result = pf::ShellOpen(url);
    // Results up to 32 mean failure, as with the Windows shell functions; here the failure is only
    // logged, with no message box.
    if (result <= 32) toLog("Error:ShellOpen=" + std::to_string(result) + ";" + url);
}

// An address written without its scheme, as a web link the desktop opens; empty when it makes none.
std::string WebUrl(const std::string& address)
{
    // The tolerant mode accepts what people type, and the full encoding repairs it: a space in the
    // path comes out as "%20". An empty or blank address leaves no host and so gives an empty
    // result.
    const QUrl url(pf::FromCp1252("HTTP://" + pf::Trim(address)), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    return url.toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace

QMenuBar* DEShownMenuBar()
{
    TDataEntryForm* form = DataEntryForm();
    if (!form || !form->layout()) return nullptr;
    return qobject_cast<QMenuBar*>(form->layout()->menuBar());
}

void DEupdateDEmenu(const std::string& arg)
{
    toLog("updateDEMenu(" + arg + ")");
    TDataEntryForm* form = DataEntryForm();
    if (!form) return;
    try {
        // The two words are compared with the whole argument, so a menu file cannot be loaded
        // under the bare name "hide" or "default". Neither word frees the user menu's items, which
        // wait on their hidden bar.
        const std::string upper = pf::UpperCase(arg);
        if (upper == "HIDE") {
            ShowMenuBar(*form, nullptr);
            return;
        }
        if (upper == "DEFAULT") {
            ShowMenuBar(*form, DefaultMenuBar(*form));
            return;
        }
        TGUIform* gui = Main();
        menuItemsInfoArrayType items;
        int count = 0;
        // The file is read before anything is changed: if it can't be read, the menu shown and its
        // items stay as they are.
        if (!gui || !gui->readValidateMenuFile(arg, items, count)) return;
        TDEUserMenus& m = DEUserMenus;
        QMenuBar* user = OwnBar(*form, m.UserDefinedMenu, "UserDefinedMenu");
        QMenuBar* temp = OwnBar(*form, m.TempMainMenu, "TempMainMenu");
        // The copy keeps a usable menu bar on the form while the user menu is rebuilt.
        CopyMenuItems(user, temp);
        ShowMenuBar(*form, temp);
        // The items are freed only after the user bar has left the form. The clear that follows
        // takes off whatever the bar still holds.
        FreeObjects(m.MainObjects);
        user->clear();
        // The items must be in place before the build, because BuildItems reads them from here and
        // the click handlers look up their tags here.
        m.MainItems = std::move(items);
        BuildItems(*form, *user, m.MainItems, m.MainObjects, TMenuKind::Main);
        // Putting the user bar back also takes the temporary bar off and hides it for the next
        // rebuild.
        ShowMenuBar(*form, user);
    } catch (const std::exception&) {
        toLog("Exception-updateDEmenu(" + arg + ")");
    }
}

void DEupdateDEformPopupMenu(const std::string& fileName)
{
    TDataEntryForm* form = DataEntryForm();
    if (!form || !form->DEFormPopup) return;
    try {
        TGUIform* gui = Main();
        menuItemsInfoArrayType items;
        int count = 0;
        if (!gui || !gui->readValidateMenuFile(fileName, items, count)) return;
        TDEUserMenus& m = DEUserMenus;
        // A deleted action leaves the pop-up by itself, so the loop below meets only items made
        // elsewhere. It runs over the list that actions() returned, which removing items does not
        // disturb.
        FreeObjects(m.PopupObjects);
        // The configured and designed items are taken off, not freed: their owners keep them.
        for (QAction* a : form->DEFormPopup->actions())
            form->DEFormPopup->removeAction(a);
        m.PopupItems = std::move(items);
        BuildItems(*form, *form->DEFormPopup, m.PopupItems, m.PopupObjects, TMenuKind::Popup);
        // Set only after the build is done; a file that can't be read returns earlier and leaves
        // the flag as it was.
        m.FormPopupFromFile = true;
    } catch (const std::exception&) {
        toLog("updateDEformPopupMenu(" + fileName + ")");
    }
}

void UserDefinedDEmainMenuClick(int tag)
{
    toLog("UserDefinedDEmainMenuClick;Tag=" + std::to_string(tag));
    // Runs as the drop-down opens, so the copy and paste items match the selection and the
    // clipboard of that moment. For an item without sub-items nothing matches and nothing happens.
    EnableClipboardChildren(DEUserMenus.MainItems, DEUserMenus.MainObjects, tag);
}

void UserDefinedDEmenuClick(int tag)
{
    toLog("UserDefinedDEmenuClick;Tag=" + std::to_string(tag));
    const menuItemsInfoArrayType& items = DEUserMenus.MainItems;
    // Tags count from 1: with 5 items, tag 5 is items[4], and 0 or 6 is ignored.
    if (tag < 1 || tag > static_cast<int>(items.size())) return;
    if (TGUIform* gui = Main()) gui->handleMenuChoice(items[tag - 1]);
}

void DEpopupMenuClick(int tag)
{
    const menuItemsInfoArrayType& items = DEUserMenus.PopupItems;
    if (tag < 1 || tag > static_cast<int>(items.size())) return;
    // One handler serves both cases in the pop-up. An item with sub-items is opening, not being
    // chosen, so only its clipboard children are refreshed and its own action is not carried out.
    if (HasChildren(items, tag)) {
        EnableClipboardChildren(items, DEUserMenus.PopupObjects, tag);
        return;
    }
    toLog("DEpopupMenuClick;Tag=" + std::to_string(tag));
    if (TGUIform* gui = Main()) gui->handleMenuChoice(items[tag - 1]);
}

void TGUIform::handleMenuChoice(const menuItemInfoType& item)
{
    toLog("handleMenuChoice");
    TDataEntryForm* form = DataEntryForm();
    const std::string internal = pf::UpperCase(item.InternalStr);
    // A known INTERNAL= command normally ends the choice: with <PASTE> and a SEND= text, only the
    // paste happens. <FONTS> goes on to the other texts, as does an empty or unknown INTERNAL=.
    bool carryOutRest = false;
    if (internal == "<APPEARANCE>") {
        if (form) form->AppearanceMenu()->popup(QCursor::pos());
    } else if (internal == "<FONTS>") {
        // The password form is modal, so the access level is tested again once it closes, and the
        // colours open only if it was accepted. The item's other texts are carried out in either
        // case.
        if (AppSwitches.PasswordConfig && !AccessPasswordAccepted(TAccessLevel::Support)) {
            LowLevelPWDformShowModal();
            if (AccessPasswordAccepted(TAccessLevel::Support)) DEColorsBtnClick();
        } else {
            DEColorsBtnClick();
        }
        carryOutRest = true;
    } else if (internal == "<SMALLSCREEN>") {
        if (form) form->SmallScreen1Click();
    } else if (internal == "<LARGESCREEN>") {
        if (form) form->LargeScreen1Click();
    } else if (internal == "<PRINTSCREEN>") {
        RequestScreenCapture(true);
    } else if (internal == "<PRINTWINDOW>" || internal == "<PRINT>") {
        RequestScreenCapture(false);
    } else if (internal == "<DISCONNECT>") {
        DisconnectBtnClick();
    } else if (internal == "<COPY>" || internal == "<COPY-TRIM>") {
        DEcopySelectedDEformToClipboard(internal == "<COPY-TRIM>");
    } else if (internal == "<PASTE>") {
        DEpasteClipboardToTerminal();
    } else if (internal == "<TEMPLATE1>" || internal == "<TEMPLATE2>" || internal == "<TEMPLATE3>") {
        // "<TEMPLATE" fills positions 0 to 8, so position 9 holds the digit: "<TEMPLATE2>" gives
        // 2.
        DETemplateClick(internal[9] - '0');
    } else if (internal == "<SHOWMENUACTIONKEYS>") {
        BrowseShowMenuActionKeys1Click();
    } else if (internal == "<ABOUT>") {
        if (TFrmVerMain* about = FindOrCreateForm<TFrmVerMain>()) about->show();
    } else if (internal == "<PRINTKEY2000+>" || internal == "<PRINTKEY2000->") {
        // Both settings move together, in the running session and in the configuration file; a
        // change to one side alone would let them differ.
        const bool on = internal == "<PRINTKEY2000+>";
        MainWindowSettings.PrintKey2000 = on;
        MainWindowSettings.PrintScreenRequestOnly = on;
        ConfigIni().WriteString("Application", "PrintKey2000", on ? "True" : "False");
        ConfigIni().WriteString("Application", "PrintScreenRequestOnly", on ? "True" : "False");
    } else if (internal == "<TOGGLE-FIELDNUMBERS>") {
        // The flag is turned over before the call, so the form is told when the new value already
        // stands.
        Families.HideFieldNumbers = !Families.HideFieldNumbers;
        DEHideFieldNumbersChanged();
    } else {
        carryOutRest = true;
    }
    if (!carryOutRest) return;
    // Only the first text present is used, in the order EXTERNAL=, EMAIL=, WWW=, SEND=. A refused
    // EXTERNAL= does not fall through to the next one.
    if (!item.ExternalStr.empty()) {
        // A program is started only for a menu that the installation itself holds.
        if (item.FromInstallation)
            executeExternal(item.ExternalStr);
        else
            toLog("Refused_EXTERNAL_NotAnInstallationFile=" + item.ExternalStr);
    } else if (!item.EMailStr.empty()) {
        // The address is one part of the link: nothing in it can add a field.
        OpenWithDesktop("mailto:" + pf::MailtoEncode(pf::FromCp1252(pf::Trim(item.EMailStr)).toStdString(), true));
    } else if (!item.WWWStr.empty()) {
        const std::string url = WebUrl(item.WWWStr);
        if (url.empty())
            toLog("Bad_WWW=" + item.WWWStr);
        else
            OpenWithDesktop(url);
    } else {
        // Also reached with an empty SendStr, as when a pop-up item without any action is clicked.
        OutputString(item.SendStr);
    }
}

void executeExternal(const std::string& spec)
{
    toLog("executeExternal" + spec);
    try {
        const std::vector<std::string> fields = pf::SplitAt(spec, ',');
        // The text must split into exactly three fields; any other count starts nothing and is
        // shown with its number.
        if (fields.size() != 3) {
            ShowMessageText("Invalid tokenCount: " + std::to_string(fields.size()));
            return;
        }
        // "$path" is replaced in the program field only. With GlobalPathFolder "C:\G",
        // "$path\tool.exe" becomes "C:\G\tool.exe", which has a separator and is resolved as a
        // file name, whereas a plain "tool.exe" is passed on as it stands.
        const std::string program =
            pf::StringReplace(fields[0], "$path", SessionSettings.GlobalPathFolder, true, true);
        // A bare name is a program looked up on the path; any other name is a file of ours.
        const bool bare = program.find_first_of("/\\") == std::string::npos;
        // An empty folder field stays empty and is not resolved, so no folder is chosen on the
        // caller's behalf.
        const std::string folder = fields[2].empty() ? std::string() : pf::ResolveName(fields[2]);
        const int result =
            pf::ShellExecuteFile(bare ? program : pf::ResolveName(program), pf::SplitArguments(fields[1]), folder);
        // Above 32 means the program was started; lower values are error codes.
        if (result > 32) return;
        toLog("File_Execute_Failed" + spec);
        toLog("ErrorCode=" + std::to_string(result));
        // These codes get a worded text that names the program. Any other code is shown with the
        // whole request and its number, so 11 ends in "Error Code = 11".
        const bool named = result == 2 || result == 3 || result == 5 || result == 8 || result == 26 ||
                           result == 27 || result == 31;
        const std::string message =
            named ? ExecuteFileErrorText(result, program)
                  : "Invalid Run Request: " + spec + "\r" + "Error Code = " + std::to_string(result);
        ShowMessageText(message);
    } catch (const std::exception&) {
        // An exception ends in a message box too, so it does not reach the menu's click handler.
        ShowMessageText("Exception-ExecuteExternal: " + spec);
    }
}
