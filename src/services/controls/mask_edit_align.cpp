/*
 * Translates the chosen alignment into Qt flags, with vertical centring throughout.
 */
#include "services/controls/mask_edit_align.h"

TMaskEditAlign::TMaskEditAlign(QWidget* parent) : pf::TMaskEdit(parent)
{
    // Matches the initial alignment_, which SetAlignment would skip as unchanged.
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TMaskEditAlign::SetAlignment(TAlignment value)
{
    if (value == alignment_) return;
    alignment_ = value;
    Qt::Alignment h = Qt::AlignLeft;
    if (value == taRightJustify) h = Qt::AlignRight;
    if (value == taCenter) h = Qt::AlignHCenter;
    setAlignment(h | Qt::AlignVCenter);
}
