/*
 * Runs an editable combo box whose items are delimited byte strings: the part before the first
 * delimiter appears in the edit, and all parts appear as columns of the drop-down tree. Column 0
 * of each row also keeps the whole item, and everything that needs the items reads them back from
 * there. Typing reaches OnTextEdited, which looks for a match and completes the text with the
 * added part selected. Qt rewrites the edit whenever the current index changes, so methods that
 * must keep the typed text save it and put it back afterwards, with the combo's signals blocked
 * meanwhile.
 */
#include "platform/widgets/inc_combo_box.h"

#include "platform/text/qt_text.h"
#include "platform/text/strings.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace pf {

namespace {

// Holds the undivided item as raw bytes, so reading it back needs neither the columns rejoined nor
// the text converted again.
constexpr int kFullTextRole = Qt::UserRole + 1;

// The edit of the combo: it tells whether the key it is handling erases, so that a deletion does not
// complete the text again at once.
class TIncLineEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    bool Erasing() const { return erasing_; }

protected:
    // QLineEdit emits textEdited from inside its key handling, so the flag has to be set before
    // the base call and holds only until that call returns. OnTextEdited reads it in between.
    void keyPressEvent(QKeyEvent* event) override
    {
        erasing_ = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                   event->matches(QKeySequence::Cut) || event->matches(QKeySequence::DeleteEndOfWord) ||
                   event->matches(QKeySequence::DeleteStartOfWord);
        QLineEdit::keyPressEvent(event);
        erasing_ = false;
    }

private:
    bool erasing_ = false;
};

// The size test comes first because a shorter string cannot start with the prefix. An empty prefix
// would match everything; IncrementalMatch turns that case away beforehand.
bool StartsWithText(const std::string& s, const std::string& prefix)
{
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string ShownPart(const std::string& item, char delimiter)
{
    const size_t at = item.find(delimiter);
    return at == std::string::npos ? item : item.substr(0, at);
}

// Never returns an empty list: an empty item gives one empty column, and with ';' as the delimiter
// "A;B;" gives "A", "B" and "". FillRow can therefore count on a first column.
std::vector<std::string> ItemColumns(const std::string& item, char delimiter)
{
    std::vector<std::string> columns;
    size_t from = 0;
    for (;;) {
        const size_t at = item.find(delimiter, from);
        if (at == std::string::npos) {
            columns.push_back(item.substr(from));
            return columns;
        }
        columns.push_back(item.substr(from, at - from));
        from = at + 1;
    }
}

// The first hit in list order wins, ignoring ASCII case. Only the shown part is searched: with ';'
// as the delimiter, "an" finds "Ann;12" but "Ann;1" does not.
int IncrementalMatch(const std::vector<std::string>& items, const std::string& typed, char delimiter)
{
    if (typed.empty()) return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (StartsWithText(ShownPart(items[i], delimiter), typed)) return static_cast<int>(i);
    return -1;
}

// The line edit must be a TIncLineEdit, because OnTextEdited casts to it without a check. It is
// installed before the completer is cleared, since giving a combo a line edit brings in Qt's
// default completer.
TIncComboBox::TIncComboBox(QWidget* parent) : QComboBox(parent)
{
    setLineEdit(new TIncLineEdit(this));
    setCompleter(nullptr);  // the incremental search below does the completing
    setInsertPolicy(QComboBox::NoInsert);

    model_ = new QStandardItemModel(0, 1, this);
    setModel(model_);
    list_ = new QTreeView;
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setHeaderHidden(true);
    // Without stretching, the header's length is the plain sum of the column widths, which
    // showPopup uses to size the list.
    list_->header()->setStretchLastSection(false);
    setView(list_);

    connect(this, &QComboBox::editTextChanged, this, &TIncComboBox::Changed);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TIncComboBox::OnTextEdited);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &TIncComboBox::OnReturnPressed);
    lineEdit()->installEventFilter(this);
}

std::vector<std::string> TIncComboBox::ItemVector() const
{
    std::vector<std::string> items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i)
        items.push_back(Item(i));
    return items;
}

