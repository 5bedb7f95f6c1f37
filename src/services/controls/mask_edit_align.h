#pragma once
// The masked edit of the data-entry and custom forms' fields, whose text can stand left, right or
// centred.
#include "platform/widgets/mask_edit.h"
#include "services/controls/control_types.h"

class TMaskEditAlign : public pf::TMaskEdit
{
    Q_OBJECT
public:
    explicit TMaskEditAlign(QWidget* parent = nullptr);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

private:
    TAlignment alignment_ = taLeftJustify;
};
