#pragma once
// The data-entry form's HTML views as the build pass uses them: the header view above the screen, the
// background view behind it and the menu sub-window MenuSWpanel with its view SWHTML (not built yet).
#include <string>

// TDataEntryForm.CheckTopViewer: shows or refreshes the header view above the screen.
void DECheckTopViewer();

// The background view: enabled or disabled; placed on display panel n aligned to its client area with its
// page options (meta refresh, no border, no link underline, links active when hovered), BackgroundMenu1
// checked and the view behind everything; a page loaded into it (false when the load failed); whether
// the page holds an element of that name.
void DESetBackgroundViewerEnabled(bool enabled);
void DEShowBackgroundViewerOnPanel(int panel);
bool DELoadBackgroundViewerFile(const std::string& fileName);
bool DEBackgroundPageHasElement(const std::string& name);
// The form's ActiveControlTimer is started.
void DEEnableActiveControlTimer();

// MenuSWpanel at this place on the form (with or without its outer bevel); a page loaded into SWHTML
// (TDataEntryForm.LoadFile), or the outline page of the menu just found; brought to the front; SWHTML
// made the form's active control.
void DEShowMenuSWpanel(int left, int top, int width, int height, bool outerBevel);
void DELoadMenuSWpanelFile(const std::string& fileName);
void DELoadMenuSWpanelOutlinePage();
void DEBringMenuSWpanelToFront();
void DEActivateSWHTML();
// TDataEntryForm.Template1Click .. Template3Click: template set n (1..3) applied.
void DETemplateClick(int n);
