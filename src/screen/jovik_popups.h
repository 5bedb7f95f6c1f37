#pragma once
// The Jovik family's pop-ups and menus (screen/jovik_popups.cpp; the pop-up pages are not built yet). The
// layout test itself is TGUIform::JovikcornersMatched.

// TDataEntryForm.PrepareJovikSubMenuFooter: hands the prompt rows of a sub-menu's footer to the footer
// builder; noPrompt when the rows hold a notice rather than a prompt.
void DEPrepareJovikSubMenuFooter(int promptRow, int secondRow, int firstCol, int width, bool noPrompt);
