#include "platform/widgets/mask_edit.h"

#include "platform/text/codepage.h"
#include "platform/text/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <utility>

namespace pf {

namespace {

QChar Wide(unsigned char c)
{
    return QChar(Cp1252ToUnicode(c));
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(unsigned char c)
{
    return c >= 0x80 ? Wide(c).isLetter() : ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

// c as a Windows-1252 byte in the other case, or c itself when that case has no byte.
unsigned char Recased(unsigned char c, bool upper)
{
    const QChar w = Wide(c);
    const char32_t to = upper ? w.toUpper().unicode() : w.toLower().unicode();
    const int b = UnicodeToCp1252(to);
    return b < 0 ? c : static_cast<unsigned char>(b);
}

}  // namespace

TEditMask::TEditMask(std::string_view mask)
{
    // The picture ends at the first ";" that is not escaped; the two fields after it are one character
    // each.
    size_t end = mask.size();
    for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '\\') {
            ++i;
            continue;
        }
        if (mask[i] == ';') {
            end = i;
            break;
        }
    }
    if (end < mask.size()) {
        const std::string_view rest = mask.substr(end + 1);
        const size_t semi = rest.find(';');
        const std::string_view save = rest.substr(0, semi);
        if (!save.empty()) saveLiterals_ = save[0] != '0';
        if (semi != std::string_view::npos && semi + 1 < rest.size()) blank_ = rest[semi + 1];
    }
    TCase casing = TCase::Keep;
    for (size_t i = 0; i < end; ++i) {
        const char c = mask[i];
        TSlot slot;
        slot.Case = casing;
        switch (c) {
        case '!': leadingBlanks_ = true; continue;
        case '>': casing = TCase::Upper; continue;
        case '<':
            if (i + 1 < end && mask[i + 1] == '>') {
                casing = TCase::Keep;
                ++i;
            } else {
                casing = TCase::Lower;
            }
            continue;
        case '\\':
            if (i + 1 >= end) continue;
            slot.Literal = mask[++i];
            break;
        case 'L':
        case 'l':
            slot.Kind = TKind::Letter;
            slot.Required = c == 'L';
            break;
        case 'A':
        case 'a':
            slot.Kind = TKind::Alnum;
            slot.Required = c == 'A';
            break;
        case 'C':
        case 'c':
            slot.Kind = TKind::Any;
            slot.Required = c == 'C';
            break;
        case '0':
        case '9':
            slot.Kind = TKind::Digit;
            slot.Required = c == '0';
            break;
        case '#': slot.Kind = TKind::DigitSign; break;
        case '_': slot.Literal = ' '; break;
        default: slot.Literal = c; break;
        }
        slots_.push_back(slot);
    }
}

bool TEditMask::IsLiteral(int pos) const
{
    return pos < 0 || pos >= Length() || slots_[pos].Kind == TKind::Literal;
}

char TEditMask::Literal(int pos) const
{
    return pos >= 0 && pos < Length() ? slots_[pos].Literal : 0;
}

bool TEditMask::Required(int pos) const
{
    return !IsLiteral(pos) && slots_[pos].Required;
}

bool TEditMask::Accepts(int pos, unsigned char c) const
{
    if (IsLiteral(pos)) return false;
    const TSlot& s = slots_[pos];
    if (c == ' ') return !s.Required || s.Kind == TKind::Any;
    switch (s.Kind) {
    case TKind::Letter: return IsLetter(c);
    case TKind::Alnum: return IsLetter(c) || IsDigit(c);
    case TKind::Any: return c >= 0x20 && c != 0x7F;
    case TKind::Digit: return IsDigit(c);
    case TKind::DigitSign: return IsDigit(c) || c == '+' || c == '-';
    case TKind::Literal: break;
    }
    return false;
}

unsigned char TEditMask::Cased(int pos, unsigned char c) const
{
    if (IsLiteral(pos)) return c;
    switch (slots_[pos].Case) {
    case TCase::Upper: return Recased(c, true);
    case TCase::Lower: return Recased(c, false);
    case TCase::Keep: break;
    }
    return c;
}

TMaskedText::TMaskedText(TEditMask mask) : mask_(std::move(mask)), cells_(mask_.Length(), 0) {}

std::string TMaskedText::Shown() const
{
    std::string s;
    for (int i = 0; i < mask_.Length(); ++i)
        s += mask_.IsLiteral(i) ? mask_.Literal(i)
                                : (cells_[i] ? static_cast<char>(cells_[i]) : mask_.Blank());
    return s;
}

std::string TMaskedText::Stored() const
{
    if (mask_.SaveLiterals()) {
        std::string s;
        for (int i = 0; i < mask_.Length(); ++i)
            s += mask_.IsLiteral(i) ? mask_.Literal(i) : (cells_[i] ? static_cast<char>(cells_[i]) : ' ');
        return s;
    }
    // Only the positions that take characters; the run of empty ones at the end (or the front) goes.
    std::vector<int> cells;
    for (int i = 0; i < mask_.Length(); ++i)
        if (!mask_.IsLiteral(i)) cells.push_back(cells_[i]);
    size_t first = 0, last = cells.size();
    if (mask_.LeadingBlanks())
        while (first < last && cells[first] == 0)
            ++first;
    else
        while (last > first && cells[last - 1] == 0)
            --last;
    std::string s;
    for (size_t i = first; i < last; ++i)
        s += cells[i] ? static_cast<char>(cells[i]) : ' ';
    return s;
}

void TMaskedText::SetStored(std::string_view text)
{
    Clear();
    const int n = mask_.Length();
    const bool fromEnd = mask_.LeadingBlanks();
    auto put = [&](int pos, unsigned char c) {
        if (c != ' ' && mask_.Accepts(pos, c)) cells_[pos] = mask_.Cased(pos, c);
    };
    if (mask_.SaveLiterals()) {
        // Position by position, literals included.
        const int len = static_cast<int>(text.size());
        for (int k = 0; k < std::min(n, len); ++k) {
            const int pos = fromEnd ? n - 1 - k : k;
            const unsigned char c = static_cast<unsigned char>(text[fromEnd ? len - 1 - k : k]);
            if (!mask_.IsLiteral(pos)) put(pos, c);
        }
        return;
    }
    std::vector<int> positions;
    for (int i = 0; i < n; ++i)
        if (!mask_.IsLiteral(i)) positions.push_back(i);
    const size_t count = std::min(positions.size(), text.size());
    for (size_t k = 0; k < count; ++k) {
        if (fromEnd)
            put(positions[positions.size() - 1 - k], static_cast<unsigned char>(text[text.size() - 1 - k]));
        else
            put(positions[k], static_cast<unsigned char>(text[k]));
    }
}

void TMaskedText::Clear()
{
    std::fill(cells_.begin(), cells_.end(), 0);
}

bool TMaskedText::Blank() const
{
    return std::all_of(cells_.begin(), cells_.end(), [](unsigned char c) { return c == 0; });
}

bool TMaskedText::Type(int& cursor, unsigned char c)
{
    int pos = std::max(cursor, 0);
    while (pos < mask_.Length() && mask_.IsLiteral(pos))
        ++pos;
    if (pos >= mask_.Length() || !mask_.Accepts(pos, c)) return false;
    cells_[pos] = (c == ' ' && mask_.Required(pos)) || c != ' ' ? mask_.Cased(pos, c) : 0;
    ++pos;
    while (pos < mask_.Length() && mask_.IsLiteral(pos))
        ++pos;
    cursor = pos;
    return true;
}

bool TMaskedText::Backspace(int& cursor)
{
    int pos = std::min(cursor, mask_.Length()) - 1;
    while (pos >= 0 && mask_.IsLiteral(pos))
        --pos;
    if (pos < 0) return false;
    cells_[pos] = 0;
    cursor = pos;
    return true;
}

bool TMaskedText::Delete(int cursor)
{
    int pos = std::max(cursor, 0);
    while (pos < mask_.Length() && mask_.IsLiteral(pos))
        ++pos;
    if (pos >= mask_.Length()) return false;
    cells_[pos] = 0;
    return true;
}

bool TMaskedText::ClearRange(int from, int to)
{
    bool changed = false;
    for (int i = std::max(from, 0); i < std::min(to, mask_.Length()); ++i)
        if (!mask_.IsLiteral(i) && cells_[i]) {
            cells_[i] = 0;
            changed = true;
        }
    return changed;
}

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent)
{
    setDragEnabled(false);
    // Whatever reaches the text past the key handling (the context menu's paste or undo, a drop) is
    // put back into the mask's shape.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (showing_ || content_.Mask().Empty()) {
            if (!showing_) emit Changed();
            return;
        }
        if (ToCp1252(QLineEdit::text()) != content_.Shown()) Show(cursorPosition());
    });
}

