#pragma once
// Clicks on the painted host screen: a click on a display panel of the data-entry form becomes a host
// row and column and then the keys the host's families print for what stands there (a numbered item, a
// field number, a key legend, a line), sent through the send path; e-mail and web addresses open in the
// desktop's mail program or browser. A double click sends Enter; strip-menu items are reached with
// arrow keys.
#include <Qt>

class QPoint;
class QWidget;

// The host cell under a point of a display panel: the panel's Tag (1 the screen panel, 2..11 a box
// panel), its place on the form and the point in its client pixels. False, with a log line, when the
// panel's record names no box or the layout has no cell size yet.
bool DEClickCell(int panelTag, const QPoint& panelPos, const QPoint& point, int& row, int& col);

// TDataEntryForm.DEPanelMouseDown: the press point is kept for the click first of all; then the mouse
// selection has its turn (`button` pressed, `held` the buttons down).
void DEPanelMouseDown(QWidget* sender, int x, int y, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons held = Qt::LeftButton);
// TDataEntryForm.DEPanelClick: the click on display panel `sender`, read at the last press point.
void DEPanelClick(QWidget* sender);
// The click's steps once its cell is known: the row check, the family steps, the links and the Trimbel
// field numbers.
void DEClickOnCell(int row, int col);
// TDataEntryForm.dePanelDblClick: a double click on DEPanel1 (Kelmar family) is Enter.
void dePanelDblClick();
// TDataEntryForm.SelectSM: the strip-menu item starting left of targetCol on the row is reached from the
// highlighted one with arrow keys, then Enter.
void SelectSM(int row, int targetCol);
