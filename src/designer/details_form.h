#pragma once
// What the designer's other windows need of its details window (TCGUIDetailsForm, not built yet;
// designer/details_form.cpp): its property grid, whose column 1 holds the selected element's values by
// row, and writing the grid back into the selected element.
//
// The rows of a radio group.
#include <map>
#include <string>
#include <utility>

constexpr int RadioColumnsRow = 19;   // "Number of Columns": a number as text
constexpr int RadioLabelRow = 20;     // "Radio Group Label"
constexpr int RadioCaptionsRow = 21;  // "Radio Button Captions": the captions separated by "^"
constexpr int RadioValuesRow = 22;    // "Values to Send": the values separated by "^"

// The grid's text cells by column and row; a cell never written reads empty.
class TPropertyGrid
{
public:
    std::string Cell(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);
    void Clear() { cells_.clear(); }

private:
    std::map<std::pair<int, int>, std::string> cells_;
};

// The details window's property grid.
TPropertyGrid& CGUIDetailsPropertyGrid();

// Writes the property grid back into the selected element and rebuilds its control
// (TCGUIDetailsForm.ApplyComponentProperties).
void ApplyComponentProperties();