void TMaskEdit::SetEditMask(const std::string& mask)
{
    const QString text = StoredText();
    editMask_ = mask;
    content_ = TMaskedText(TEditMask(mask));
    SetStoredText(text);
}

QString TMaskEdit::StoredText() const
{
    return content_.Mask().Empty() ? QLineEdit::text() : FromCp1252(content_.Stored());
}

void TMaskEdit::SetStoredText(const QString& text)
{
    if (content_.Mask().Empty()) {
        showing_ = true;
        setText(text);
        showing_ = false;
    } else {
        content_.SetStored(ToCp1252(text));
        Show(0);
        setModified(false);
    }
    emit Changed();
}

QString TMaskEdit::EditText() const
{
    return content_.Mask().Empty() ? QLineEdit::text() : FromCp1252(content_.Shown());
}

bool TMaskEdit::Blank() const
{
    return content_.Mask().Empty() ? QLineEdit::text().isEmpty() : content_.Blank();
}

void TMaskEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit Entered();
}

void TMaskEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit Exited();
}

void TMaskEdit::Show(int cursor)
{
    // Showing the content is not an edit: the modified flag stays as it was.
    const bool modified = isModified();
    showing_ = true;
    setText(FromCp1252(content_.Shown()));
    setCursorPosition(std::clamp(cursor, 0, content_.Mask().Length()));
    showing_ = false;
    setModified(modified);
}

