/*
 * Keeps a caption list and rebuilds the radio buttons from it when the captions or the column
 * count change. Each button's id in the exclusive button group is its item's index, so the checked
 * id is the chosen index and a click's id goes out as Clicked. Choosing by code checks a button
 * without emitting Clicked.
 */
#include "platform/widgets/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace pf {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent)
{
    grid_ = new QGridLayout(this);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

void TRadioGroup::SetItems(const QStringList& items)
{
    items_ = items;
    Rebuild();
}

void TRadioGroup::AddItem(const QString& caption)
{
    items_.append(caption);
    Rebuild();
}

void TRadioGroup::ClearItems()
{
    items_.clear();
    Rebuild();
}

void TRadioGroup::SetColumns(int columns)
{
    if (columns == columns_) return;
    columns_ = columns;
    Rebuild();
}

int TRadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < static_cast<int>(buttons_.size())) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked: let go of it to check none.
    group_->setExclusive(false);
    for (QRadioButton* b : buttons_)
        b->setChecked(false);
    group_->setExclusive(true);
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

void TRadioGroup::Rebuild()
{
    // Read before the buttons go: the choice is kept by index, not by caption, and is dropped when
    // the new list no longer reaches that index.
    const int checked = ItemIndex();
    for (QRadioButton* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();

    const int count = static_cast<int>(items_.size());
    const int columns = columns_ < 1 ? 1 : columns_;
    // Rounded up: 7 items in 3 columns give 3 per column, so item 4 lands in row 1, column 1, and
    // the last column holds one button.
    const int perColumn = count == 0 ? 1 : (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        auto* b = new QRadioButton(items_[i], this);
        group_->addButton(b, i);
        grid_->addWidget(b, i % perColumn, i / perColumn);
        buttons_.push_back(b);
    }
    if (checked >= 0 && checked < count) buttons_[static_cast<std::size_t>(checked)]->setChecked(true);
}

}  // namespace pf
