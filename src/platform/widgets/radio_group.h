// A titled group of radio buttons, one per item, laid out in columns: the items fill the first column
// from the top, then the next, each column as long as it must be for the items to fit the columns.
//
// Events, as signals of the control: Clicked(index) when the user picks a button.
#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace pf {

class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }

    // The button captions, in order; each caption is shown as it stands.
    const QStringList& Items() const { return items_; }
    void SetItems(const QStringList& items);
    void AddItem(const QString& caption);
    void ClearItems();

    // The number of columns as set (a count below 1 is laid out as one column).
    int Columns() const { return columns_; }
    void SetColumns(int columns);

    // The chosen button, -1 for none; an index out of range chooses none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    QRadioButton* Button(int index) const;

signals:
    void Clicked(int index);

private:
    void Rebuild();

    QStringList items_;
    int columns_ = 1;
    QGridLayout* grid_ = nullptr;
    QButtonGroup* group_ = nullptr;
    std::vector<QRadioButton*> buttons_;
};

}  // namespace pf
