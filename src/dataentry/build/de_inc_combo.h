#pragma once
// The drop-down field control of the combo pool: the incremental-search combo as the form designs it,
// item columns separated by ";", an empty text allowed, silver until a field colours it. Its Tag is the
// number of the drop-down item list it shows.
#include "platform/widgets/inc_combo_box.h"

class TIncCombo : public pf::TIncComboBox
{
    Q_OBJECT
public:
    explicit TIncCombo(QWidget* parent = nullptr) : pf::TIncComboBox(parent)
    {
        SetDelimiter(';');
        SetDropDownRows(20);  // until a field's definition sets its own
        QPalette pal = palette();
        pal.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        setPalette(pal);
    }
};
