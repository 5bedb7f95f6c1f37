// A number edit with a pocket-calculator pop-up. The pop-up works on the edit's number; its "=" (or Enter)
// puts the result into the edit and closes it, Esc closes it leaving the edit as it was.
//
// Events, as signals of the control (a QSignalBlocker on the control holds every one of them back):
//  - Changed: the edit text changed, by the user, by the calculator's result or by SetText; the Quietly
//    setter changes it without one.
//  - Entered, Exited: the control got or lost the keyboard focus, also when code moves the focus or hides
//    the control; not while its own calculator holds the focus.
#pragma once

#include <QLineEdit>

#include <string>

class QFrame;
class QLabel;

namespace pf {

// The calculator's arithmetic: keys "0".."9", ".", "+", "-", "*", "/", "=", "C" (clear), "B" (back
// space), "N" (change sign); one pending operation, evaluated left to right as a pocket calculator does.
// Division by zero shows "Error" until the next clear or digit.
class TCalculator
{
public:
    void Clear();
    // The calculator starts from a number (its text, "0" when it is not one).
    void Start(const std::string& number);
    void Press(char key);
    // What the display shows: the number being typed or the last result, without a trailing ".0".
    std::string Display() const { return display_; }
    bool Error() const { return error_; }

private:
    double Value() const;
    void Apply();
    std::string display_ = "0";
    double accumulator_ = 0;
    char pending_ = 0;
    bool fresh_ = true;  // the next digit starts a new number
    bool error_ = false;
};

// A number as the calculator shows it: up to 15 significant digits, no exponent for everyday sizes, no
// trailing zeros.
std::string CalcNumberText(double value);

class TCalcEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TCalcEdit(QWidget* parent = nullptr);

    std::string Text() const;
    void SetText(const std::string& text);
    void SetTextQuietly(const std::string& text);

    // Opens the calculator below the edit, started from the edit's number (what a click on the control's
    // pop-up button does).
    void OpenCalculator();
    bool CalculatorOpen() const;
    // The calculator's keys as the pop-up's buttons and keyboard give them; "=" and Enter accept.
    void CalculatorKey(char key);
    void AcceptCalculator();
    void CancelCalculator();
    const TCalculator& Calculator() const { return calc_; }

    int Tag = 0;

signals:
    void Changed();
    void Entered();
    void Exited();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowDisplay();
    QFrame* popup_ = nullptr;
    QLabel* display_ = nullptr;
    QWidget* button_ = nullptr;
    TCalculator calc_;
};

}  // namespace pf