std::string TIncComboBox::Item(int index) const
{
    if (index < 0 || index >= count()) return std::string();
    return model_->item(index, 0)->data(kFullTextRole).toByteArray().toStdString();
}

TStringList TIncComboBox::Items() const
{
    TStringList list;
    for (const std::string& item : ItemVector())
        list.Add(item);
    return list;
}

// Widens the model when the item has more columns than it, and never narrows it. Cells beyond the
// item's own columns are filled with empty ones, so they are not editable either. A `row` equal to
// the current row count adds a row, which Rebuild relies on.
void TIncComboBox::FillRow(int row, const std::string& item)
{
    const std::vector<std::string> columns = ItemColumns(item, delimiter_);
    if (static_cast<int>(columns.size()) > model_->columnCount())
        model_->setColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < model_->columnCount(); ++c) {
        auto* cell =
            new QStandardItem(c < static_cast<int>(columns.size()) ? FromCp1252(columns[c]) : QString());
        cell->setEditable(false);
        if (c == 0) cell->setData(QByteArray::fromStdString(item), kFullTextRole);
        model_->setItem(row, c, cell);
    }
}

// Replaces all rows but keeps what stands in the edit. The columns go back to one first, so that a
// wide item from the old list leaves no empty columns behind.
void TIncComboBox::Rebuild(const std::vector<std::string>& items)
{
    const QSignalBlocker blocker(this);
    const QString text = lineEdit()->text();
    model_->setRowCount(0);
    model_->setColumnCount(1);
    for (size_t i = 0; i < items.size(); ++i)
        FillRow(static_cast<int>(i), items[i]);
    UpdateHeader();
    // Qt makes the first row current when an empty combo receives it, so the choice is cleared
    // here. That empties the edit, which is why the text is restored last.
    setCurrentIndex(-1);
    lineEdit()->setText(text);
}