void TMaskEdit::ClearSelection(int& cursor)
{
    if (!hasSelectedText()) return;
    const int from = selectionStart();
    content_.ClearRange(from, from + static_cast<int>(selectedText().size()));
    cursor = from;
}

void TMaskEdit::TypeText(const QString& text)
{
    int cursor = cursorPosition();
    const std::string before = content_.Shown();
    ClearSelection(cursor);
    for (const unsigned char c : ToCp1252(text))
        content_.Type(cursor, c);
    Show(cursor);
    if (content_.Shown() == before) return;
    setModified(true);
    emit Changed();
}

void TMaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (content_.Mask().Empty() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const std::string before = content_.Shown();
    int cursor = cursorPosition();
    if (event->matches(QKeySequence::Paste)) {
        TypeText(QApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) QApplication::clipboard()->setText(selectedText());
        ClearSelection(cursor);
        Show(cursor);
    } else if (event->key() == Qt::Key_Backspace) {
        if (hasSelectedText())
            ClearSelection(cursor);
        else
            content_.Backspace(cursor);
        Show(cursor);
    } else if (event->key() == Qt::Key_Delete) {
        if (hasSelectedText())
            ClearSelection(cursor);
        else
            content_.Delete(cursor);
        Show(cursor);
    } else if (!event->text().isEmpty() && event->text()[0].isPrint() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        TypeText(event->text());
        return;
    } else {
        // Moving, selecting and copying as a plain edit does; anything that would change the text there
        // is undone by the shape check.
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (content_.Shown() == before) return;
    setModified(true);
    emit Changed();
}

}  // namespace pf
