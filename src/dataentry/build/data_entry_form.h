#pragma once
// The window in which each host data-entry screen is shown as a form. The start-up creates it after the
// access-password form and it lives for the run; its panels and field controls are not built yet.
#include <QMainWindow>

#include <string>

class TDataEntryForm : public QMainWindow
{
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;
    void FormCreate();
    // On screens of 256 colours or fewer its gradient panels are drawn in one colour (their start
    // colour becomes their end colour).
    void MakeGradientOneColour();

    // What the main window's initialisation and layout ask of the form (not built yet;
    // dataentry/build/de_form_services.cpp, dataentry/input/de_form_buttons.cpp).
    // TDataEntryForm.InitParameters: the form's parameters from the configuration and the key map.
    void InitParameters();
    // TDataEntryForm.SetEditxBordersAndColors: the edit boxes' borders and colours.
    void SetEditxBordersAndColors();
    // TDataEntryForm.InitDEbtnComponentIndexes: the button components' indexes.
    void InitDEbtnComponentIndexes();
    // TDataEntryForm.SetWidth and SetHeight: the form's size with its panels following.
    void SetWidth(int width);
    void SetHeight(int height);
    // The status bar DEStatusBar: hidden; its height.
    void HideStatusBar();
    int StatusBarHeight() const;
    // The toolbar; the toolbar and its dock DockBar together (the [Keys] DESpeedButtons switch).
    void HideToolbar();
    void SetSpeedButtonsVisible(bool visible);
    // The form's large or small screen settings.
    void ApplyScreenSizeSettings(bool largeScreen);
    // The form's resize handler is attached (only while the form may be resized by the user).
    void SetResizeHandlerAttached(bool attached);
    // The background image behind the host screen is switched on.
    void ShowBackgroundImage();
    // A page shown in the form's menu view.
    void ShowPageInMenuView(const std::string& fileName);

    // Set by the window that moves this one, around the move: the form's own move handler then leaves
    // the other windows where they are.
    bool BeingMoved = false;
};

// The font objects of the attribute classes and the lookup panel that the start-up creates before the
// forms (AttribFonts and its second table of 128 each, and three more).
void CreateAttribFonts();
// The height in pixels of a text in attribute font n (not built yet).
int AttribFontTextHeight(int n, const std::string& text);