void TIncComboBox::SetItems(const TStringList& items)
{
    std::vector<std::string> v = items.Lines();
    // Sorting compares whole items, not only their shown parts. Being stable, it leaves items that
    // differ only in ASCII case in the order given.
    if (sorted_)
        std::stable_sort(v.begin(), v.end(),
                         [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    Rebuild(v);
}

int TIncComboBox::AddItem(const std::string& item)
{
    const QSignalBlocker blocker(this);
    int at = count();
    if (sorted_) {
        at = 0;
        // Passing over equal items puts the new one after them, in line with the stable sort of
        // SetItems: adding "PEAR" to "apple", "Pear" gives position 2.
        while (at < count() && CompareText(Item(at), item) <= 0)
            ++at;
    }
    const int current = currentIndex();
    const QString text = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    model_->insertRow(at);
    FillRow(at, item);
    // Keeps the same item current: with item 2 current, an insertion at 1 moves it to 3. No choice
    // is -1, which is below any position and stays -1. Text and caret follow because this call may
    // rewrite the edit.
    setCurrentIndex(current >= at ? current + 1 : current);
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(cursor);
    return at;
}

void TIncComboBox::SetDelimiter(char delimiter)
{
    if (delimiter == delimiter_) return;
    const QSignalBlocker blocker(this);
    const int current = currentIndex();
    delimiter_ = delimiter;
    // The stored whole items are split again with the new delimiter, so it must be assigned before
    // this call. Rebuild keeps the order, so the old index still names the same item; selecting it
    // again shows its new first part in the edit.
    Rebuild(ItemVector());
    if (current >= 0) setCurrentIndex(current);
}

void TIncComboBox::SetTitles(const std::string& titles)
{
    titles_ = titles;
    UpdateHeader();
}

// Titles are split by the same delimiter as the items and may add columns that no item has.
// Rebuild must call this after filling the rows, because it cuts the columns back to one.
void TIncComboBox::UpdateHeader()
{
    list_->setHeaderHidden(titles_.empty());
    if (titles_.empty()) return;
    const std::vector<std::string> columns = ItemColumns(titles_, delimiter_);
    if (static_cast<int>(columns.size()) > model_->columnCount())
        model_->setColumnCount(static_cast<int>(columns.size()));
    QStringList labels;
    for (const std::string& c : columns)
        labels << FromCp1252(c);
    model_->setHorizontalHeaderLabels(labels);
}

// Switching sorting off leaves the present order. Switching it on goes through SetItems, so the
// current item is dropped while the edit text stays.
void TIncComboBox::SetSorted(bool sorted)
{
    if (sorted == sorted_) return;
    sorted_ = sorted;
    if (sorted_) SetItems(Items());
}

// An index outside the list means no choice, which also empties the edit.
void TIncComboBox::SetItemIndex(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void TIncComboBox::SetItemIndexQuietly(int index)
{
    const QSignalBlocker blocker(this);
    SetItemIndex(index);
}

std::string TIncComboBox::Text() const
{
    return ToCp1252(lineEdit()->text());
}

void TIncComboBox::SetText(const std::string& text)
{
    lineEdit()->setText(FromCp1252(text));
}

void TIncComboBox::SetTextQuietly(const std::string& text)
{
    const QSignalBlocker blocker(this);
    SetText(text);
}

// Zero or less means no limit, stored as 32767, the default of QLineEdit; MaxLength turns that
// back into 0.
void TIncComboBox::SetMaxLength(int length)
{
    lineEdit()->setMaxLength(length > 0 ? length : 32767);
}

int TIncComboBox::MaxLength() const
{
    const int length = lineEdit()->maxLength();
    return length >= 32767 ? 0 : length;
}

int TIncComboBox::SelStart() const
{
    return lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
}

int TIncComboBox::SelLength() const
{
    return static_cast<int>(lineEdit()->selectedText().size());
}

void TIncComboBox::SetSelection(int start, int length)
{
    lineEdit()->setSelection(start, length);
}

// The flag tells showPopup that the event has already gone out with this state, so that it does
// not send a second one with 0.
void TIncComboBox::DropDown(int state)
{
    dropDownStateSent_ = true;
    emit DropDownEvent(state);
    showPopup();
}

bool TIncComboBox::DroppedDown() const
{
    return list_->isVisible();
}

void TIncComboBox::SetKeyHandlers(TKeyHandlers handlers)
{
    SetControlKeyHandlers(this, std::move(handlers));
}

void TIncComboBox::showPopup()
{
    if (!dropDownStateSent_) emit DropDownEvent(0);
    // Cleared before the early return, so a DropDown on a list already open does not swallow the
    // event of the next opening.
    dropDownStateSent_ = false;
    if (DroppedDown()) return;
    // Every column as wide as its widest cell, so the hidden parts of the items can be read.
    list_->header()->resizeSections(QHeaderView::ResizeToContents);
    const int frame = 2 * list_->frameWidth();
    // Must precede the base call, which sizes the pop-up. Columns totalling 300 with a frame of 1
    // on each side give 300 + 2 + 20 = 322; 1200 is the cap.
    list_->setMinimumWidth(std::min(list_->header()->length() + frame + 20, 1200));
    QComboBox::showPopup();
    PlaceList();
}

// Runs after the list is shown, as only then is the pop-up's size settled, and overrides the
// position Qt chose.
void TIncComboBox::PlaceList()
{
    QWidget* popup = list_->window();
    if (!popup || popup == window()) return;
    const QPoint below = mapToGlobal(QPoint(0, height()));
    int x = alignRight_ ? mapToGlobal(QPoint(width(), 0)).x() - popup->width() : below.x();
    int y = below.y();
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // QRect::bottom() is the last row inside the area, hence the + 1. With a bottom of 1079, a
        // list 200 high at y = 1000 would end at 1200, past 1080, so it goes above the control,
        // though not above the top of the area.
        if (y + popup->height() > area.bottom() + 1)
            y = std::max(area.top(), mapToGlobal(QPoint(0, 0)).y() - popup->height());
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. A list wider than the screen is thus aligned to its left edge.
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - popup->width()));
    }
    popup->move(x, y);
}

