#pragma once
// The drop-down field control of the combo pool: an editable, sorted list that finds items as the user
// types; items of a list text are separated by the delimiter.
#include <QComboBox>

class TIncCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TIncCombo(QWidget* parent = nullptr) : QComboBox(parent)
    {
        setEditable(true);
        setInsertPolicy(QComboBox::InsertAlphabetically);
        setMaxVisibleItems(20);
    }
    char Delimiter = ';';
};
