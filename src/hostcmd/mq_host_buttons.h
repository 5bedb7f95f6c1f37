#pragma once
// The host's own buttons of the host message protocol: the 50 button definitions the host sends (its
// button messages fill them), what a click on one does, and the removal of in-screen buttons whose
// screen cells the host has written over. The buttons' event handlers belong to TMQmsgForm, an empty,
// never shown form created once at start-up.
#include <cstdint>
#include <string>

#include <QWidget>

// One host button definition.
struct mqBtnType
{
    uint16_t ID = 0xFFFF;  // 0xFFFF: a free slot
    uint16_t BtnKind = 0;
    int numKeystrokes = 0;  // 0..50
    uint16_t Keys[51] = {};  // 1-based host key codes
    std::string Label, Hint, Text3;
    int Row = -1, Col = -1;  // 1-based screen cell; -1 none given
    QWidget* Control = nullptr;
    bool Shown = false;
    uint8_t BtnSet = 0;  // 0 SYSTEM, 1 SHOW (in-screen), 2 STATUS (button bar)
    int Popup = 0;       // the host pop-up it lies in, 0 the screen itself
    int Width = 0;
};
constexpr int mqMaxBtns = 50;
constexpr int mqPersistentCancelBtnNo = 1000;
extern mqBtnType mqBtns[mqMaxBtns];

class TMQmsgForm : public QWidget
{
    Q_OBJECT
public:
    explicit TMQmsgForm(QWidget* parent = nullptr);
    // The OnClick of every in-screen button: its Tag is the definition number.
    void InScreenBtnClick(QObject* sender);
    // A click on host button n (0..49), or on the persistent cancel button (1000).
    void mqBtnClick(int n);
    // True when a field is active and button n's keystrokes are all characters: they are then typed into
    // the field.
    bool mqKeyboardBtn(int n);
};
// The one TMQmsgForm (created by CreateMQmsgForm), null before.
TMQmsgForm* MQmsgForm();

// The host cell of host-defined button n (0..49) and the host pop-up it stands in (0: the screen itself);
// false, leaving the three at 0, when the host has defined no such button.
bool mqHostButtonCell(int n, int& row, int& col, int& subWindow);

// TMQmsgForm.mqBtnClick and mqKeyboardBtn on the one form (a form is made when there is none).
void mqBtnClick(int n);
bool mqKeyboardBtn(int n);
// The persistent cancel button: the cancel key, as a key message or with the active field's content.
void mqPersistentCancelBtn();
// At the end of every burst: in-screen buttons whose label cells the host has overwritten go.
void mqDeleteShowBtns();
// The host's buttons put on the data-entry form from the definitions: in-screen buttons at their cells,
// button-bar entries among the last 50 button definitions, and toolbar (system) buttons; the persistent
// cancel button shows in message mode unless the host defined a "Cancel" system button.
void mqInitDEbtns();
// The in-screen button of definition n (0..49), null until one was made.
QWidget* mqInScreenButton(int n);

void ResetmqBtnsForTests();
