// The masked edit: a one-line edit whose text has a fixed shape, given as an edit mask of three fields
// separated by ";": the picture, whether its literal characters are part of the stored text ("0": no,
// anything else: yes, the default), and the character shown in a position not filled yet (default "_").
// For example "!99/99/00;1; " is a date of two-digit parts whose slashes are kept in the text.
//
// Picture characters (bytes, Windows-1252):
//   L a letter          l a letter or nothing
//   A a letter or digit a a letter, a digit or nothing
//   C any character     c any character or nothing
//   0 a digit           9 a digit or nothing
//   # a digit, "+", "-" or nothing
//   >  what follows is made upper case    <  lower case    <>  neither again
//   !  positions left empty are dropped from the front of the stored text instead of the end
//   \  the next character is a literal
//   _  a literal blank; every other character (":" and "/" too) is a literal
// Typing fills the next position that takes characters, skipping literals, in overwrite mode; a
// character the position does not take is refused. Backspace and Delete empty positions without moving
// the others.
//
// The shown text has the blank character in each empty position. The stored text (Text) has a blank in
// each empty position; with literals it is the whole picture, without them only the filled positions,
// less the empty ones at the end (with "!": at the front).
//
// The control's texts are QStrings; the mask works on their Windows-1252 bytes.
//
// Events, as signals: Changed when the content changed, by the user or by code; Entered and Exited with
// the keyboard focus.
#pragma once

#include <QLineEdit>

#include <string>
#include <string_view>
#include <vector>

namespace pf {

class TEditMask
{
public:
    explicit TEditMask(std::string_view mask = {});

    // No picture: the edit takes any text.
    bool Empty() const { return slots_.empty(); }
    int Length() const { return static_cast<int>(slots_.size()); }
    bool SaveLiterals() const { return saveLiterals_; }
    char Blank() const { return blank_; }
    bool LeadingBlanks() const { return leadingBlanks_; }

    bool IsLiteral(int pos) const;
    char Literal(int pos) const;
    bool Required(int pos) const;
    // Whether position pos takes c; an optional position also takes a blank (it stays empty).
    bool Accepts(int pos, unsigned char c) const;
    // c in the case the picture asks for at pos.
    unsigned char Cased(int pos, unsigned char c) const;

private:
    enum class TKind { Literal, Letter, Alnum, Any, Digit, DigitSign };
    enum class TCase { Keep, Upper, Lower };
    struct TSlot
    {
        TKind Kind = TKind::Literal;
        bool Required = false;
        char Literal = 0;
        TCase Case = TCase::Keep;
    };
    std::vector<TSlot> slots_;
    bool saveLiterals_ = true;
    char blank_ = '_';
    bool leadingBlanks_ = false;
};

// The content of a masked edit: one cell per picture position, 0 for an empty one.
class TMaskedText
{
public:
    explicit TMaskedText(TEditMask mask = TEditMask());

    const TEditMask& Mask() const { return mask_; }
    std::string Shown() const;
    std::string Stored() const;
    // Lays a stored text onto the picture (from the end with "!"); characters a position does not take
    // leave it empty.
    void SetStored(std::string_view text);
    void Clear();
    // True when no position is filled.
    bool Blank() const;

    // Types c at the cursor; false (nothing changed) when no position from the cursor on takes it.
    bool Type(int& cursor, unsigned char c);
    // Empties the position before the cursor (skipping literals) and moves the cursor there.
    bool Backspace(int& cursor);
    // Empties the position at or after the cursor (skipping literals); the cursor stays.
    bool Delete(int cursor);
    // Empties the positions from `from` up to, not including, `to`.
    bool ClearRange(int from, int to);

private:
    TEditMask mask_;
    std::vector<unsigned char> cells_;
};

class TMaskEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    std::string EditMask() const { return editMask_; }
    // Keeps what fits of the present stored text under the new mask.
    void SetEditMask(const std::string& mask);
    // The stored text (see above); without a mask, the text as it is.
    QString StoredText() const;
    void SetStoredText(const QString& text);
    // The text as shown.
    QString EditText() const;
    // True when no position of the mask is filled (only its literals are there); without a mask, when
    // the text is empty.
    bool Blank() const;

    int Tag = 0;

signals:
    void Changed();
    // The control got or lost the keyboard focus, also when code moves the focus or hides the control;
    // not while its own context menu or another window has the focus for a while.
    void Entered();
    void Exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Show(int cursor);
    void TypeText(const QString& text);
    void ClearSelection(int& cursor);

    std::string editMask_;
    TMaskedText content_;
    bool showing_ = false;
};

}  // namespace pf
