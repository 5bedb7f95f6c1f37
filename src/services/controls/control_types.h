#pragma once
// Small value types the program's own controls share.

// Horizontal placement of a control's text.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// How a panel's bevel is cut: none, sunk into the form, standing out of it, or a flat gap.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A panel's own border: none, or the single line that is the sunken edge of a client area.
enum TBorderStyle { bsNone, bsSingle };
