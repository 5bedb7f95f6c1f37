/*
 * Keeps the property grid as a sparse map of text cells, held in one shared instance so every
 * caller reads what another caller wrote.
 */
#include "designer/details_form.h"

#include "services/not_yet_built.h"

std::string TPropertyGrid::Cell(int col, int row) const
{
    const auto it = cells_.find({col, row});
    return it == cells_.end() ? std::string() : it->second;
}

void TPropertyGrid::SetCell(int col, int row, const std::string& text)
{
    cells_[{col, row}] = text;
}

TPropertyGrid& CGUIDetailsPropertyGrid()
{
    static TPropertyGrid grid;
    return grid;
}

void ApplyComponentProperties()
{
    NotYetBuilt("TCGUIDetailsForm.ApplyComponentProperties");
}
