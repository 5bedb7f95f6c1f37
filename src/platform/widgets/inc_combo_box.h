// An editable combo box with incremental search over a list of byte-string items.
//
// Items are Windows-1252 byte strings. The first delimiter character of an item ends its shown part: the
// edit shows only that part, the list shows every part in a column of its own (the columns can carry
// titles). Typing searches the list: the first item whose shown part begins with the typed text (ASCII
// letter case ignored) becomes the current item, and its shown part completes the text with the completed
// tail selected; a deletion searches nothing. Typed text that no item begins with leaves no item current.
//
// Events, as signals of the control (a QSignalBlocker on the control holds every one of them back):
//  - Changed: the edit text changed, by the user or by code (SetText, SetItemIndex); the Quietly
//    setters and SetItems change it without one.
//  - DropDownEvent(state): the list is about to open; state 0 when the user opens it, otherwise the
//    state DropDown was given.
//  - CloseUp: the list has closed, sent after the choice made in it (if any) has become the current item,
//    also when the list closes without a choice; queued behind the close, so it never runs inside it.
//  - NewItem: Enter was pressed on a text that is not empty and is no item's shown part; the control
//    adds nothing itself.
//  - Clicked: a mouse click in the edit (SelStart and SelLength are those the click left).
//  - Entered, Exited: the control got or lost the keyboard focus, also when code moves the focus or hides
//    the control; not when its own list or another window takes the focus for a while.
// Key events go through the key-event path of platform/app/key_events.h (SetKeyHandlers).
#pragma once

#include "platform/app/key_events.h"
#include "platform/text/string_list.h"

#include <QComboBox>

#include <string>
#include <vector>

class QStandardItemModel;
class QTreeView;

namespace pf {

// The shown part of an item: the text before the first delimiter, the whole item when it has none.
std::string ShownPart(const std::string& item, char delimiter);
// The item's parts between delimiters, the shown part first.
std::vector<std::string> ItemColumns(const std::string& item, char delimiter);
// The first item (0-based) whose shown part begins with `typed`, ASCII letter case ignored; -1 when none
// does or `typed` is empty.
int IncrementalMatch(const std::vector<std::string>& items, const std::string& typed, char delimiter);

class TIncComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TIncComboBox(QWidget* parent = nullptr);

    // The items replace the list (sorted first when Sorted is on); no item is current afterwards and the
    // edit keeps its text. No Changed.
    void SetItems(const TStringList& items);
    TStringList Items() const;
    int ItemCount() const { return count(); }
    std::string Item(int index) const;  // "" outside
    // Adds an item (at its sorted place when Sorted is on); returns its index. No Changed.
    int AddItem(const std::string& item);

    // Only the first character counts; the items are split again.
    void SetDelimiter(char delimiter);
    char Delimiter() const { return delimiter_; }
    // The list's column titles, split at the delimiter like an item; empty: the list has no heading.
    void SetTitles(const std::string& titles);
    const std::string& Titles() const { return titles_; }
    // Items kept in case-insensitive order.
    void SetSorted(bool sorted);
    bool Sorted() const { return sorted_; }
    // Rows the open list shows before it scrolls.
    void SetDropDownRows(int rows) { setMaxVisibleItems(rows); }
    int DropDownRows() const { return maxVisibleItems(); }
    // The open list lines up with the right edge of the control instead of the left; always below it.
    void SetListAlignedRight(bool right) { alignRight_ = right; }
    // The drop-down button shown only while the combo has the focus (the list still opens by key).
    void SetButtonOnlyWhileFocused(bool onlyFocused);
    bool ButtonShown() const { return buttonShown_; }
    bool ListAlignedRight() const { return alignRight_; }

    // The current item, -1 none. Setting -1 empties the edit; setting any index shows its item's part.
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    void SetItemIndexQuietly(int index);
    // The edit's text (the shown part of the current item, or what was typed or set).
    std::string Text() const;
    void SetText(const std::string& text);
    void SetTextQuietly(const std::string& text);

    // Characters the edit accepts; 0 means no limit.
    void SetMaxLength(int length);
    int MaxLength() const;
    int SelStart() const;
    int SelLength() const;
    void SetSelection(int start, int length);

    int Tag = 0;

    // Sends DropDownEvent(state), then opens the list.
    void DropDown(int state);
    bool DroppedDown() const;

    // The control's own key handlers (after the form's preview).
    void SetKeyHandlers(TKeyHandlers handlers);

    void showPopup() override;
    void hidePopup() override;

signals:
    void Changed();
    void DropDownEvent(int state);
    void CloseUp();
    void NewItem();
    void Clicked();
    void Entered();
    void Exited();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowButton(bool shown);
    bool buttonOnlyFocused_ = false;
    bool buttonShown_ = true;
    void Rebuild(const std::vector<std::string>& items);
    void FillRow(int row, const std::string& item);
    void UpdateHeader();
    void OnTextEdited(const QString& text);
    void OnReturnPressed();
    void PlaceList();
    std::vector<std::string> ItemVector() const;

    QStandardItemModel* model_ = nullptr;
    QTreeView* list_ = nullptr;
    char delimiter_ = ';';
    std::string titles_;
    bool sorted_ = false;
    bool alignRight_ = false;
    bool dropDownStateSent_ = false;
    QString lastTyped_;
};

}  // namespace pf