void TIncComboBox::hidePopup()
{
    // Read before the base call hides the list, so a call on a closed list sends no CloseUp.
    const bool wasOpen = DroppedDown();
    QComboBox::hidePopup();
    // Queued: a choice made in the list becomes the current item only after the list has been hidden.
    if (wasOpen)
        QMetaObject::invokeMethod(
            this, [this] { emit CloseUp(); }, Qt::QueuedConnection);
}

void TIncComboBox::SetButtonOnlyWhileFocused(bool onlyFocused)
{
    buttonOnlyFocused_ = onlyFocused;
    ShowButton(!onlyFocused || hasFocus());
}

// Each switch replaces the control's whole style sheet, and the early return spares a restyling
// when nothing changes.
void TIncComboBox::ShowButton(bool shown)
{
    if (shown == buttonShown_) return;
    buttonShown_ = shown;
    setStyleSheet(shown ? QString()
                        : QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"
                                         " QComboBox::down-arrow { image: none; }"));
}

void TIncComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (buttonOnlyFocused_) ShowButton(true);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit Entered();
}

void TIncComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The button stays while the list is open, even though the list has taken the focus. Moving to
    // another window hides it without an Exited.
    if (buttonOnlyFocused_ && !DroppedDown()) ShowButton(false);
    // While the list is open its view holds the focus; the focus comes back when it closes.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason &&
        !DroppedDown())
        emit Exited();
}

bool TIncComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The press has placed the caret and the moves the selection; the release changes neither.
        emit Clicked();
    }
    return QComboBox::eventFilter(watched, event);
}

// With the items "Ann" and "Bob", typing "a" makes "Ann" current and the edit reads "Ann" with
// "nn" selected, so the next key replaces the completion. The blocker keeps the steps in between
// from going out as signals of the combo.
void TIncComboBox::OnTextEdited(const QString& qtext)
{
    auto* edit = static_cast<TIncLineEdit*>(lineEdit());
    const std::string typed = ToCp1252(qtext);
    const std::vector<std::string> items = ItemVector();
    const QSignalBlocker blocker(this);
    if (edit->Erasing()) {
        // What is left selects the item it names exactly, or none; the text stays as the user left it.
        int exact = -1;
        for (size_t i = 0; i < items.size() && exact < 0; ++i)
            if (SameText(ShownPart(items[i], delimiter_), typed)) exact = static_cast<int>(i);
        // When the choice stays the same nothing is touched. Otherwise setCurrentIndex overwrites
        // the edit, so text and caret are put back: "bob" left after a deletion selects "Bob" but
        // still reads "bob".
        if (exact != currentIndex()) {
            const int cursor = edit->cursorPosition();
            setCurrentIndex(exact);
            edit->setText(qtext);
            edit->setCursorPosition(cursor);
        }
        return;
    }
    const int match = IncrementalMatch(items, typed, delimiter_);
    if (match < 0) {
        // Text that matches no item must not leave an earlier choice standing, so the current item
        // is dropped and the typed text kept.
        if (currentIndex() != -1) {
            const int cursor = edit->cursorPosition();
            setCurrentIndex(-1);
            edit->setText(qtext);
            edit->setCursorPosition(cursor);
        }
        return;
    }
    setCurrentIndex(match);
    const QString shown = FromCp1252(ShownPart(items[match], delimiter_));
    edit->setText(shown);
    const int typedLength = static_cast<int>(qtext.size());
    // The negative length selects backwards from the end, which leaves the caret right after the
    // typed part: for "a" completed to "Ann" the call is setSelection(3, -2) and the caret stands
    // at 1.
    edit->setSelection(static_cast<int>(shown.size()), typedLength - static_cast<int>(shown.size()));
    if (DroppedDown()) {
        const QModelIndex at = model_->index(match, 0);
        list_->setCurrentIndex(at);
        list_->scrollTo(at);
    }
}

// The comparison is exact, unlike the search while typing: "ann" set by code counts as new beside
// "Ann". The list itself is not changed here; NewItem only announces the text.
void TIncComboBox::OnReturnPressed()
{
    const std::string text = Text();
    if (text.empty()) return;
    for (const std::string& item : ItemVector())
        if (ShownPart(item, delimiter_) == text) return;
    emit NewItem();
}

}  // namespace pf
